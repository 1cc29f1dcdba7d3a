/*
 * Connects the header bar, the footer bar and the credits banner to the sheet, the render queue
 * and the batch actions. A request arrives as a signal and is carried out on the project, the
 * settings or the queue. Changes reported by the actions, the sheet and the queue all lead to
 * refresh(), which fills a fresh context for each bar from their current state instead of patching
 * single widgets. Prepare All runs outside the panel, which only starts it and hears of its course
 * through setPrepareState.
 */
#include "Features/ClipSetup/Batch/ClipBatchPanel.h"

#include "Features/ClipSetup/Batch/ClipBatchFooterBar.h"
#include "Features/ClipSetup/Batch/ClipBatchHeader.h"
#include "Features/ClipSetup/Batch/ClipBatchHeaderBar.h"
#include "Features/ClipSetup/Batch/ClipCreditCheck.h"
#include "Features/ClipSetup/Batch/ClipCreditsBanner.h"
#include "Features/ClipSetup/ClipSetupSheet.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Services/Composition/ClipPromotion/Promotion.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Services/VideoGenerator/KlingQualities.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <variant>

// The initialisers follow the declaration order in the class: m_actions reads m_services.model and
// m_services.clock, so m_services has to be declared, and thus filled, before it. The callbacks
// handed to m_actions fetch the listing anew at each call and write through the sheet, so no
// project pointer is kept between calls.
ClipBatchPanel::ClipBatchPanel(ClipSetupSheet& sheet, StoredListing listing, Services services)
    : QObject(&sheet)
    , m_sheet(sheet)
    , m_listing(std::move(listing))
    , m_services(std::move(services))
    , m_actions({[this] { return m_listing.get(); },
                 [this](const std::function<void(Project&)>& change) { return m_sheet.write(change); }},
                m_services.model, m_services.clock, this)
{
    m_actions.setLedger(m_services.ledger);

    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    m_header = new ClipBatchHeaderBar;
    m_header->layout()->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(m_header);
    m_banner = new ClipCreditsBanner;
    topLayout->addWidget(m_banner);
    sheet.setBatchRows(top, m_footer = new ClipBatchFooterBar);
    m_footer->layout()->setContentsMargins(0, 0, 0, 0);

    connect(m_header, &ClipBatchHeaderBar::tierChosen, this, [this](KlingQuality quality) {
        // Falls back to the standard settings just as tier() does when reading. Both have to pick
        // the same store, or the chosen tier would not be the one the next refresh shows.
        Defaults& defaults = m_services.defaults ? *m_services.defaults : Defaults::standard();
        defaults.setString(QString::fromLatin1(KlingQualities::settingsKey), KlingQualities::rawValue(quality));
        m_sheet.rebuildUnits();
    });
    connect(m_header, &ClipBatchHeaderBar::allEnginesRequested, this, [this](MotionEngine engine) {
        // Filled in from inside the write callback. If the change is not run, or no still differs
        // from the engine, it stays 0 and the units are not rebuilt.
        int changed = 0;
        m_sheet.write([&](Project& project) { changed = ClipBatchHeader::setAllEngines(project, engine); });
        if (changed > 0)
            m_sheet.rebuildUnits();
    });
    connect(m_header, &ClipBatchHeaderBar::planRequested, this, [this] {
        // The lane's engine goes in twice: as its value now, and as a function that can be asked
        // again later, when the lane may have changed.
        m_actions.planWithAI(m_sheet.format(), laneEngine(), [this] { return laneEngine(); });
    });
    connect(m_header, &ClipBatchHeaderBar::reuseRequested, &m_sheet, &ClipSetupSheet::reuseAllEligible);

    connect(m_banner, &ClipCreditsBanner::checkRequested, this,
            [this] { m_actions.checkBalanceAndResume(m_services.queue); });
    connect(m_banner, &ClipCreditsBanner::billingRequested, this, [this] {
        if (m_services.openUrl)
            m_services.openUrl(ClipCreditCheck::billingPage(m_services.defaults ? *m_services.defaults : Defaults::standard()));
    });

    connect(m_footer, &ClipBatchFooterBar::fabricateAllRequested, this, [this] {
        // The pending units are worked out at the click, not taken from the last refresh, so a
        // clip whose status has changed since is judged by its current one.
        if (m_services.queue)
            m_actions.fabricateAll(*m_services.queue, m_sheet.model().pendingUnits(lookup()));
    });
    connect(m_footer, &ClipBatchFooterBar::stopRequested, this, [this] {
        if (m_services.queue)
            m_actions.stop(*m_services.queue);
    });
    connect(m_footer, &ClipBatchFooterBar::exportRequested, this, &ClipBatchPanel::exportClips);
    connect(m_footer, &ClipBatchFooterBar::promoteRequested, this, &ClipBatchPanel::promote);
    connect(m_footer, &ClipBatchFooterBar::prepareAllConfirmed, this, [this] {
        if (m_services.prepareAll)
            m_services.prepareAll();
    });
    connect(m_footer, &ClipBatchFooterBar::doneRequested, &m_sheet, &QDialog::accept);

    connect(&m_actions, &ClipBatchActions::changed, this, &ClipBatchPanel::refresh);
    connect(&m_actions, &ClipBatchActions::rebuildRequested, &m_sheet, &ClipSetupSheet::rebuildUnits);
    connect(&m_sheet, &ClipSetupSheet::unitsChanged, this, &ClipBatchPanel::refresh);
    // A refusal from the sheet takes the plan error's place, from where refresh() hands it to the
    // footer's status line.
    connect(&m_sheet, &ClipSetupSheet::refused, this, [this](const QString& text) { m_actions.setPlanError(text); });
    if (m_services.queue)
        connect(m_services.queue, &ClipRenderQueue::changed, this, &ClipBatchPanel::refresh);

    // The worker gets its own copy of the function and does not touch the panel. Until the answer
    // arrives m_languageModelReady is false, so "Let AI choose" stays disabled; the callback then
    // refreshes the bars.
    if (m_services.languageModelReady) {
        m_readyCheck = Tasks::shared().run([ready = m_services.languageModelReady](std::stop_token) { return ready(); },
                                           this, [this](bool ready) {
                                               m_languageModelReady = ready;
                                               refresh();
                                           });
    }
    // Fills the bars at once, without waiting for the check started above.
    refresh();
}

