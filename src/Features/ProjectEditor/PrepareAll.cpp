/*
 * Turns a listing's horizontal cut into a plan, counts that plan and, once confirmed, bakes it
 * into the listing. recount() makes the plan on the main thread, has it counted on the shared pool
 * and keeps the tally in the editor's state beside the key it was counted under. askToRun() reads
 * that tally for its question and leads to run(), which bakes on a separate pool and writes
 * through the store by listing id. Answers can arrive late, so each is matched first: a count
 * against m_counting, a run against m_runs.
 */
#include "Features/ProjectEditor/PrepareAll.h"

#include "Features/ProjectEditor/PrepareTallyRules.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/PlainAlert.h"
#include "Models/Listing/Project.h"
#include "Platform/AccessSession.h"
#include "Platform/Defaults.h"
#include "Services/Composition/ClipPlanning/ClipUnits.h"
#include "Services/Composition/ClipRenderQueues.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/Library/ListingEdits.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Store/ProjectStore.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <atomic>
#include <memory>

namespace {

// Bakes run for minutes; they keep to a pool of their own so the shared one stays free for saves.
Tasks& prepareAllPool()
{
    // Made on first use and shared by the runs of every editor, so it outlives any single
    // PrepareAll.
    static Tasks pool(1);
    return pool;
}

}  // namespace

// Held jointly by this object and the run's answer, so the flag can still be read after the editor
// has gone. cancel() sets it and the answer tests it before writing.
struct PrepareAll::Running {
    std::atomic<bool> stopped = false;
};

PrepareAll::Promoter PrepareAll::Promoter::onDevice()
{
    Promoter promoter;
    promoter.prepare = [](const ClipPromoter::ConformPlan& plan, const ClipPromoter::BakeProgress& progress,
                          std::stop_token stop) { return ClipPromoter::prepareConform(plan, progress, stop); };
    promoter.count = &PrepareAll::countPlan;
    return promoter;
}

