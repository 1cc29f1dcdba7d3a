/*
 * Takes clip units on the main thread, renders them on worker threads and brings each result back
 * to update the statuses. A unit enters through enqueue(), which starts a drain; its workers are
 * slots rather than threads, and each one dequeues a unit, runs it and takes the next from
 * finishRun() until nothing can be taken. The drain number ties posted starts and late results to
 * the drain that made them, so cancelAll() can disown them by raising it. Public calls that alter
 * shown state take a snapshot first and emit changed() only if it differs at the end.
 */
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"

#include "Platform/AccessSession.h"
#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"
#include "Services/Composition/ClipPlanning/ClipMetering.h"
#include "Services/Composition/ClipPlanning/ClipProvision.h"
#include "Services/Composition/ClipQueue/AbandonMeteringGenerator.h"
#include "Services/Composition/KenBurns/StubVideoGenerator.h"
#include "Services/VideoGenerator/APIErrorHelp.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Services/VideoGenerator/KlingBackend.h"
#include "Support/AppPaths.h"
#include "Support/SpendLedger.h"

#include <algorithm>
#include <variant>

namespace {

// The single test for units that need a real generator: pricing, the generator choice in run() and
// replacement() all depend on it, so a new paid kind has to be added here.
bool isPaid(const ClipUnit& unit)
{
    return std::holds_alternative<ClipUnit::KlingPair>(unit.kind) ||
           std::holds_alternative<ClipUnit::KlingBRoll>(unit.kind);
}

// Books one clip's price in the ledger on the main thread, whichever thread the price is told
// on. The listing's id and name are those the queue had when the unit started.
std::function<void(double)> spendBooking(QPointer<SpendLedger> ledger, QUuid projectID,
                                         std::optional<QString> listingName, std::shared_ptr<Clock> clock,
                                         bool isEstimate)
{
    // Both lambdas copy what they need, so the booking no longer depends on the queue. The ledger
    // is a QPointer checked only inside the posted call, where it may have gone since the price
    // was told.
    return [=](double amountUSD) {
        Tasks::postTo(nullptr, [=] {
            // Written as a negated comparison so that NaN is dropped along with zero and negative
            // amounts.
            if (!ledger || !(amountUSD > 0))
                return;
            SpendEntry entry;
            entry.id = QUuid::createUuid();
            entry.projectID = projectID;
            entry.provider = SpendProvider::fal;
            entry.detail = ClipRenderQueue::spendDetail;
            entry.amountUSD = amountUSD;
            entry.date = clock->now();
            entry.isEstimate = isEstimate;
            entry.listingName = listingName;
            if (ledger->append(entry))
                ledger->save();
        });
    };
}

}  // namespace

// How one run ended, as the worker saw it.
struct ClipRenderQueue::Outcome {
    enum class Kind { ready, noGenerator, cancelled, outOfCredits, failed };
    Kind kind = Kind::failed;
    QString error;
};

// What views of the queue show; a change of it is told once.
struct ClipRenderQueue::Observed {
    QHash<QString, Status> status;
    std::optional<QString> lastError;
    QHash<QString, QDateTime> renderStart;
    Pause pause = Pause::none;
    bool operator==(const Observed&) const = default;
};

QString ClipRenderQueue::missingKeyText()
{
    return QStringLiteral("Add your ") + APIErrorHelp::displayName(AIService::fal)
        + QStringLiteral(" key in Settings (Ctrl+,).");
}

ClipRenderQueue::ClipRenderQueue(QObject* parent) : ClipRenderQueue(Environment{}, parent) {}

ClipRenderQueue::ClipRenderQueue(Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment))
{
    // Both are filled in once here, so the rest of the class can dereference them without a null
    // check.
    if (!m_environment.clock)
        m_environment.clock = Clock::system();
    if (!m_environment.registry)
        m_environment.registry = &ClipGenerationRegistry::shared();
}

ClipRenderQueue::~ClipRenderQueue()
{
    // All runs are told to stop before any member is destroyed. m_workers then goes first, being
    // declared last, and waits for runs that already have their stop request.
    for (TaskHandle& handle : m_runs)
        handle.cancel();
}