// The engine is derived, not stored: a lane with a walkthrough in the sheet's format counts as AI
// Cinematic, and one without, or a listing that is gone, as studio motion.
MotionEngine ClipBatchPanel::laneEngine() const
{
    const Project* listing = m_listing.get();
    return listing && listing->walkthrough(m_sheet.format()) ? MotionEngine::aiCinematic : MotionEngine::studioMotion;
}

KlingQuality ClipBatchPanel::tier() const
{
    return KlingQualities::current(m_services.defaults ? *m_services.defaults : Defaults::standard());
}

// The function holds a bare pointer to the panel, so it must not outlive it. The uses here call it
// on the spot or hand it to the model for a query.
std::function<ClipRenderQueue::Status(const QString&)> ClipBatchPanel::lookup() const
{
    return [this](const QString& key) { return m_sheet.status(key); };
}

// Opens the cache once per call of this method, not once per key. The shared pointer keeps it open
// for as long as a copy of the function exists, and lets copies share the one cache. If opening
// fails, the optional stays empty and every key answers none, so callers need no separate error
// path.
std::function<std::optional<QString>(const QString&)> ClipBatchPanel::cachedClips() const
{
    auto cache = std::make_shared<std::optional<ClipCache>>();
    if (auto opened = ClipCache::open(m_services.cacheDirectory))
        *cache = std::move(*opened);
    return [cache](const QString& key) -> std::optional<QString> {
        return *cache ? (*cache)->cachedClipPath(key) : std::nullopt;
    };
}

void ClipBatchPanel::setPrepareState(bool running, std::optional<std::pair<int, int>> progress,
                                     std::optional<QString> finished)
{
    // Has to be computed before m_preparing is overwritten. Only the step from running to stopped
    // counts: after running, running, stopped it is true on the third call alone, and a repeated
    // stopped report does not set the status or rebuild again.
    const bool ended = m_preparing && !running;
    m_preparing = running;
    // Progress sent along with a stopped state is dropped, so the footer cannot show an old count.
    m_prepareProgress = running ? progress : std::nullopt;
    // The sheet's body is locked during the run, so the units cannot be edited there while they
    // are being prepared.
    m_sheet.body()->setEnabled(!running);
    // A run that ends without a summary leaves the earlier status text and the units as they are.
    if (ended && finished) {
        m_actions.setPromoteStatus(finished);
        m_sheet.rebuildUnits();
    }
    // Needed on each call, since progress steps and a stop without a summary change nothing else
    // that would trigger a refresh.
    refresh();
}

