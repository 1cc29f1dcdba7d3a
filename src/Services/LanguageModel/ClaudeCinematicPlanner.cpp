/*
 * Asks the model for a camera plan of the listing's stills and turns the answer into one choice
 * per prepared still. plan filters out the videos, prepares the rest and hands them to askInRuns,
 * together with userText to word a request and choices to read its answer. Stills and answers are
 * matched by position, so the order set by stills has to hold all the way through. The helpers
 * move and seconds replace unusable values with defaults, which lets a partly bad answer still
 * give a full plan.
 */
#include "Services/LanguageModel/ClaudeCinematicPlanner.h"

#include "Platform/EnumTable.h"
#include "Services/LanguageModel/ClaudeAnswer.h"
#include "Services/LanguageModel/ClaudeImages.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>

namespace {

using ClaudeCinematicPlanner::ClipChoice;

// Keeps the stored order, which decides what "next" means when two stills are paired.
QList<ProjectPhoto> stills(const Project& project)
{
    QList<ProjectPhoto> found;
    for (const ProjectPhoto& photo : project.photos)
        if (photo.kind != MediaKind::video)
            found.append(photo);
    return found;
}

// A name the enum table does not know gives pushIn, the same default ClipChoice has.
BRollMove move(const QJsonValue& value)
{
    return enumFromStored<BRollMove>(value.toString()).value_or(BRollMove::pushIn);
}

// The schema asks for an integer but sets no range, so the range is kept here: 12 becomes 10, 1
// becomes 3, and a value that is not a whole number becomes 5.
double seconds(const QJsonValue& value)
{
    return std::clamp(ClaudeAnswer::wholeNumber(value).value_or(ClaudeCinematicPlanner::standardSeconds),
                      ClaudeCinematicPlanner::shortestSeconds, ClaudeCinematicPlanner::longestSeconds);
}

// The choices of one run, matched to its stills by position: missing answers take the
// defaults, extra ones are ignored, and a pair never chains or leaves the run.
std::expected<QList<ClipChoice>, ClaudeError> choices(const QJsonObject& answer, const QList<ImageEntry>& run)
{
    const auto elements = ClaudeAnswer::objects(answer, QStringLiteral("clips"));
    if (!elements)
        return std::unexpected(elements.error());
    QList<ClipChoice> found;
    // True while the still about to be handled is already the second half of the previous pair.
    bool consumed = false;
    for (qsizetype i = 0; i < run.size(); ++i) {
        // An empty object stands in for a missing answer, so the readers below fall back to their
        // defaults without a separate branch.
        const QJsonObject element = i < elements->size() ? elements->at(i) : QJsonObject();
        ClipChoice choice{run.at(i).photo.id, false, move(element.value("move")), seconds(element.value("seconds"))};
        // With three stills all answered "pair": true, the first pairs with the second, the second
        // only clears the flag, and the third stays single because no still follows it.
        if (consumed)
            consumed = false;
        else
            consumed = choice.pairWithNext = element.value("pair") == QJsonValue(true) && i + 1 < run.size();
        found.append(choice);
    }
    return found;
}

}  // namespace

namespace ClaudeCinematicPlanner {

std::expected<QList<ClipChoice>, ClaudeError> plan(const Project& project, const ClaudeConnection& connection,
                                                   std::stop_token stop)
{
    const auto key = ClaudeAnswer::key(connection);
    if (!key)
        return std::unexpected(key.error());
    // Only stills are prepared, so no clip's frame is looked for.
    const QList<ImageEntry> entries = ClaudeImages::prepare(stills(project), project.folderRef,
                                                            std::numeric_limits<int>::max(), imagePixels,
                                                            ClaudeImages::standardTolerance, stop);
    // Stops here before a request is built from a list that the stop may have cut short.
    if (stop.stop_requested())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::cancelled));

    // The request holds what is common to the runs. Pictures and user text are left unset, as they
    // differ from run to run.
    ClaudeRequest request;
    request.maxTokens = maxTokens;
    request.timeout = timeout;
    request.system = systemPrompt();
    request.schema = schema();
    return ClaudeAnswer::askInRuns<ClipChoice>(request, userText, entries, *key, connection, stop, choices);
}

// The move names are written out by hand here, while schema takes them from the enum table. A move
// added to the table can be answered at once, but the model gets no advice on it until this text
// names it.
QString systemPrompt()
{
    return QStringLiteral(
        "You are planning cinematic AI b-roll for a real estate listing video, shot by shot. For each photo, in the "
        "given order, choose three things:\n"
        "- \"pair\": true ONLY when this photo and the NEXT photo share SUBSTANTIAL OVERLAPPING content — the same "
        "furniture, features, or architecture clearly visible in BOTH frames — so the camera can travel smoothly from "
        "one into the other. The strongest pairs are a WIDE shot and a TIGHTER shot of the same area (a push-in or "
        "pull-out relationship): for example a wide frame of the living and dining rooms followed by a closer frame of "
        "the dining area that still contains some of the same elements. Do NOT pair two shots of one room taken from "
        "OPPOSITE or very different angles that share little or no visible elements — there is nothing for the camera "
        "to follow and the result warps/morphs. Use pairing sparingly. A paired photo consumes the next one — do not "
        "pair that next photo again.\n"
        "- \"move\": the camera move that best flatters THIS shot (ignored when pair is true). pushIn for a focal "
        "feature, a view down a hallway, or a hero shot; pullBack to reveal a large impressive space; orbitLeft or "
        "orbitRight for rooms with depth or a central feature (kitchen island, seating); tiltUp for tall or "
        "height-driven spaces (vaulted ceilings, two-story foyers); tiltDown to settle onto a detailed foreground; "
        "craneUp for grand exteriors, stairwells, and dramatic reveals; craneDown to ease into a space.\n"
        "- \"seconds\": on-screen length. Hero pairs and standout/large rooms 8-10; most rooms 5; small or simple "
        "rooms 3-4. Hard maximum 10.\n"
        "Return exactly one entry per photo, in order.");
}

// For a run of 12 the text says "indexed 0 to 11".
QString userText(qsizetype count)
{
    return QStringLiteral("There are %1 photos, indexed 0 to %2 in order. Plan each one.").arg(count).arg(count - 1);
}

QJsonObject schema()
{
    using ClaudeAnswer::typed;
    // Built from the stored names that move reads back, so the allowed answers and the reader stay
    // in step.
    QJsonArray moves;
    for (const auto& entry : enumEntries<BRollMove>())
        moves.append(enumStored(entry.value));
    const QJsonObject clip = ClaudeAnswer::closedObject({{"pair", typed("boolean")},
                                                             {"move", QJsonObject{{"type", "string"}, {"enum", moves}}},
                                                             {"seconds", typed("integer")}});
    return ClaudeAnswer::closedObject({{"clips", QJsonObject{{"type", "array"}, {"items", clip}}}});
}

}  // namespace ClaudeCinematicPlanner