PrepareAll& PrepareAll::of(ListingEditor& editor)
{
    // The empty name matches any child of this type, so an instance built earlier with another
    // promoter is the one found. A new one is not lost either: its constructor makes the editor
    // its parent.
    if (auto* existing = editor.findChild<PrepareAll*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new PrepareAll(editor, Promoter::onDevice());
}

PrepareAll::PrepareAll(ListingEditor& editor, Promoter promoter)
    : QObject(&editor)
    , m_editor(editor)
    , m_promoter(std::move(promoter))
{
    setObjectName(QStringLiteral("prepareAll"));
}

PrepareAll::~PrepareAll()
{
    // Only the count is cancelled. m_run is left alone because its answer goes to the store and
    // can finish without this object.
    m_count.cancel();
    if (m_confirm)
        m_confirm->deleteLater();
}

QString PrepareAll::currentToken() const
{
    const Project* listing = m_editor.listing();
    if (!listing)
        return {};
    // The count of ready clips is part of the key, so a clip that finishes rendering makes the
    // stored tally out of date although the listing itself has not changed.
    return PrepareTallyRules::token(*listing, m_editor.state().prepareStamp,
                                    PrepareTallyRules::readyClips(ClipRenderQueues::shared().existing(listing->id)));
}

// Reads the live listing and store, so it has to finish before the work is handed to a pool. What
// it returns is passed on by value.
ClipPromoter::ConformPlan PrepareAll::planFor(const Project& listing, bool withVerticalJob) const
{
    RenderJobFactory::Request request;
    request.variant = RenderVariant::branded;
    request.format = RenderFormat::horizontal16x9;
    request.includeMusic = true;
    request.factoryPool = true;
    // The first horizontal output wins. Without one the request keeps the output it was
    // constructed with.
    for (const Output& output : listing.outputs)
        if (output.format == RenderFormat::horizontal16x9) {
            request.output = output;
            break;
        }
    const ProjectStore& store = m_editor.store();
    return ClipPromoter::planConform(listing, RenderJobFactory::make(listing, store, request),
                                     withVerticalJob
                                         ? RenderJobFactory::brandedJob(listing, store, RenderFormat::vertical9x16, true)
                                         : RenderJob());
}

// Works from its arguments and the standard defaults alone and touches no editor state, which is
// what lets recount() call it from a worker.
PrepareTally PrepareAll::countPlan(const ClipPromoter::ConformPlan& plan, const QString& storedTier)
{
    // Not read again: holding the pointer keeps the session for the project's folders alive until
    // the count returns.
    const std::shared_ptr<AccessSession> access = AccessSession::make(plan.project.allFolderRefs());
    // The generator only shapes the cache keys; it is never asked for a clip.
    const KlingVideoGenerator generator(QString(), plan.quality, QStringLiteral("kling"),
                                        KlingVideoGenerator::configuredHosts(Defaults::standard()));
    const QList<ClipUnit> units =
        ClipUnits::units(plan.horizontalJob, RenderFormat::horizontal16x9, generator, plan.cacheDirectory);
    const QDir cache(plan.cacheDirectory);
    return PrepareTallyRules::count(
        units, plan.project.photos,
        [&cache](const QString& key) { return QFileInfo::exists(cache.filePath(key + QStringLiteral(".mp4"))); },
        storedTier);
}

// Passes through four cases in order: no stills, a stored tally that is still good, a count
// already running under the same key, and a new count. The order matters, as the second case also
// ends a count that is no longer wanted.
void PrepareAll::recount()
{
    const Project* listing = m_editor.listing();
    if (!listing)
        return;
    const EditorState& state = m_editor.state();
    // With m_counting empty, an answer that still gets through fails its key comparison and
    // changes nothing.
    const auto stopCounting = [this] {
        m_counting.clear();
        m_count.cancel();
    };
    if (!PrepareTallyRules::hasFactoryStills(*listing)) {
        stopCounting();
        // Edits only when there is something to drop, since an edit also refreshes the editor.
        if (state.prepareTally || state.tallyLoading)
            m_editor.editState([](EditorState& s) {
                s.prepareTally.reset();
                s.tallyLoading = false;
            });
        return;
    }
    const QString key = currentToken();
    if (state.prepareTally && key == state.lastTallyToken) {
        // Back to the key of the stored tally while another count ran: that count is not needed.
        if (!m_counting.isEmpty()) {
            stopCounting();
            m_editor.editState([](EditorState& s) { s.tallyLoading = false; });
        }
        return;
    }
    // Repeated calls while nothing has changed end here, so one key never has two counts running.
    if (key == m_counting)
        return;
    m_count.cancel();
    // Set before the state edit below. Should that edit's refresh lead back here, the same key is
    // found and the call returns.
    m_counting = key;
    // Read here because the worker gets only values. An empty text is priced as the standard tier.
    const QString tier = m_editor.store().defaults().stringValue(QString::fromLatin1(KlingQualities::settingsKey))
                             .value_or(QString());
    ClipPromoter::ConformPlan plan = planFor(*listing, false);
    if (!state.tallyLoading)
        m_editor.editState([](EditorState& s) { s.tallyLoading = true; });
    // The worker's function captures the promoter's count, the plan and the tier but not this
    // object, so the editor may close while it runs.
    m_count = Tasks::shared().run(
        [count = m_promoter.count, plan = std::move(plan), tier](std::stop_token) { return count(plan, tier); }, this,
        [this, key](PrepareTally tally) {
            // If A was being counted when B began, A's answer finds B in m_counting and leaves B's
            // count and the loading mark as they are.
            if (key != m_counting)
                return;  // a count under a newer key is under way
            m_counting.clear();
            // Counted under a key that no longer holds: dropped, and the listing counted again.
            if (key != currentToken()) {
                recount();
                return;
            }
            // Tally and key are stored in one edit, so no refresh sees a new tally beside the old
            // key.
            m_editor.editState([&](EditorState& s) {
                s.prepareTally = tally;
                s.lastTallyToken = key;
                s.tallyLoading = false;
            });
        });
}

void PrepareAll::askToRun()
{
    const EditorState& state = m_editor.state();
    // m_confirm is non-null as long as a box exists, which keeps a second click from opening
    // another. A missing tally does not block the question, only a tally with nothing ready does.
    if (m_confirm || !m_editor.listing() || !PrepareTallyRules::buttonEnabled(state.prepareTally, state.conformRunning))
        return;
    m_editor.editState([](EditorState& s) { s.showConformConfirm = true; });
    const QString title = QStringLiteral("Prepare the cut?");
    QMessageBox* box = PlainAlert::make(&m_editor, title, title);
    box->setInformativeText(PrepareTallyRules::confirmMessage(m_editor.state().prepareTally));
    QPushButton* prepare = box->addButton(QStringLiteral("Prepare All"), QMessageBox::AcceptRole);
    QPushButton* cancelButton = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(prepare);
    box->setEscapeButton(cancelButton);
    m_confirm = box;
    QPointer<PrepareAll> self(this);
    connect(box, &QDialog::finished, this, [self, box, prepare] {
        if (!self)
            return;
        // Escape reports the Cancel button, so only a real press of Prepare All compares equal.
        // The button is read before the state edit, whose refresh can run other code.
        const bool chosen = box->clickedButton() == prepare;
        self->m_editor.editState([](EditorState& s) { s.showConformConfirm = false; });
        if (chosen)
            self->run();
    });
    box->open();
}

// Takes the plan and the listing id up front, because the listing may be edited or closed while
// the bake runs. A second call is refused while conformRunning is set.
void PrepareAll::run()
{
    const Project* listing = m_editor.listing();
    if (!listing || m_editor.state().conformRunning)
        return;
    // Tells this run's progress and answer from those of an earlier one. With run 2 started,
    // anything still arriving from run 1 no longer equals m_runs.
    const quint64 runID = ++m_runs;
    const QUuid listingID = listing->id;
    ClipPromoter::ConformPlan plan = planFor(*listing);
    m_editor.editState([](EditorState& s) {
        s.conformRunning = true;
        s.prepProgress.reset();
    });
    auto running = std::make_shared<Running>();
    m_running = running;
    QPointer<PrepareAll> self(this);
    ProjectStore* store = &m_editor.store();
    // The store takes the answer, so a run whose editor has gone still lands in its listing.
    m_run = prepareAllPool().run(
        [prepare = m_promoter.prepare, plan = std::move(plan), self, runID](std::stop_token stop) {
            return prepare(
                plan,
                [self, runID](int done, int total) {
                    // Progress comes from the bake's thread, so self is tested only when the
                    // posted call runs, not at the time of the report.
                    Tasks::postTo(nullptr, [self, runID, done, total] {
                        if (self)
                            self->progressed(runID, {done, total});
                    });
                },
                stop);
        },
        store,
        [self, runID, listingID, store, running](ClipPromoter::PreparedConform prepared) {
            // The second test catches a cancel() made after the bake had already returned as
            // finished.
            const bool cancelled = prepared.cancelled || running->stopped;
            bool written = false;
            if (!cancelled)
                written = ListingEdits::change(*store, listingID, [&](Project& project) {
                    // Swaps and moves go into one change of the listing, swaps first. The shelved
                    // figure is only known here and is filled in before the summary is made below.
                    prepared.outcome.shelved = ClipPromoter::applyConform(project, prepared.swaps);
                    ClipPromoter::applyResolvedMoves(project, prepared.resolvedMoves);
                });
            // Reached after a cancel or when the change was not made, so the prepared swaps do not
            // stay behind without a listing that uses them.
            if (!written)
                ClipPromoter::discardConform(listingID, prepared.swaps);
            if (!self || self->m_runs != runID)
                return;
            self->m_running.reset();
            self->m_editor.editState([&](EditorState& s) {
                s.conformRunning = false;
                s.prepProgress.reset();
                if (!cancelled) {
                    s.conformResult = prepared.outcome.summary();
                    // The stamp is part of the recount key: going from 4 to 5 makes the stored
                    // tally stale, and the next recount() counts again. A cancelled run leaves the
                    // stamp and the tally as they were.
                    ++s.prepareStamp;
                }
            });
        });
}

void PrepareAll::progressed(quint64 runID, PrepProgress progress)
{
    // Posted reports can be delivered after the run has ended or a newer one has begun, and would
    // bring back a progress line already cleared.
    if (runID != m_runs || !m_editor.state().conformRunning)
        return;
    m_editor.editState([&](EditorState& s) { s.prepProgress = progress; });
}

void PrepareAll::cancel()
{
    if (!m_running)
        return;
    // The flag goes first, so an answer that is already on its way still finds it set and writes
    // nothing.
    m_running->stopped = true;
    m_run.cancel();
}

void PrepareAll::dismissResult()
{
    if (m_editor.state().conformResult)
        m_editor.editState([](EditorState& s) { s.conformResult.reset(); });
}

// Only switches the editor to the horizontal format and shows the clip studio. No generation
// starts here.
void PrepareAll::fabricateWaiting()
{
    m_editor.editState([](EditorState& s) {
        s.editingFormat = RenderFormat::horizontal16x9;
        s.showClipStudio = true;
    });
}
