/*
 * Gets camera moves for a listing's pictures and ties each answer back to a photo id. suggestMoves
 * prepares the pictures through ClaudeOrderer::candidates, fills in the part of the request that
 * all runs share, and hands it to ClaudeAnswer::askInRuns with userText and readMoves as
 * callbacks. Indices in an answer count within one run, so readMoves has to be given the very run
 * the question was about. Prompt, schema and reader all take the preset names from the enum's
 * stored form, which keeps the three in step.
 */
#include "Services/LanguageModel/ClaudeReframer.h"

#include "Services/LanguageModel/ClaudeAnswer.h"
#include "Services/LanguageModel/ClaudeOrderer.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace {

QString moveLine(const QString& names, const QString& guidance)
{
    return QStringLiteral("- ") + names + QStringLiteral(": ") + guidance;
}

// Uses the stored name, the same string that schema() lists and readMoves looks up; any other
// label in the prompt would invite answers that get dropped.
QString quoted(CameraMovePreset preset)
{
    return QLatin1Char('"') + enumStored(preset) + QLatin1Char('"');
}

// Accepts a boolean or a number, so 1 counts as true. A string such as "true", a null or a missing
// value counts as false, so an unclear answer never marks a shot for paid motion.
bool truth(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    return value.isDouble() && value.toDouble() != 0;
}

}  // namespace

namespace ClaudeReframer {

std::expected<QList<MoveSuggestion>, ClaudeError> suggestMoves(const Project& project,
                                                               const ClaudeConnection& connection, std::stop_token stop)
{
    const auto key = ClaudeAnswer::key(connection);
    if (!key)
        return std::unexpected(key.error());
    // The same pictures the orderer uses, in stored order, so the consecutive shots the prompt
    // speaks of are neighbours in the listing, apart from unreadable items left out between them.
    const QList<ImageEntry> entries = ClaudeOrderer::candidates(project, stop);
    // Must come before the empty check: a stop ahead of the first picture also leaves the list
    // empty and would otherwise be reported as noPhotos.
    if (stop.stop_requested())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::cancelled));
    if (entries.isEmpty())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::noPhotos));

    // Serves as a template. Text and images stay unset here because they differ from run to run.
    ClaudeRequest request;
    request.maxTokens = maxTokens;
    request.timeout = timeout;
    request.system = systemPrompt();
    request.schema = schema();
    return ClaudeAnswer::askInRuns<MoveSuggestion>(request, userText, entries, *key, connection, stop, readMoves);
}

QString systemPrompt()
{
    using enum CameraMovePreset;
    // The moves are described by hand, while schema() goes through the enum. A new preset
    // therefore needs its own line here, or the model may choose it without being told what it is
    // for.
    return QStringList{
        QStringLiteral("You are choosing a CAMERA MOVE for each shot of a real estate video (the same move is used "
                       "for both the horizontal and vertical cuts). Each shot gets ONE move from this set, picked by "
                       "what the photo actually shows:"),
        moveLine(quoted(rise), QStringLiteral("reveal vertical height — two-story foyers, staircases, vaulted/beamed "
                                              "ceilings, full-height windows, tall exteriors.")),
        moveLine(quoted(drop),
                 QStringLiteral("reveal downward — an overlook, a loft looking down, descending into a space.")),
        moveLine(quoted(pushIn),
                 QStringLiteral("draw the eye to one hero feature — a fireplace, an island, a framed view.")),
        moveLine(quoted(pullBack), QStringLiteral("start tight and open up to show spaciousness or context.")),
        moveLine(quoted(panRight) + QStringLiteral(" / ") + quoted(panLeft),
                 QStringLiteral("sweep across a wide space — a long kitchen, open-plan living, a wide exterior or "
                                "yard. Choose the direction that ends on the strongest element.")),
        moveLine(quoted(establishSettle),
                 QStringLiteral("start wide, then settle onto the hero feature — ideal for a hero or opening shot.")),
        moveLine(quoted(staticHold), QStringLiteral("no move — for busy detail shots where motion would distract.")),
        QStringLiteral("subjectX (0 = left edge, 1 = right edge) is where the sellable subject sits horizontally, "
                       "used to aim the move. Keep choices tasteful and slow; favor VARIETY across consecutive shots "
                       "(don't repeat the same move back-to-back) and lean gentle. For video you see one "
                       "representative frame — prefer a safe move or a static hold. index is the 0-based position "
                       "in the order provided."),
        QString(),
        QStringLiteral("Set hero (true/false) for each shot: true ONLY for the few standout shots that "
                       "genuinely benefit from premium AI-generated motion — the opening/establishing shot, the "
                       "kitchen or great-room, a dramatic exterior or twilight, a signature feature (fireplace, view, "
                       "pool). Ordinary bedrooms, bathrooms, hallways, closets and detail shots should be false — "
                       "free on-device motion is plenty there. Be STINGY: mark roughly the top 20–30% as hero at "
                       "most. Premium motion costs the user money, so reserve it for where it earns its keep."),
    }
        .join(QLatin1Char('\n'));
}