void ClipBatchPanel::refresh()
{
    const ClipSetupModel& model = m_sheet.model();
    const auto status = lookup();
    const ClipBatchActions::State& state = m_actions.state();
    const bool cutHasAI = model.cutHasAI();
    const int units = int(model.units().size());

    ClipBatchHeaderBar::Context header;
    header.format = m_sheet.format();
    header.engine = laneEngine();
    header.cutHasAI = cutHasAI;
    header.units = units;
    // Units drawn locally are left out, so a cut of 5 units with 2 studio shots counts 3 clip
    // units.
    header.clipUnits = int(std::ranges::count_if(model.units(), [](const ClipUnit& unit) {
        return !std::holds_alternative<ClipUnit::Studio>(unit.kind);
    }));
    header.ready = model.readyCount(status);
    header.anyReframeEligible = model.eligibleReframeCount() > 0;
    header.planning = state.planning;
    // One answer fills both language model arguments, because the check covers the switch and the
    // key together. A missing cameraMovesOn function reads as switched off.
    header.canPlan = ClipBatchHeader::canPlan(m_services.cameraMovesOn && m_services.cameraMovesOn(), m_languageModelReady,
                                              m_languageModelReady, state.planning);
    header.preparing = m_preparing;
    header.tier = tier();
    m_header->setContext(header);

    const ClipRenderQueue* queue = m_services.queue;
    // Without a queue nothing is paused, so the banner stays hidden.
    const ClipRenderQueue::Pause pause = queue ? queue->pause() : ClipRenderQueue::Pause::none;
    m_banner->setVisible(ClipCreditCheck::bannerShown(pause, cutHasAI));
    m_banner->setText(ClipCreditCheck::bannerText(state.creditNote, ClipCreditCheck::waitingCount(model.units(), status)));
    m_banner->setChecking(state.checkingBalance);

    ClipBatchFooterBar::Context footer;
    footer.promoteStatus = state.promoteStatus;
    footer.status.planError = state.planError;
    footer.status.queueError = queue ? queue->lastError() : std::nullopt;
    footer.status.cutHasAI = cutHasAI;
    footer.status.pausedForCredits = pause == ClipRenderQueue::Pause::outOfCredits;
    // A queue held by the budget speaks with the budget's words, never as out of credits.
    if (pause == ClipRenderQueue::Pause::budget && !footer.status.planError)
        footer.status.planError = ClipRenderQueue::budgetText;
    footer.status.videoKeyUsable = !m_sheet.keyMissing();
    const QList<ClipUnit> pending = model.pendingUnits(status);
    footer.pending = int(pending.size());
    // Priced with the tier just given to the header, so the cost and the selected tier agree
    // within one refresh.
    footer.pendingCostUSD = model.pendingCost(status, header.tier);
    footer.queueActive = queue && (queue->isDraining() || queue->inFlightCount() > 0);
    footer.preparing = m_preparing;
    footer.prepareProgress = m_prepareProgress;
    footer.building = model.building();
    // Also false when there is no prepareAll function, even if the cut has units.
    footer.anyUnit = units > 0 && m_services.prepareAll != nullptr;
    m_footer->setContext(footer);
}

void ClipBatchPanel::exportClips()
{
    if (!m_services.chooseFolder)
        return;
    const std::optional<QString> folder = m_services.chooseFolder(&m_sheet);
    if (!folder || folder->isEmpty())
        return;
    // Fetched only after the folder dialog has returned. The dialog can stay open for long, and a
    // pointer taken before it might no longer be valid.
    const Project* listing = m_listing.get();
    if (!listing)
        return;
    const ClipPromoter::Outcome outcome =
        ClipPromoter::exportClips(m_sheet.model().units(), listing->name, cachedClips(), *folder);
    // The status text gets only the folder's last part: "/tmp/Clips" is passed on as "Clips".
    const ClipBatchFooter::ExportResult result = ClipBatchFooter::exportResult(outcome, QFileInfo(*folder).fileName());
    m_actions.setPromoteStatus(result.status);
    if (result.reveal && m_services.reveal)
        m_services.reveal(*folder);
}

void ClipBatchPanel::promote()
{
    const Project* listing = m_listing.get();
    if (!listing)
        return;
    const ClipPromoter::Outcome outcome = ClipPromoter::promote(*listing, m_sheet.format(), m_sheet.model().units(),
                                                                cachedClips(), KlingQualities::rawValue(tier()),
                                                                m_listing.store());
    // One promoted clip is enough to clear an earlier plan error; if none was promoted the error
    // stays. The outcome's own text is set in either case.
    if (outcome.promoted >= 1)
        m_actions.setPlanError(std::nullopt);
    m_actions.setPromoteStatus(ClipBatchFooter::promoteResult(outcome));
}
