/*
 * Asks the model about one format's shots and turns its answer into captions tied to photo ids.
 * suggest drives the work: key check, shot preparation, prompt and schema, the call, then
 * captions, which passes the answered objects through caption one at a time. The list of prepared
 * shots links the two halves: its order gives the pictures their indexes, and the same list
 * resolves the indexes that come back. Nothing is kept between calls.
 */
#include "Services/LanguageModel/ClaudeCaptioner.h"

#include "Services/LanguageModel/ClaudeAnswer.h"
#include "Services/LanguageModel/ClaudeImages.h"
#include "Services/LanguageModel/ScriptInputs.h"
#include "Services/LanguageModel/ScriptPrompts.h"

#include <algorithm>

namespace {

// Returns nullopt when the index does not resolve against entries or the title is blank, so one
// bad element is dropped without failing the rest of the reply.
std::optional<ClaudeCaptioner::Caption> caption(const QJsonObject& element, const QList<ImageEntry>& entries)
{
    const auto index = ClaudeAnswer::index(element.value("index"), entries.size());
    if (!index)
        return std::nullopt;
    // An unreadable title becomes an empty string and a title of spaces trims to one, so a single
    // test drops both and Caption::title stays non-empty.
    const QString title = ClaudeAnswer::text(element.value("title")).value_or(QString()).trimmed();
    if (title.isEmpty())
        return std::nullopt;
    // An unreadable subtitle becomes an empty one and does not cost the caption.
    return ClaudeCaptioner::Caption{entries.at(*index).photo.id, title,
                                    ClaudeAnswer::text(element.value("subtitle")).value_or(QString()).trimmed()};
}

// The captions that name a shot that was sent and carry a title, in reply order;
// emptyResponse when the answer holds no list of captions.
std::expected<QList<ClaudeCaptioner::Caption>, ClaudeError> captions(const QJsonObject& answer,
                                                                     const QList<ImageEntry>& entries)
{
    const auto elements = ClaudeAnswer::objects(answer, QStringLiteral("captions"));
    if (!elements)
        return std::unexpected(elements.error());
    QList<ClaudeCaptioner::Caption> found;
    // Repeats are not merged: two elements with the same index give two captions for one photo.
    for (const QJsonObject& element : *elements)
        if (auto made = caption(element, entries))
            found.append(*made);
    return found;
}

}  // namespace

namespace ClaudeCaptioner {

std::expected<QList<Caption>, ClaudeError> suggest(const Project& project, RenderFormat format, int max,
                                                   const QString& styleGuidance, ScriptLanguage language,
                                                   const ClaudeConnection& connection, std::stop_token stop)
{
    const auto key = ClaudeAnswer::key(connection);
    if (!key)
        return std::unexpected(key.error());
    // With a limit of 100, a max of 150 becomes 100 and a max of -3 becomes 0.
    const int count = std::clamp(max, 0, connection.maxImagesPerRequest);
    const QList<ImageEntry> entries =
        ClaudeImages::prepare(project.media(format), project.folderRef, count, imagePixels, frameTolerance, stop);
    // Tested before the empty check, so a stop during preparation is reported as cancelled and not
    // as noPhotos.
    if (stop.stop_requested())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::cancelled));
    if (entries.isEmpty())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::noPhotos));

    ClaudeRequest request;
    request.maxTokens = maxTokens;
    request.timeout = timeout;
    request.system = systemPrompt(styleGuidance, project.vibe.value_or(QString()), language);
    // The pictures must go out in the order of entries, because caption looks the answered index
    // up in that list. Skipping or sorting here would put titles on the wrong photos.
    for (const ImageEntry& entry : entries)
        request.images.append(entry.jpeg);
    request.text = userText(entries.size(), ScriptInputs::fromProject(project).factList());
    request.schema = schema();
    const auto answer = ClaudeAnswer::ask(request, *key, connection, stop);
    if (!answer)
        return std::unexpected(answer.error());
    return captions(*answer, entries);
}

// The creator's style and the listing's vibe are free text, so each is followed by a reminder that
// the Fair Housing rule outranks it.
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
    prompt += ScriptPrompts::clause(QStringLiteral("Lean toward this creator's preferred voice and style for the wording (their own "
                                    "words): "),
                     styleGuidance, QStringLiteral("It never overrides the Fair Housing rule below. "));
    prompt += ScriptPrompts::clause(QStringLiteral("This specific listing's vibe (its mood/positioning, never shown on screen): "),
                     vibe,
                     QStringLiteral("Use it to color word choice; it never overrides the Fair Housing rule below. "));
    // This part has to stay last, since both clauses before it refer to the rule "below".
    prompt += QStringLiteral(
        "Fair Housing: describe the property, never who would live there; never use \"family\", \"safe\", or "
        "neighborhood-demographic terms. These rules apply in every language.");
    return prompt;
}

QString userText(qsizetype count, const QString& facts)
{
    // Eight photos read as "indexed 0 to 7". The facts are joined with + after the numbers are
    // filled in, so a percent sign inside them is not taken for a placeholder.
    return QStringLiteral("There are %1 photos, indexed 0 to %2 in order. ").arg(count).arg(count - 1)
        + QStringLiteral("Listing facts: ") + facts + QStringLiteral(". ")
        + QStringLiteral("Return captions only for the photos that deserve one.");
}

QJsonObject schema()
{
    using ClaudeAnswer::typed;
    // These names must match the ones caption reads and the prompt describes. The schema sets no
    // range for index, so that is checked when the answer is read.
    const QJsonObject caption = ClaudeAnswer::closedObject(
        {{"index", typed("integer")}, {"title", typed("string")}, {"subtitle", typed("string")}});
    return ClaudeAnswer::closedObject({{"captions", QJsonObject{{"type", "array"}, {"items", caption}}}});
}

}  // namespace ClaudeCaptioner
