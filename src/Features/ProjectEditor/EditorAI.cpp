/*
 * Runs three language-model actions on the open listing: start points for clips, an order for the
 * media, and camera moves. Each copies what it needs on the main thread, asks the model in a
 * shared task, and goes on in a callback that books the call before writing the answer. Trims
 * chain clip by clip through `trimNext` while `isSmartTrimming` is set. Ordering and moves both
 * use `aiBusyMessage` as their lock, so one excludes the other, and `m_busyGeneration` tells a
 * stopped request from a live one. Callbacks fetch the listing again, since another may be open by
 * then.
 */
#include "Features/ProjectEditor/EditorAI.h"

#include "Features/Shared/ListingEditor.h"
#include "Features/ProjectEditor/MasterOrder.h"
#include "Models/Listing/CameraMovePreset.h"
#include "Platform/Defaults.h"
#include "Platform/Media/MediaProbe.h"
#include "Services/LanguageModel/ClaudeClipTrimmer.h"
#include "Services/LanguageModel/ClaudeOrderer.h"
#include "Services/LanguageModel/ClaudeTagger.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"

#include <algorithm>

// Each function asks its service afresh when called. `trimOne` connects once per clip, so the
// connection is worked out again for each turn of a run.
EditorAI::Model EditorAI::Model::hosted()
{
    Model model;
    model.connect = [] { return ClaudeConnection::usable(Defaults::standard()); };
    model.inPoint = [](const QString& path, double length, const ClaudeConnection& connection, std::stop_token stop) {
        return ClaudeClipTrimmer::bestInPoint(path, length, trimSamples, connection, stop);
    };
    model.moves = [](const Project& project, const ClaudeConnection& connection, std::stop_token stop) {
        return ClaudeReframer::suggestMoves(project, connection, stop);
    };
    // A failed probe becomes 0, which `trimOne` reads as an unreadable clip.
    model.duration = [](const QString& path, std::stop_token stop) {
        const auto info = Media::probe(path, std::move(stop));
        return info ? info->durationSeconds : 0.0;
    };
    model.order = [](const Project& project, const ClaudeConnection& connection, std::stop_token stop) {
        return ClaudeOrderer::suggestOrder(project, connection, stop);
    };
    return model;
}

EditorAI::EditorAI(ListingEditor& editor, Model model, QObject* parent)
    : QObject(parent)
    , m_editor(editor)
    , m_model(std::move(model))
{
}

QList<ProjectPhoto> EditorAI::cutVideos(const Project& listing, RenderFormat format)
{
    QList<ProjectPhoto> videos;
    for (const ProjectPhoto& item : listing.media(format))
        if (item.kind == MediaKind::video)
            videos.append(item);
    return videos;
}

// A value that is set wins even when it is 0. With a trim length of 4 and clip seconds of 10, the
// window is 4; with neither set it is the style's duration.
double EditorAI::windowOf(const ProjectPhoto& item, const FormatStyle& style)
{
    if (item.clip.trimLength)
        return *item.clip.trimLength;
    if (item.clipSeconds)
        return *item.clipSeconds;
    return style.clipDuration;
}

// The connection comes first, so a missing key fails the turn whatever the clip is like. The local
// probe comes before the paid request, so clips that need no answer cost nothing.
std::expected<EditorAI::TrimAnswer, ClaudeError> EditorAI::trimOne(const Model& model, const QString& path,
                                                                   double length, std::stop_token stop)
{
    auto connection = model.connect();
    if (!connection)
        return std::unexpected(connection.error());
    const double duration = model.duration ? model.duration(path, stop) : 0.0;
    // Written as a negation so that a NaN duration lands here too. This is no error: the run moves
    // on to the next clip.
    if (!(duration > 0))
        return TrimAnswer{0, false, false};
    // With a 4-second window, a clip of up to 4 seconds plus the margin starts at 0 without a
    // request. It counts as readable, so an earlier start is overwritten with 0.
    if (duration <= length + ClaudeClipTrimmer::margin)
        return TrimAnswer{0, false, true};
    // A failed request returns the error in place of an answer, so the caller books nothing for it
    // and ends the run.
    auto in = model.inPoint(path, length, *connection, stop);
    if (!in)
        return std::unexpected(in.error());
    return TrimAnswer{*in, true, true};
}

// 1 gives "1 clip", while 0 and 3 give "0 clips" and "3 clips".
QString EditorAI::trimmedToast(int done)
{
    return QStringLiteral("Smart-trimmed %1 clip%2.").arg(done).arg(done == 1 ? "" : "s");
}

// Records a flat `callUSD`, marked as an estimate, and saves at once. The listing is passed in
// because the open one may have changed since the request began.
void EditorAI::book(const QString& detail, const QUuid& listingID, const QString& listingName)
{
    SpendLedger* ledger = m_editor.ledger();
    if (!ledger)
        return;
    SpendEntry entry;
    entry.id = QUuid::createUuid();
    entry.projectID = listingID;
    entry.provider = SpendProvider::anthropic;
    entry.detail = detail;
    entry.amountUSD = callUSD;
    entry.date = m_editor.store().clock()->now();
    entry.isEstimate = true;
    entry.listingName = listingName;
    ledger->append(std::move(entry));
    ledger->save();
}