ClipRenderQueue::Status ClipRenderQueue::status(const QString& key) const
{
    return m_status.value(key, Status::pending);
}

std::optional<QDateTime> ClipRenderQueue::startDate(const QString& key) const
{
    if (const auto found = m_renderStart.constFind(key); found != m_renderStart.cend())
        return *found;
    return std::nullopt;
}

int ClipRenderQueue::inFlightCount() const
{
    int count = 0;
    for (const Status status : m_status)
        if (status == Status::queued || status == Status::rendering)
            ++count;
    return count;
}

void ClipRenderQueue::setLedger(SpendLedger* ledger)
{
    m_ledger = ledger;
}

SpendLedger* ClipRenderQueue::ledger() const
{
    return m_ledger;
}

void ClipRenderQueue::setGeneratorOverride(std::shared_ptr<const VideoGenerator> generator)
{
    m_generatorOverride = std::move(generator);
}

// A new piece of state that views show must be added to Observed and to this list, or a change of
// it alone emits nothing.
ClipRenderQueue::Observed ClipRenderQueue::observed() const
{
    return Observed{m_status, m_lastError, m_renderStart, m_pause};
}

void ClipRenderQueue::notifyIfChanged(const Observed& before)
{
    // Whole snapshots are compared, so a call without net effect stays silent, such as enqueueing
    // a key that is already queued.
    if (!(observed() == before))
        emit changed();
}

QString ClipRenderQueue::cacheDirectory() const
{
    return m_environment.cacheDirectory.isEmpty() ? AppPaths::renderCache() : m_environment.cacheDirectory;
}

void ClipRenderQueue::refreshCached(const QList<ClipUnit>& units)
{
    const Observed before = observed();
    const auto cache = ClipCache::open(cacheDirectory());
    for (const ClipUnit& unit : units) {
        const Status current = status(unit.cacheKey);
        // A failed key keeps its failure until it is enqueued again; a cache lookup alone does not
        // clear it. A ready key is looked up anew and falls back to pending if its clip has gone.
        if (current == Status::queued || current == Status::rendering || current == Status::failed)
            continue;
        // A cache that cannot be opened counts as holding nothing, so the keys looked up here read
        // as pending.
        const bool cached = cache && cache->cachedClipPath(unit.cacheKey).has_value();
        m_status.insert(unit.cacheKey, cached ? Status::ready : Status::pending);
    }
    notifyIfChanged(before);
}

std::optional<ClipUnit> ClipRenderQueue::replacement(const ClipUnit& stale, const QList<ClipUnit>& current) const
{
    for (const ClipUnit& unit : current) {
        if (!isPaid(unit))
            continue;
        // The cache key cannot link the two, since its change is what made the unit stale. The
        // photo's id does, or the thumbnail path when the stale unit has no photo id; the first
        // paid match wins.
        if (stale.photoID ? unit.photoID == stale.photoID : unit.thumbnailPath == stale.thumbnailPath)
            return unit;
    }
    return std::nullopt;
}

void ClipRenderQueue::reconcile(const QList<ClipUnit>& current)
{
    QSet<QString> keys;
    for (const ClipUnit& unit : current)
        keys.insert(unit.cacheKey);
    // Stale units are gathered into separate lists first, because the loops below remove from
    // m_pending and enqueue() may append to it.
    QList<ClipUnit> staleWaiting;
    for (const ClipUnit& unit : std::as_const(m_pending))
        if (!keys.contains(unit.cacheKey))
            staleWaiting.append(unit);
    QList<ClipUnit> staleRunning;
    for (const ClipUnit& unit : std::as_const(m_inFlight))
        if (!keys.contains(unit.cacheKey))
            staleRunning.append(unit);
    if (staleWaiting.isEmpty() && staleRunning.isEmpty())
        return;

    const Observed before = observed();
    QList<ClipUnit> replacements;
    for (const ClipUnit& stale : std::as_const(staleWaiting)) {
        m_pending.removeIf([&](const ClipUnit& unit) { return unit.cacheKey == stale.cacheKey; });
        // The force flag goes with the old key, and the replacement is enqueued unforced, so a
        // cached clip for it is enough.
        m_forceKeys.remove(stale.cacheKey);
        m_status.remove(stale.cacheKey);
        if (auto found = replacement(stale, current))
            replacements.append(*found);
    }
    // A running render goes on; its old key ends ready or failed as usual.
    for (const ClipUnit& stale : std::as_const(staleRunning))
        if (auto found = replacement(stale, current))
            replacements.append(*found);
    for (const ClipUnit& unit : std::as_const(replacements)) {
        // A replacement may already be under way, or two stale units may lead to the same one; the
        // second then finds it queued and is passed over.
        const Status current = status(unit.cacheKey);
        if (current != Status::queued && current != Status::rendering)
            enqueue(unit, false);
    }
    notifyIfChanged(before);
}

