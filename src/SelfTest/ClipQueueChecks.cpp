/*
 * Two queues run one after the other over one shared generator that refuses every call. The first
 * is driven only by direct calls, so its statuses can be read right after each step. The second is
 * left to run on the event loop until it pauses, then its clips are placed in the cache and it is
 * resumed. Each step depends on the state the step before it left in the queue, so the first check
 * that does not hold ends the run with 1.
 */
#include "SelfTest/ClipQueueChecks.h"

#include "Models/Listing/BRollMove.h"
#include "Platform/Files/AtomicFile.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/ClipPlanning/ClipKeys.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Services/VideoGenerator/VideoGenerator.h"
#include "Support/AppPaths.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <functional>
#include <memory>

namespace SelfTest {

namespace {

// Every paid call is refused for want of credits, so no queue of the test can ever reach the
// live provider, whose client it never builds.
class DryTankGenerator final : public VideoGenerator {
public:
    // The stub holds no state, so a fresh object is as good as a copy.
    std::unique_ptr<VideoGenerator> clone() const override { return std::make_unique<DryTankGenerator>(); }
    QString providerID() const override { return QStringLiteral("stub-dry"); }
    QString modelVersion() const override { return QStringLiteral("t"); }
    std::expected<QByteArray, VideoGeneratorError> generate(const ClipRequest&, std::stop_token) const override
    {
        return std::unexpected(VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits));
    }
};

// The key doubles as label and cache key, which lets a check name a unit by a short word such as
// "k4". The seconds go in twice, as time on screen and as clip length, so the two agree for every
// unit built here.
ClipUnit bRollUnit(const QString& key, const QString& path, int seconds)
{
    ClipUnit unit;
    unit.label = key;
    unit.thumbnailPath = path;
    unit.cacheKey = key;
    unit.onScreenSeconds = seconds;
    unit.format = RenderFormat::horizontal16x9;
    unit.kind = ClipUnit::KlingBRoll{path, BRollMove::pushIn, seconds, false, 0.5};
    return unit;
}

// Turns the event loop in sleeps of 50 ms until the condition holds or the sleeps run out; the
// check that follows tells which.
void waitFor(const std::function<bool()>& done, int maxWaits)
{
    // A condition that already holds returns at once, without giving the event loop a turn.
    if (done())
        return;
    QEventLoop loop;
    QTimer tick;
    int waits = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // The condition is tested before the count goes up, so a change seen on the last tick
        // still ends the wait normally. With 200 waits the limit is about 200 × 50 ms = 10 s. A
        // limit of zero or less still allows one tick. The lambda reads its locals by reference,
        // which holds because exec() blocks until quit().
        if (done() || ++waits >= maxWaits)
            loop.quit();
    });
    tick.start(50);
    loop.exec();
}

bool bothAre(const ClipRenderQueue& queue, const QString& a, const QString& b, ClipRenderQueue::Status status)
{
    return queue.status(a) == status && queue.status(b) == status;
}

// Follows one shot through three rebuilds of the cut. k4 and k3 share the still /shot-a.jpg and
// differ in length and key, which is how an edited shot looks to the queue; kOther is a second
// shot that stays the same throughout.
int checkReconcile(const std::shared_ptr<const VideoGenerator>& dryTank)
{
    // The checks read exactly what enqueue and reconcile set: the drain they post never gets a
    // turn of the event loop before cancelAll() withdraws it.
    ClipRenderQueue queue;
    queue.setGeneratorOverride(dryTank);
    const ClipUnit k4 = bRollUnit(QStringLiteral("k4"), QStringLiteral("/shot-a.jpg"), 4);
    const ClipUnit other = bRollUnit(QStringLiteral("kOther"), QStringLiteral("/shot-b.jpg"), 4);
    const ClipUnit k3 = bRollUnit(QStringLiteral("k3"), QStringLiteral("/shot-a.jpg"), 3);
    using Status = ClipRenderQueue::Status;
    queue.enqueue(k4);
    queue.enqueue(other);
    if (!check(queue.status(k4.cacheKey) == Status::queued, QStringLiteral("reconcile: edited unit starts queued")))
        return 1;
    // k4 is absent from the new list, but k3 comes from the same still, so k3 takes over the place
    // in the queue without being enqueued itself.
    queue.reconcile({k3, other});
    // A unit with no entry also reads as pending, so the status alone would not show that the
    // entry is gone; statuses() has to lack the key as well.
    if (!check(queue.status(k4.cacheKey) == Status::pending &&
                   !queue.statuses().contains(k4.cacheKey),
               QStringLiteral("reconcile: superseded backlog entry dropped")))
        return 1;
    if (!check(queue.status(k3.cacheKey) == Status::queued,
               QStringLiteral("reconcile: replacement inherits the queued intent")))
        return 1;
    if (!check(queue.status(other.cacheKey) == Status::queued, QStringLiteral("reconcile: untouched unit stays queued")))
        return 1;
    queue.reconcile({k3, other});
    if (!check(queue.status(k3.cacheKey) == Status::queued && queue.status(other.cacheKey) == Status::queued,
               QStringLiteral("reconcile: idempotent on a second rebuild")))
        return 1;
    // This time no unit of /shot-a.jpg is in the list, so nothing inherits the intent and k3 falls
    // back to pending.
    queue.reconcile({other});
    if (!check(queue.status(k3.cacheKey) == Status::pending,
               QStringLiteral("reconcile: excluded shot's queued work is dropped")))
        return 1;
    queue.cancelAll();
    return 0;
}