// Both callbacks capture `this`, so neither may be delivered once the object is gone.
EditorAI::~EditorAI()
{
    m_trimWaiting.cancel();
    m_busyWaiting.cancel();
}

void EditorAI::stop()
{
    // With no request in flight there is nothing to drop, and the generation stays as it is.
    if (!m_busyWaiting.isValid() || m_busyWaiting.isFinished())
        return;
    m_busyWaiting.cancel();
    // Catches an answer that was already on its way when the cancel came. A request begun at
    // generation 0 finds 1 here and is ignored; the next one starts with 1.
    ++m_busyGeneration;
    // The dropped callback will not clear the message, and while it stands no new ordering or
    // moves request can start.
    if (m_editor.state().aiBusyMessage)
        m_editor.editState([](EditorState& state) { state.aiBusyMessage.reset(); });
}

// Fixes the clip list, the format and the fallback window for the whole run, so switching lanes
// midway does not change which clips are trimmed.
void EditorAI::runSmartTrim()
{
    const Project* listing = m_editor.listing();
    if (!listing || m_editor.state().isSmartTrimming)
        return;
    auto run = std::make_shared<TrimRun>();
    run->listingID = listing->id;
    const RenderFormat format = m_editor.state().editingFormat;
    run->fallback = listing->style(format).clipDuration;
    for (const ProjectPhoto& item : cutVideos(*listing, format))
        run->clips.append({item.id, item.path});
    if (run->clips.isEmpty())
        return;
    // The flag goes up before the first turn, because `trimNext` may end the run at once and
    // `endTrim` must be the last to set it.
    m_editor.editState([](EditorState& state) {
        state.isSmartTrimming = true;
        state.trimDone = 0;
    });
    trimNext(run);
}

// Takes one turn: finds the next clip still in the listing, starts its task, and lets the callback
// advance `next` and call this again. The callback shares ownership of the run, which keeps it
// alive between turns.
void EditorAI::trimNext(std::shared_ptr<TrimRun> run)
{
    const Project* listing = m_editor.listing();
    // Items gone before their call are skipped without one.
    while (listing && listing->id == run->listingID && run->next < run->clips.size()) {
        const QUuid id = run->clips[run->next].first;
        if (std::ranges::any_of(listing->photos, [&](const ProjectPhoto& item) { return item.id == id; }))
            break;
        // With clips A, B and C and B removed during A's turn, `next` goes from 1 to 2 and B is
        // not counted as done.
        ++run->next;
    }
    // Reached when all clips had their turn, but also when the listing was closed or replaced.
    // Neither is an error, and starts already written stay.
    if (!listing || listing->id != run->listingID || run->next >= run->clips.size()) {
        endTrim(std::nullopt);
        return;
    }
    const auto [id, path] = run->clips[run->next];
    // `windowOf` reads only `clipDuration` from the style, so a bare one carrying the run's
    // fallback is enough. The item's own lengths are read as they are now.
    FormatStyle style;
    style.clipDuration = run->fallback;
    // The loop above has just found this id, so the result can be dereferenced.
    const auto item = std::ranges::find(listing->photos, id, &ProjectPhoto::id);
    const double length = windowOf(*item, style);
    const QString name = listing->name;
    m_trimWaiting = Tasks::shared().run(
        [model = m_model, path, length](std::stop_token stop) { return trimOne(model, path, length, stop); },
        this,
        [this, run, id, name](std::expected<TrimAnswer, ClaudeError> in) {
            if (!in && in.error().isCancelled())
                return;
            // The first failure ends the whole run; clips trimmed before it keep their new starts.
            if (!in) {
                endTrim(in.error().description());
                return;
            }
            // Booked ahead of the checks below, since the request was answered even if the clip or
            // listing has gone meanwhile.
            if (in->asked)
                book(smartTrimDetail, run->listingID, m_editor.listing() ? m_editor.listing()->name : name);
            if (const Project* now = m_editor.listing(); in->readable && now && now->id == run->listingID &&
                std::ranges::any_of(now->photos, [&](const ProjectPhoto& item) { return item.id == id; }))
                m_editor.write([&](Project& project) {
                    for (ProjectPhoto& item : project.photos)
                        if (item.id == id)
                            item.clip.trimStart = in->start;
                });
            // Counts finished turns, with or without a request.
            m_editor.editState([](EditorState& state) { ++state.trimDone; });
            ++run->next;
            trimNext(run);
        });
}

// The one place that lowers the flag. The toast appears only when no error stands in the state,
// including one set by another action. The token rises so that a repeat of the same text still
// differs from the last toast.
void EditorAI::endTrim(const std::optional<QString>& error)
{
    m_editor.editState([&](EditorState& state) {
        if (error)
            state.aiError = *error;
        if (!state.aiError) {
            state.aiToast = trimmedToast(state.trimDone);
            ++state.aiToastToken;
        }
        state.isSmartTrimming = false;
    });
}