void ClipRenderQueue::enqueue(const ClipUnit& unit, bool force)
{
    const Observed before = observed();
    const QString& key = unit.cacheKey;
    // The flag is kept by key rather than in the waiting unit, so forcing a unit that already
    // waits upgrades it in place without a second entry.
    if (force)
        m_forceKeys.insert(key);
    else if (status(key) == Status::ready)
        return;
    const bool waiting = std::ranges::any_of(m_pending, [&](const ClipUnit& other) { return other.cacheKey == key; });
    if (!waiting && status(key) != Status::rendering) {
        m_pending.append(unit);
        m_status.insert(key, Status::queued);
    }
    // While paused the unit only joins the backlog; resumeAfterTopUp() starts the workers for it.
    if (m_pause == Pause::none)
        startDrainIfNeeded();
    notifyIfChanged(before);
}

void ClipRenderQueue::resumeAfterTopUp()
{
    if (m_pause == Pause::none)
        return;
    const Observed before = observed();
    m_pause = Pause::none;
    m_lastError.reset();
    // The budget is not looked at here. If the month's total still reaches it, the next priced
    // unit pauses the queue again in dequeue().
    startDrainIfNeeded();
    notifyIfChanged(before);
}

void ClipRenderQueue::cancelAll()
{
    const Observed before = observed();
    m_pending.clear();
    m_inFlight.clear();
    m_inFlightCost.clear();
    m_forceKeys.clear();
    m_renderStart.clear();
    // Each run stops waiting at once; whether its generation stops too is the registry's call.
    for (TaskHandle& handle : m_runs)
        handle.cancel();
    // Raising the number disowns everything the old drain left behind: worker starts still posted
    // to the event loop do nothing, and late results return early in finishRun(). The handles stay
    // in m_runs until those results arrive, so runCount() still includes them.
    ++m_drainGeneration;
    m_draining = false;
    m_activeWorkers = 0;
    m_pause = Pause::none;
    for (auto it = m_status.begin(); it != m_status.end(); ++it)
        if (*it == Status::queued || *it == Status::rendering)
            *it = Status::pending;
    notifyIfChanged(before);
}

void ClipRenderQueue::startDrainIfNeeded()
{
    if (m_pending.isEmpty())
        return;
    if (m_draining) {
        // Workers that found nothing have ended; without new ones a clip asked for while another
        // renders would wait for that one to finish, though six may render at once.
        startWorkers(std::min<int>(maxInFlight - m_activeWorkers, int(m_pending.size())));
        return;
    }
    m_draining = true;
    ++m_drainGeneration;
    m_activeWorkers = 0;
    // A new drain books all six slots whatever the backlog. With one unit waiting, the first
    // worker takes it and the other five end at once, bringing m_activeWorkers from 6 to 1.
    startWorkers(maxInFlight);
}

void ClipRenderQueue::startWorkers(int count)
{
    // Zero is usual here: a second enqueue in the same turn finds all six slots booked by the
    // first.
    if (count <= 0)
        return;
    // Counted now rather than when the posted call runs, so that further calls in the same turn
    // see these slots as taken.
    m_activeWorkers += count;
    const quint64 drain = m_drainGeneration;
    // The workers start once the current call has returned, so a batch of enqueues is queued
    // whole before the first unit is taken.
    QMetaObject::invokeMethod(
        this,
        [this, drain, count] {
            const Observed before = observed();
            // Checked again for each worker, because the call may run after cancelAll(), and
            // because a worker that finds nothing may end the drain or open a new one with its own
            // number.
            for (int worker = 0; worker < count && m_draining && drain == m_drainGeneration; ++worker)
                continueWorker();
            notifyIfChanged(before);
        },
        Qt::QueuedConnection);
}