QString userText(qsizetype count)
{
    // Expects at least one picture, since zero would read "0 to -1"; suggestMoves has already
    // returned noPhotos in that case. A count of 12 reads "indexed 0 to 11".
    return QStringLiteral("There are %1 photos, indexed 0 to %2 in order. Pick a camera move for each.")
        .arg(count)
        .arg(count - 1);
}

QJsonObject schema()
{
    QJsonArray presets;
    for (const CameraMovePreset preset : enumAllCases<CameraMovePreset>())
        presets.append(enumStored(preset));
    // All four fields are required of the model, yet readMoves still copes with a missing subjectX
    // or hero.
    const QJsonObject move{
        {"type", "object"},
        {"additionalProperties", false},
        {"properties", QJsonObject{{"index", QJsonObject{{"type", "integer"}}},
                                   {"preset", QJsonObject{{"type", "string"}, {"enum", presets}}},
                                   {"subjectX", QJsonObject{{"type", "number"}}},
                                   {"hero", QJsonObject{{"type", "boolean"}}}}},
        {"required", QJsonArray{"index", "preset", "subjectX", "hero"}},
    };
    return {
        {"type", "object"},
        {"additionalProperties", false},
        {"properties", QJsonObject{{"moves", QJsonObject{{"type", "array"}, {"items", move}}}}},
        {"required", QJsonArray{"moves"}},
    };
}

std::expected<QList<MoveSuggestion>, ClaudeError> readMoves(const QJsonObject& answer, const QList<ImageEntry>& run)
{
    const auto moves = ClaudeAnswer::objects(answer, QStringLiteral("moves"));
    if (!moves)
        return std::unexpected(moves.error());
    QList<MoveSuggestion> suggestions;
    for (const QJsonObject& move : *moves) {
        // Index 0 is the first picture of this run, not of the listing, hence the bound of
        // run.size().
        const auto position = ClaudeAnswer::index(move.value("index"), run.size());
        const auto preset = enumFromStored<CameraMovePreset>(move.value("preset").toString());
        // toString() turns a number or a missing value into an empty string, so the type is tested
        // separately and a non-string can never pass as a preset.
        if (!position || !move.value("preset").isString() || !preset)
            continue;
        const QJsonValue subjectX = move.value("subjectX");
        // A subjectX of 1.3 becomes 1 and -0.2 becomes 0; anything but a number aims at the
        // centre, 0.5. Repeats are not filtered: two answers for one index give two suggestions
        // with the same photoID, and a picture without a usable answer gets none, so the result
        // need not match the run in length.
        suggestions.append({run[*position].photo.id, *preset,
                            subjectX.isDouble() ? std::clamp(subjectX.toDouble(), 0.0, 1.0) : 0.5,
                            truth(move.value("hero"))});
    }
    return suggestions;
}

}  // namespace ClaudeReframer