void EditorAI::reorderWithAI()
{
    const Project* listing = m_editor.listing();
    if (!listing || m_editor.state().aiBusyMessage)
        return;
    // The worker needs its own copy, as the listing can be edited or closed while it waits.
    const Project snapshot = *listing;
    m_editor.editState([](EditorState& state) { state.aiBusyMessage = walkthroughBusy; });
    const int generation = m_busyGeneration;
    m_busyWaiting = Tasks::shared().run(
        [model = m_model, snapshot](std::stop_token stop) -> std::expected<QList<QUuid>, ClaudeError> {
            auto connection = model.connect();
            if (!connection)
                return std::unexpected(connection.error());
            return model.order(snapshot, *connection, stop);
        },
        this,
        [this, snapshot, generation](std::expected<QList<QUuid>, ClaudeError> order) {
            // Checked before booking, so a stopped request leaves no entry in the ledger.
            if (generation != m_busyGeneration || (!order && order.error().isCancelled()))
                return;
            if (!order) {
                m_editor.editState([&](EditorState& state) {
                    state.aiError = order.error().description();
                    state.aiBusyMessage.reset();
                });
                return;
            }
            book(walkthroughDetail, snapshot.id, snapshot.name);
            // Merges into the photos as they are now, not the snapshot's. If `merged` yields
            // nothing, both the order and the sort label stay, though the call is booked.
            if (const Project* now = m_editor.listing(); now && now->id == snapshot.id)
                if (const auto merged = MasterOrder::merged(now->photos, *order))
                    m_editor.write([&](Project& project) {
                        project.reorderMaster(*merged);
                        project.photoSortLabel = MasterOrder::walkthroughLabel;
                    });
            m_editor.editState([](EditorState& state) { state.aiBusyMessage.reset(); });
        });
}

QString EditorAI::movesToast(int count)
{
    return QStringLiteral("Camera moves set on %1 clip%2 \u2014 see the badges.").arg(count).arg(count == 1 ? "" : "s");
}

int EditorAI::applyMoves(Project& listing, const QList<ClaudeReframer::MoveSuggestion>& suggestions,
                         MotionEnergy horizontal, MotionEnergy vertical)
{
    // `insert` would replace an earlier entry, so the `contains` check is what makes the first
    // suggestion win.
    QHash<QUuid, ClaudeReframer::MoveSuggestion> byID;
    for (const ClaudeReframer::MoveSuggestion& suggestion : suggestions)
        if (!byID.contains(suggestion.photoID))
            byID.insert(suggestion.photoID, suggestion);
    // Counts items, not suggestions: for ids A, A, B, C and one not in the listing, five
    // suggestions give 3.
    int count = 0;
    for (ProjectPhoto& item : listing.photos) {
        const auto found = byID.constFind(item.id);
        if (found == byID.cend())
            continue;
        item.horizontalMove = CameraMovePresets::move(found->preset, found->subjectX, horizontal);
        item.verticalMove = CameraMovePresets::move(found->preset, found->subjectX, vertical);
        ++count;
    }
    return count;
}

// Follows the same path as `reorderWithAI`. Both energies are taken at the start, so a style
// changed during the request does not affect the moves.
void EditorAI::motionWithAI()
{
    const Project* listing = m_editor.listing();
    if (!listing || m_editor.state().aiBusyMessage)
        return;
    const Project snapshot = *listing;
    const MotionEnergy horizontal = listing->horizontalStyle.motionEnergy;
    const MotionEnergy vertical = listing->verticalStyle.motionEnergy;
    m_editor.editState([](EditorState& state) { state.aiBusyMessage = movesBusy; });
    const int generation = m_busyGeneration;
    m_busyWaiting = Tasks::shared().run(
        [model = m_model, snapshot](std::stop_token stop)
            -> std::expected<QList<ClaudeReframer::MoveSuggestion>, ClaudeError> {
            auto connection = model.connect();
            if (!connection)
                return std::unexpected(connection.error());
            return model.moves(snapshot, *connection, stop);
        },
        this,
        [this, snapshot, horizontal, vertical, generation](
            std::expected<QList<ClaudeReframer::MoveSuggestion>, ClaudeError> suggestions) {
            if (generation != m_busyGeneration || (!suggestions && suggestions.error().isCancelled()))
                return;
            if (!suggestions) {
                m_editor.editState([&](EditorState& state) {
                    state.aiError = suggestions.error().description();
                    state.aiBusyMessage.reset();
                });
                return;
            }
            book(movesDetail, snapshot.id, snapshot.name);
            int count = 0;
            // `write` has to run the change before it returns, because the toast reads `count`
            // right after.
            if (const Project* now = m_editor.listing(); now && now->id == snapshot.id)
                m_editor.write([&](Project& project) { count = applyMoves(project, *suggestions, horizontal, vertical); });
            m_editor.editState([&](EditorState& state) {
                state.aiToast = movesToast(count);
                ++state.aiToastToken;
                state.aiBusyMessage.reset();
            });
        });
}