// The slot stays counted while its unit renders: run() returns at once and finishRun() calls back
// here. Only a slot that gets no unit is given up, and the last one to go ends the drain.
void ClipRenderQueue::continueWorker()
{
    if (auto next = dequeue()) {
        run(next->first, next->second);
        return;
    }
    if (--m_activeWorkers <= 0)
        endDrain();
}

void ClipRenderQueue::endDrain()
{
    m_draining = false;
    m_activeWorkers = 0;
    // Work that came while the last workers were stopping found the drain still running.
    if (!m_pending.isEmpty() && m_pause == Pause::none)
        startDrainIfNeeded();
}

// Returning none makes the calling worker end, so a pause empties the drain step by step while
// units already rendering finish normally.
std::optional<std::pair<ClipUnit, bool>> ClipRenderQueue::dequeue()
{
    if (m_pause != Pause::none || m_pending.isEmpty())
        return std::nullopt;
    const QString key = m_pending.first().cacheKey;
    const bool force = m_forceKeys.contains(key);
    const double cost = pricedCost(m_pending.first(), force);
    // Units priced at zero go ahead even with the budget used up, but once the queue is paused
    // they wait like the rest.
    if (cost > 0 && budgetReached()) {
        // Paused as for credits: the unit stays first in line and nothing is failed.
        m_pause = Pause::budget;
        m_lastError = budgetText;
        return std::nullopt;
    }
    ClipUnit unit = m_pending.takeFirst();
    // The flag is used up by this take and travels on as the returned bool, so a later plain
    // enqueue of the key does not inherit it.
    m_forceKeys.remove(key);
    m_status.insert(key, Status::rendering);
    m_renderStart.insert(key, m_environment.clock->now());
    m_inFlight.insert(key, unit);
    // Kept until the run reports back, so that budgetReached() counts this clip while the next
    // units are considered.
    m_inFlightCost.insert(key, cost);
    return std::pair{std::move(unit), force};
}

double ClipRenderQueue::pricedCost(const ClipUnit& unit, bool force) const
{
    if (!isPaid(unit))
        return 0;
    if (!force) {
        const auto cache = ClipCache::open(cacheDirectory());
        // A cache that cannot be opened gives no free pass: the unit is priced as if it had to be
        // generated.
        if (cache && cache->cachedClipPath(unit.cacheKey))
            return 0;
    }
    return ClipMetering::price(ClipMetering::billedSeconds(unit));
}

bool ClipRenderQueue::budgetReached() const
{
    if (!m_ledger || !m_ledger->monthlyBudget())
        return false;
    double committed = m_ledger->monthTotal(m_environment.clock->now());
    for (const double cost : m_inFlightCost)
        committed += cost;
    return committed >= *m_ledger->monthlyBudget();
}