// The clip the queue's render looks up for the unit, seeded as the file the provider would have
// made; answers its key, or the error that stopped it.
std::expected<QString, QString> seedCachedClip(const ClipUnit& unit, const ClipCache& cache,
                                               const VideoGenerator& generator)
{
    // get_if answers null for a unit of another kind, which has no still to derive a key from.
    const auto* bRoll = std::get_if<ClipUnit::KlingBRoll>(&unit.kind);
    if (!bRoll)
        return std::unexpected(QStringLiteral("unit %1 is no b-roll clip").arg(unit.cacheKey));
    QFile still(bRoll->path);
    if (!still.open(QIODevice::ReadOnly))
        return std::unexpected(QStringLiteral("could not read %1: %2").arg(bRoll->path, still.errorString()));
    // The arguments have to match what the queue's render passes for the same unit. If one
    // differed, the lookup would miss the seeded file, and the resumed queue would ask the dry
    // generator again.
    const QString key = ClipKeys::klingClipKey(still.readAll(), false, BRollMoves::prompt(bRoll->move),
                                               bRoll->portrait, {bRoll->centerX}, bRoll->duration, generator);
    // The bytes are no playable video; the checks only ask that the unit becomes ready.
    if (auto written = AtomicFile::write(cache.clipPath(key), QByteArrayLiteral("stub-clip")); !written)
        return std::unexpected(written.error().description());
    return key;
}

int checkCreditPause(const ClipQueueRun& run, const std::shared_ptr<const VideoGenerator>& dryTank)
{
    using Status = ClipRenderQueue::Status;
    ClipRenderQueue queue;
    queue.setGeneratorOverride(dryTank);
    // value() answers an empty path when the run has too few stills, so a short list does not stop
    // the program here; seeding then fails with "could not read".
    const ClipUnit dryA = bRollUnit(QStringLiteral("dryA"), run.stills.value(0), 2);
    const ClipUnit dryB = bRollUnit(QStringLiteral("dryB"), run.stills.value(1), 2);
    queue.enqueue(dryA);
    queue.enqueue(dryB);

    waitFor([&] { return queue.outOfCredits(); }, run.maxWaits);
    if (!check(queue.outOfCredits(), QStringLiteral("dry tank trips the credits breaker")))
        return 1;
    // The breaker can trip while the drain is still winding down, so the end of the drain gets a
    // wait of its own.
    waitFor([&] { return !queue.isDraining(); }, run.maxWaits);
    if (!check(!queue.isDraining(), QStringLiteral("paused queue stops draining (no fail-everything march)")))
        return 1;
    if (!check(bothAre(queue, dryA.cacheKey, dryB.cacheKey, Status::queued),
               QString::fromUtf8("backlog kept .queued — no unit marked failed by the dry tank")))
        return 1;

    // The seeding has to wait until the pause has been seen: clips already in the cache would be
    // found by the render, and the generator that trips the breaker might never be asked.
    const auto cache = ClipCache::open(AppPaths::renderCache());
    if (!cache)
        return fail(cache.error().description());
    QStringList seeded;
    for (const ClipUnit& unit : {dryA, dryB}) {
        const auto key = seedCachedClip(unit, *cache, *dryTank);
        if (!key)
            return fail(key.error());
        // These are the keys derived from the still's bytes, under which the files lie in the
        // cache, not the units' own keys "dryA" and "dryB". The removal at the end needs the
        // former.
        seeded.append(*key);
    }
    // The generator is as dry as before, so the backlog can finish only from the seeded files.
    queue.resumeAfterTopUp();
    waitFor([&] { return bothAre(queue, dryA.cacheKey, dryB.cacheKey, Status::ready); }, run.maxWaits);
    if (!check(bothAre(queue, dryA.cacheKey, dryB.cacheKey, Status::ready),
               QStringLiteral("resumeAfterTopUp() finishes the kept backlog")))
        return 1;
    if (!check(!queue.outOfCredits(), QStringLiteral("breaker cleared after resume")))
        return 1;
    if (!check(!queue.lastError().has_value(), QStringLiteral("resume clears the dry-tank error")))
        return 1;
    for (const QString& key : std::as_const(seeded))
        (void)cache->removeClip(key);
    return 0;
}

}  // namespace

// The paused queue is tried only after the reconcile checks pass; otherwise their status is
// returned unchanged.
int runClipQueueChecks(const ClipQueueRun& run)
{
    const auto dryTank = std::make_shared<const DryTankGenerator>();
    if (const int status = checkReconcile(dryTank))
        return status;
    return checkCreditPause(run, dryTank);
}

}  // namespace SelfTest
