#include "Services/LanguageModel/ClaudeCaptioner.h"

#include "Services/LanguageModel/ClaudeImages.h"
#include "Services/LanguageModel/ClaudeStructured.h"
#include "Services/LanguageModel/ScriptInputs.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// A clause around the user's own words, or nothing when they wrote nothing.
QString clause(const QString& lead, const QString& words, const QString& tail)
{
    const QString trimmed = words.trimmed();
    return trimmed.isEmpty() ? QString() : lead + trimmed + QLatin1Char(' ') + tail;
}

std::optional<ClaudeCaptioner::Caption> caption(const QJsonValue& element, const QList<ImageEntry>& entries)
{
    const QJsonObject object = element.toObject();
    const auto index = ClaudeStructured::wholeNumber(object.value("index"));
    if (!index || *index < 0 || *index >= double(entries.size()))
        return std::nullopt;
    const QString title = object.value("title").toString().trimmed();
    if (title.isEmpty())
        return std::nullopt;
    return ClaudeCaptioner::Caption{entries.at(qsizetype(*index)).photo.id, title,
                                    object.value("subtitle").toString().trimmed()};
}

// The captions that name a shot that was sent and carry a title, in reply order; none when the
// answer holds no list of captions.
std::optional<QList<ClaudeCaptioner::Caption>> captions(const QJsonObject& answer, const QList<ImageEntry>& entries)
{
    const QJsonValue list = answer.value("captions");
    if (!list.isArray())
        return std::nullopt;
    QList<ClaudeCaptioner::Caption> found;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            return std::nullopt;
        if (auto made = caption(element, entries))
            found.append(*made);
    }
    return found;
}

}  // namespace

namespace ClaudeCaptioner {

std::expected<QList<Caption>, ClaudeError> suggest(const Project& project, RenderFormat format, int max,
                                                   const QString& styleGuidance, ScriptLanguage language,
                                                   const ClaudeConnection& connection, std::stop_token stop)
{
    const auto key = ClaudeStructured::key(connection);
    if (!key)
        return std::unexpected(key.error());
    const int count = std::clamp(max, 0, connection.maxImagesPerRequest);
    const QList<ImageEntry> entries =
        ClaudeImages::prepare(project.media(format), project.folderRef, count, imagePixels, stop);
    if (stop.stop_requested())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::cancelled));
    if (entries.isEmpty())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::noPhotos));

    ClaudeRequest request;
    request.maxTokens = maxTokens;
    request.timeout = timeout;
    request.system = systemPrompt(styleGuidance, project.vibe.value_or(QString()), language);
    for (const ImageEntry& entry : entries)
        request.images.append(entry.jpeg);
    request.text = userText(entries.size(), ScriptInputs::fromProject(project).factList());
    request.schema = schema();
    const auto answer = ClaudeStructured::ask(request, *key, connection, stop);
    if (!answer)
        return std::unexpected(answer.error());
    const auto found = captions(*answer, entries);
    if (!found)
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::emptyResponse));
    return *found;
}

QString systemPrompt(const QString& styleGuidance, const QString& vibe, ScriptLanguage language)
{
    QString prompt = QStringLiteral(
        "You write concise lower-third captions for a real estate listing video.\n"
        "For each photo with a clear, sellable subject — a specific room or a standout feature — give a short "
        "\"title\" in Title Case (e.g. \"Chef's Kitchen\", \"Primary Suite\", \"Backyard Oasis\") and an optional "
        "one-line \"subtitle\" descriptor (e.g. \"Quartz waterfall island\"), or an empty string when there is none.\n"
        "Do NOT caption every photo. Skip generic, transition, or duplicate shots. Caption only the key rooms and "
        "standout features — typically 5 to 10 across the set.\n"
        "\"index\" is the 0-based index of the photo in the order provided.\n");
    if (language == ScriptLanguage::spanish)
        prompt += QStringLiteral(
            "Write every title and subtitle in natural, idiomatic Spanish (neutral Latin American) — short and "
            "native, never word-for-word translations (e.g. \"Cocina de Chef\", \"Suite Principal\", \"Oasis en el "
            "Patio\"). ");
    prompt += clause(QStringLiteral("Lean toward this creator's preferred voice and style for the wording (their own "
                                    "words): "),
                     styleGuidance, QStringLiteral("It never overrides the Fair Housing rule below. "));
    prompt += clause(QStringLiteral("This specific listing's vibe (its mood/positioning, never shown on screen): "),
                     vibe,
                     QStringLiteral("Use it to color word choice; it never overrides the Fair Housing rule below. "));
    prompt += QStringLiteral(
        "Fair Housing: describe the property, never who would live there; never use \"family\", \"safe\", or "
        "neighborhood-demographic terms. These rules apply in every language.");
    return prompt;
}

QString userText(qsizetype count, const QString& facts)
{
    return QStringLiteral("There are %1 photos, indexed 0 to %2 in order. ").arg(count).arg(count - 1)
        + QStringLiteral("Listing facts: ") + facts + QStringLiteral(". ")
        + QStringLiteral("Return captions only for the photos that deserve one.");
}

QJsonObject schema()
{
    using ClaudeStructured::typed;
    const QJsonObject caption = ClaudeStructured::closedObject(
        {{"index", typed("integer")}, {"title", typed("string")}, {"subtitle", typed("string")}});
    return ClaudeStructured::closedObject({{"captions", QJsonObject{{"type", "array"}, {"items", caption}}}});
}

}  // namespace ClaudeCaptioner