void ClipRenderQueue::run(const ClipUnit& unit, bool force)
{
    const bool paid = isPaid(unit);
    std::function<void(double)> meter;
    std::function<void(double)> abandoned;
    // Without both a ledger and a project id the two meters stay empty and nothing is booked. They
    // differ only in the estimate flag, which is set for abandoned clips.
    if (m_ledger && m_projectID) {
        meter = spendBooking(m_ledger, *m_projectID, m_listingName, m_environment.clock, false);
        abandoned = spendBooking(m_ledger, *m_projectID, m_listingName, m_environment.clock, true);
    }
    // Run numbers keep rising across drains, so the handles of cancelled runs and those of newer
    // ones can share m_runs.
    const quint64 runID = ++m_nextRunID;
    const quint64 drain = m_drainGeneration;
    // Everything the worker needs is copied into the closure and no queue member is read off the
    // main thread. A setter called later therefore affects only units started after it.
    auto work = [unit, force, paid, meter, abandoned, generatorOverride = m_generatorOverride, scopes = m_scopes,
                 directory = cacheDirectory(), registry = m_environment.registry](std::stop_token stop) -> Outcome {
        std::shared_ptr<const VideoGenerator> generator;
        if (paid) {
            // Asked anew for every unit, so a key saved meanwhile takes effect.
            generator = generatorOverride ? std::shared_ptr<const VideoGenerator>(generatorOverride->clone())
                                          : std::shared_ptr<const VideoGenerator>(KlingBackend::liveGenerator());
            if (!generator)
                return Outcome{Outcome::Kind::noGenerator, {}};
        } else {
            // Local units never reach a generator; their call fails with its own reason.
            generator = std::make_shared<StubVideoGenerator>(QStringLiteral("local"), QStringLiteral("none"));
        }
        const AbandonMeteringGenerator metered(generator, abandoned);
        // Held in a named local so that it lasts through the generate call below.
        const auto session = AccessSession::make(scopes);
        const auto cache = ClipCache::open(directory);
        if (!cache)
            return Outcome{Outcome::Kind::failed, cache.error().description()};
        const auto clip = ClipProvision::generate(unit, metered, *cache, force, meter, stop, *registry);
        if (clip)
            return Outcome{Outcome::Kind::ready, {}};
        // Cancellation and lack of credits are kept apart because finishRun() does not treat them
        // as failures: one puts the key back to pending, the other pauses the queue.
        switch (clip.error().kind) {
        case RenderPipelineError::Kind::cancelled:
            return Outcome{Outcome::Kind::cancelled, {}};
        case RenderPipelineError::Kind::outOfCredits:
            return Outcome{Outcome::Kind::outOfCredits, clip.error().description()};
        default:
            return Outcome{Outcome::Kind::failed, clip.error().description()};
        }
    };
    m_runs.insert(runID, m_workers.run(std::move(work), this, [this, runID, drain, unit](const Outcome& outcome) {
        finishRun(runID, drain, unit, outcome);
    }));
}

void ClipRenderQueue::finishRun(quint64 runID, quint64 drain, const ClipUnit& unit, const Outcome& outcome)
{
    // Done before the drain check, so that runs of a cancelled drain also leave m_runs.
    m_runs.remove(runID);
    // A run of a drain that cancelAll() ended finds its key reset, and maybe taken again by a
    // newer drain, whose state it must not touch.
    if (drain != m_drainGeneration)
        return;
    const Observed before = observed();
    const QString& key = unit.cacheKey;
    switch (outcome.kind) {
    case Outcome::Kind::ready:
        m_status.insert(key, Status::ready);
        break;
    case Outcome::Kind::noGenerator:
        m_status.insert(key, Status::failed);
        m_lastError = missingKeyText();
        break;
    case Outcome::Kind::cancelled:
        // Not a result of cancelAll(), whose runs were turned away above by their drain number.
        if (status(key) == Status::rendering)
            m_status.insert(key, Status::pending);
        break;
    case Outcome::Kind::outOfCredits:
        pauseForCredits(unit);
        break;
    case Outcome::Kind::failed:
        m_status.insert(key, Status::failed);
        m_lastError = outcome.error;
        break;
    }
    // The finished clip must leave the in-flight records before continueWorker(), or its price
    // would still count in the budget check for the next unit.
    m_inFlight.remove(key);
    m_inFlightCost.remove(key);
    m_renderStart.remove(key);
    continueWorker();
    notifyIfChanged(before);
}

// Puts the unit back at the head of the line, as queued rather than failed. Several running units
// may end this way in turn: if A and then B report it, the line reads B, A and then the rest. The
// slot that called ends right after, since dequeue() gives nothing while paused.
void ClipRenderQueue::pauseForCredits(const ClipUnit& unit)
{
    const bool waiting =
        std::ranges::any_of(m_pending, [&](const ClipUnit& other) { return other.cacheKey == unit.cacheKey; });
    if (!waiting)
        m_pending.prepend(unit);
    m_status.insert(unit.cacheKey, Status::queued);
    m_pause = Pause::outOfCredits;
    m_lastError = VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits).description();
}
