/*
 * Drives the clip render queue through its whole life: enqueue, rendering, caching, booking in the
 * spend ledger, pausing, cancelling and reconciling. A fake generator with a gate holds
 * generations open, so a test can look at the queue while work is under way. Results come back as
 * queued calls on the main thread, so nothing moves on until a test pumps events with settle or
 * drainEvents. Units are told apart by cache key, and status, start date and cache file all hang
 * on that key. The last test swaps the fake generator for the live client talking to a loopback
 * server.
 */
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"

#include "Models/Listing/BRollMove.h"
#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"
#include "Services/Composition/ClipPlanning/ClipKeys.h"
#include "Services/Composition/ClipPlanning/ClipMetering.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeVideoGenerator.h"
#include "support/FakeVideoQueue.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using Status = ClipRenderQueue::Status;

namespace {

// Runs the main thread's queued calls until `done` holds; false when it never does.
template <class Predicate>
bool settle(Predicate done)
{
    // Ten real seconds are the limit for a condition that never comes true. The 10 in
    // processEvents is only an upper bound for one pass, which returns earlier when no event is
    // pending.
    QDeadlineTimer deadline(10'000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition met in the very last pass still counts.
    return done();
}

// Lets the queued calls already posted run.
void drainEvents()
{
    // One call may post another, so a single pass would not be enough. Tests use this before
    // checking that something did not happen, where there is no condition to wait for.
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
}

class ClipRenderQueueTest : public ::testing::Test {
protected:
    ClipRenderQueueTest()
    {
        root.defaults().setString(QString::fromLatin1(KlingQualities::settingsKey), QStringLiteral("pro"));
        queue.setLedger(&ledger);
        queue.setProjectID(listing);
        queue.setListingName(QStringLiteral("12 Elm Street"));
        queue.setGeneratorOverride(generator);
    }
    // The gate opens first so that no generation stays blocked behind it while the queue shuts
    // down. This body runs before any member is destroyed, so queue, generator and ledger are all
    // still there.
    ~ClipRenderQueueTest() override
    {
        generator->openGate();
        queue.cancelAll();
    }

    // A b-roll unit of a still no other test shares, keyed as the clip's provision keys it.
    ClipUnit unit(const QString& name, int seconds = 5, std::optional<QUuid> photoID = QUuid::createUuid())
    {
        // The random colour changes the file's bytes, and the key is made from those bytes, so
        // units made with the same settings still get different keys. The default photo id is
        // likewise created anew on each call.
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(QRandomGenerator::global()->generate()));
        const QString path = root.filePath(name + QStringLiteral(".jpg"));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a unit.
        EXPECT_TRUE(image.save(path, "JPG", 95));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString prompt = BRollMoves::prompt(BRollMove::pushIn);
        ClipUnit made;
        made.label = name;
        made.thumbnailPath = path;
        // Prompt, seconds and the 0.5 in the key must match what the kind below says; change them
        // together, or the key no longer describes the clip.
        made.cacheKey = ClipKeys::klingClipKey(file.readAll(), false, prompt, false, {0.5}, seconds, *generator);
        made.onScreenSeconds = seconds;
        made.kind = ClipUnit::KlingBRoll{path, BRollMove::pushIn, seconds, false, 0.5};
        made.photoID = photoID;
        return made;
    }

    // Holds only when all units have the status at the same moment. An empty list is true at once.
    bool settled(const QList<ClipUnit>& units, Status status)
    {
        return settle([&] {
            return std::ranges::all_of(units, [&](const ClipUnit& u) { return queue.status(u.cacheKey) == status; });
        });
    }
    // Counts the keys the queue has an entry for. A key it has never seen also reads as pending
    // through status(), but is not counted here.
    int count(Status status) const
    {
        return int(std::ranges::count(queue.statuses().values(), status));
    }
    // Looks at the disk, not at the queue, so it can be true while the key's status is still
    // pending.
    bool cached(const ClipUnit& u) const { return QFile::exists(cacheDir + QLatin1Char('/') + u.cacheKey + ".mp4"); }

    // The order of these members matters: cacheDir and ledger are built from root, and registry
    // and ledger take the clock. The queue holds plain pointers to registry and ledger, so it is
    // declared last and destroyed first.
    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    ClipGenerationRegistry registry{clock};
    QString cacheDir = root.filePath(QStringLiteral("RenderCache"));
    std::shared_ptr<FakeVideoGenerator> generator = std::make_shared<FakeVideoGenerator>();
    SpendLedger ledger{root.defaults(), QString(), clock};
    QUuid listing = QUuid::createUuid();
    ClipRenderQueue queue{ClipRenderQueue::Environment{clock, &registry, cacheDir}};
};

}  // namespace

TEST_F(ClipRenderQueueTest, unitsAreQueuedThenRenderedIntoTheCacheAndEachNewClipIsBookedOnce)
{
    const ClipUnit a = unit("a");
    const ClipUnit b = unit("b");
    EXPECT_EQ(queue.status(a.cacheKey), Status::pending);
    EXPECT_EQ(queue.startDate(a.cacheKey), std::nullopt);

    generator->closeGate();
    int changes = 0;
    QObject::connect(&queue, &ClipRenderQueue::changed, [&] { ++changes; });
    queue.enqueue(a);
    queue.enqueue(b);
    // Checked before any event has run: enqueue itself sets the status and emits changed, once per
    // unit. Rendering starts only once events are processed.
    EXPECT_EQ(queue.status(a.cacheKey), Status::queued);
    EXPECT_EQ(queue.status(b.cacheKey), Status::queued);
    EXPECT_EQ(queue.inFlightCount(), 2);
    EXPECT_EQ(changes, 2);

    ASSERT_TRUE(settled({a, b}, Status::rendering));
    // Nobody has advanced the fake clock, so the start date can be compared exactly.
    EXPECT_EQ(queue.startDate(a.cacheKey), clock->now());
    EXPECT_EQ(queue.inFlightCount(), 2);

    generator->openGate();
    ASSERT_TRUE(settled({a, b}, Status::ready));
    EXPECT_TRUE(cached(a) && cached(b));
    EXPECT_EQ(queue.inFlightCount(), 0);
    EXPECT_EQ(queue.startDate(a.cacheKey), std::nullopt);
    EXPECT_FALSE(queue.isDraining());

    // The booking is waited for separately, so the test does not depend on whether it comes before
    // or after the ready status.
    ASSERT_TRUE(settle([&] { return ledger.entries().size() == 2; }));
    for (const SpendEntry& entry : ledger.entries()) {
        EXPECT_EQ(entry.projectID, listing);
        EXPECT_EQ(entry.provider, SpendProvider::fal);
        EXPECT_EQ(entry.detail, "AI Cinematic (Kling)");
        EXPECT_DOUBLE_EQ(entry.amountUSD, ClipMetering::price(5));
        EXPECT_GT(entry.amountUSD, 0);
        EXPECT_EQ(entry.date, clock->now());
        EXPECT_FALSE(entry.isEstimate);
        EXPECT_EQ(entry.listingName, QStringLiteral("12 Elm Street"));
    }

    // A ready unit asks nothing again; forced, it is made anew and booked again.
    queue.enqueue(a);
    EXPECT_EQ(queue.status(a.cacheKey), Status::ready);
    EXPECT_FALSE(queue.isDraining());
    queue.enqueue(a, true);
    // Forcing takes the key out of ready at once. Without that, the wait below would be satisfied
    // by the old render.
    EXPECT_EQ(queue.status(a.cacheKey), Status::queued);
    ASSERT_TRUE(settled({a}, Status::ready));
    // Two first renders and the forced one. The plain enqueue of a ready key made no call.
    EXPECT_EQ(generator->calls(), 3);
    ASSERT_TRUE(settle([&] { return ledger.entries().size() == 3; }));
}

TEST_F(ClipRenderQueueTest, aFreeClipBooksNothingAndAMissingLedgerOrListingBooksNothing)
{
    // Zero seconds makes the clip free. It is still generated and becomes ready; only the booking
    // is left out.
    const ClipUnit free = unit("free", 0);
    queue.enqueue(free);
    ASSERT_TRUE(settled({free}, Status::ready));

    // Without a listing there is nothing to book the spend against, so the paid clip renders but
    // leaves no entry.
    queue.setProjectID(std::nullopt);
    const ClipUnit paid = unit("paid");
    queue.enqueue(paid);
    ASSERT_TRUE(settled({paid}, Status::ready));
    drainEvents();
    EXPECT_TRUE(ledger.entries().isEmpty());
    EXPECT_EQ(generator->calls(), 2);
}

TEST_F(ClipRenderQueueTest, neverMoreThanSixClipsAreGeneratedAtOnce)
{
    generator->closeGate();
    QList<ClipUnit> units;
    for (int i = 0; i < 10; ++i)
        units.append(unit(QStringLiteral("u%1").arg(i)));
    for (const ClipUnit& u : units)
        queue.enqueue(u);
    // In flight means queued plus rendering, so all ten count, although only six will start.
    EXPECT_EQ(queue.inFlightCount(), 10);

    ASSERT_TRUE(settle([&] { return generator->calls() >= 6; }));
    ASSERT_TRUE(settle([&] { return count(Status::rendering) == 6; }));
    // Gives a seventh generation the chance to show itself; the waits above would be met even if
    // more were on their way.
    drainEvents();
    EXPECT_EQ(generator->calls(), 6);
    EXPECT_EQ(count(Status::rendering), 6);
    EXPECT_EQ(count(Status::queued), 4);
    // First in, first out.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(queue.status(units[i].cacheKey), Status::rendering) << i;

    generator->openGate();
    ASSERT_TRUE(settled(units, Status::ready));
    EXPECT_EQ(generator->calls(), 10);
}

// Asked for one at a time, as the clip setup sheet asks, clips render side by side as a batch does.
TEST_F(ClipRenderQueueTest, clipsAskedForWhileOthersRenderStartAtOnceUpToSix)
{
    generator->closeGate();
    QList<ClipUnit> units;
    for (int i = 0; i < 7; ++i) {
        units.append(unit(QStringLiteral("one%1").arg(i)));
        queue.enqueue(units.last());
        // Waiting for each clip to render before asking for the next makes sure that it arrives
        // while others are under way. The seventh (i = 6) is not waited for, since all six places
        // are taken.
        if (i < 6) {
            ASSERT_TRUE(settled({units.last()}, Status::rendering)) << i;
        }
        drainEvents();
    }
    ASSERT_TRUE(settle([&] { return generator->calls() >= 6; }));
    drainEvents();
    EXPECT_EQ(generator->calls(), 6);
    EXPECT_EQ(count(Status::rendering), 6);
    EXPECT_EQ(queue.status(units.last().cacheKey), Status::queued);

    generator->openGate();
    ASSERT_TRUE(settled(units, Status::ready));
    EXPECT_EQ(generator->calls(), 7);
    EXPECT_FALSE(queue.isDraining());
}

TEST_F(ClipRenderQueueTest, enqueueingARenderingKeyAddsNothingButForceRemakesItAfterwards)
{
    generator->closeGate();
    const ClipUnit a = unit("a");
    queue.enqueue(a);
    ASSERT_TRUE(settled({a}, Status::rendering));
    // Neither the plain nor the forced request may disturb the render under way, so the status
    // stays rendering.
    queue.enqueue(a);
    queue.enqueue(a, true);
    EXPECT_EQ(queue.status(a.cacheKey), Status::rendering);
    generator->openGate();
    ASSERT_TRUE(settled({a}, Status::ready));
    drainEvents();
    // The forced key waited for its next render, which the status of the first does not start.
    EXPECT_EQ(generator->calls(), 1);
    queue.enqueue(a);
    EXPECT_EQ(queue.status(a.cacheKey), Status::ready);
}

TEST_F(ClipRenderQueueTest, rebuildingDropsWaitingWorkOfGoneUnitsAndQueuesTheirReplacements)
{
    const QUuid shot = QUuid::createUuid();
    // Shares its photo id with the unit named before but has another key, as a shot does after an
    // edit.
    const ClipUnit edited = unit("edited", 5, shot);
    const ClipUnit kept = unit("kept");
    const ClipUnit before = unit("before", 5, shot);
    // Paused, nothing is taken, so the list is what reconcile sees.
    generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits));
    // The queue learns of the empty account only by trying a clip, so this unit is spent on
    // causing the pause. It stays queued and is counted below.
    const ClipUnit probe = unit("probe");
    queue.enqueue(probe);
    ASSERT_TRUE(settle([&] { return queue.outOfCredits(); }));
    queue.enqueue(before);
    queue.enqueue(kept);

    // The waiting unit before is no longer listed, so its entry goes, and edited takes its place
    // through the shared photo id without ever being enqueued. With kept and probe, three are in
    // flight.
    queue.reconcile({edited, kept, probe});
    EXPECT_FALSE(queue.statuses().contains(before.cacheKey));
    EXPECT_EQ(queue.status(edited.cacheKey), Status::queued);
    EXPECT_EQ(queue.status(kept.cacheKey), Status::queued);
    EXPECT_EQ(queue.inFlightCount(), 3);

    const auto statuses = queue.statuses();
    // A second pass with the same list must change nothing, so callers may reconcile as often as
    // they rebuild.
    queue.reconcile({edited, kept, probe});
    EXPECT_EQ(queue.statuses(), statuses);

    // A shot gone from the list loses its waiting work and nothing replaces it.
    queue.reconcile({kept, probe});
    EXPECT_EQ(queue.status(edited.cacheKey), Status::pending);
    EXPECT_EQ(queue.inFlightCount(), 2);

    // Studio units never replace; a unit without a photo is matched by its still.
    ClipUnit noPhoto = unit("nophoto", 5, std::nullopt);
    queue.enqueue(noPhoto);
    // Shares the still of noPhoto and comes before remade in the list, so if studio units could
    // replace, this one would be queued instead of remade.
    ClipUnit studio = noPhoto;
    studio.cacheKey = QStringLiteral("studio-key");
    studio.kind = ClipUnit::Studio{noPhoto.thumbnailPath, false};
    ClipUnit remade = noPhoto;
    remade.cacheKey = QStringLiteral("remade-key");
    queue.reconcile({kept, probe, studio, remade});
    EXPECT_EQ(queue.status(studio.cacheKey), Status::pending);
    EXPECT_EQ(queue.status(remade.cacheKey), Status::queued);
}

TEST_F(ClipRenderQueueTest, anEmptyAccountPausesTheWholeQueueUntilTopUp)
{
    generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits));
    const ClipUnit a = unit("a");
    const ClipUnit b = unit("b");
    queue.enqueue(a);
    queue.enqueue(b);
    // Waits for the drain to end as well as for the flag, so that both refused units have had time
    // to settle back to queued.
    ASSERT_TRUE(settle([&] { return queue.outOfCredits() && !queue.isDraining(); }));
    EXPECT_EQ(queue.status(a.cacheKey), Status::queued);
    EXPECT_EQ(queue.status(b.cacheKey), Status::queued);
    EXPECT_EQ(count(Status::failed), 0);
    EXPECT_EQ(queue.lastError(), "Your fal (Kling) account is out of credits. Add credits at fal.ai/dashboard/billing, "
                                 "then resume.");

    // Paused, new work waits without a drain.
    const ClipUnit c = unit("c");
    queue.enqueue(c);
    EXPECT_FALSE(queue.isDraining());
    EXPECT_EQ(queue.status(c.cacheKey), Status::queued);

    EXPECT_TRUE(ledger.entries().isEmpty());
    // The old fake keeps failing, so a fresh one stands in for the topped-up account. Resuming
    // then renders all three waiting units, including the one added during the pause.
    queue.setGeneratorOverride(std::make_shared<FakeVideoGenerator>());
    queue.resumeAfterTopUp();
    ASSERT_TRUE(settled({a, b, c}, Status::ready));
    EXPECT_FALSE(queue.outOfCredits());
    EXPECT_EQ(queue.lastError(), std::nullopt);
    ASSERT_TRUE(settle([&] { return ledger.entries().size() == 3; }));
}

TEST_F(ClipRenderQueueTest, failuresStayWithTheirUnitAndResumingAnUnpausedQueueChangesNothing)
{
    generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::invalidAPIKey));
    const ClipUnit a = unit("a");
    queue.enqueue(a);
    ASSERT_TRUE(settled({a}, Status::failed));
    const QString text = queue.lastError().value_or(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("The AI video key was rejected"))) << text.toStdString();
    // A rejected key fails the unit but does not pause the queue, so there is nothing to resume:
    // the error stays and the failed unit is not tried again.
    queue.resumeAfterTopUp();
    EXPECT_EQ(queue.lastError(), text);
    EXPECT_FALSE(queue.isDraining());
}

TEST_F(ClipRenderQueueTest, localUnitsFailWithTheirOwnReasonAndCostNothing)
{
    const ClipUnit source = unit("source");
    ClipUnit studio = source;
    studio.cacheKey = QStringLiteral("studio");
    studio.kind = ClipUnit::Studio{source.thumbnailPath, false};
    // Keeps the cache key of source, so both units share one status. When source is enqueued
    // further down, its key starts as failed, and a plain enqueue is enough to try it again.
    ClipUnit reframe = source;
    reframe.kind = ClipUnit::Reframe{source.cacheKey, std::nullopt, 0.4, 0.6};

    struct Case {
        ClipUnit unit;
        const char* reason;
    };
    for (const Case& c : {Case{studio, "Zivado Veziva clips render locally, not via generate()."},
                          Case{reframe, "Reframe source clip not found — render the horizontal cut first."}}) {
        queue.enqueue(c.unit);
        ASSERT_TRUE(settled({c.unit}, Status::failed)) << c.reason;
        // Only the end is compared, because the stored error may carry other words before the
        // reason.
        EXPECT_TRUE(queue.lastError()->endsWith(QString::fromUtf8(c.reason))) << queue.lastError()->toStdString();
        EXPECT_NE(queue.lastError(), ClipRenderQueue::missingKeyText());
    }
    EXPECT_EQ(generator->calls(), 0);

    // A reframe unit whose horizontal clip exists is ready at no cost.
    queue.enqueue(source);
    ASSERT_TRUE(settled({source}, Status::ready));
    // Forced, because the shared key is already ready and a plain enqueue would do nothing. The
    // call count stays at one, so the reframe did not go to the generator.
    queue.enqueue(reframe, true);
    ASSERT_TRUE(settled({reframe}, Status::ready));
    EXPECT_TRUE(cached(source));
    EXPECT_EQ(generator->calls(), 1);
}

TEST_F(ClipRenderQueueTest, withoutAGeneratorAPaidUnitFailsWithTheMissingKeyText)
{
    // No keyring in tests, and the provider switched off besides: the live generator is none.
    root.defaults().setBool(QStringLiteral("provider.enabled.fal"), false);
    // Clears only the queue's override. The fixture keeps its own pointer, which unit() still
    // needs to compute a key and which shows below that the fake was never called.
    queue.setGeneratorOverride(nullptr);
    const ClipUnit a = unit("a");
    queue.enqueue(a);
    ASSERT_TRUE(settled({a}, Status::failed));
    EXPECT_EQ(queue.lastError(), "Add your fal (Kling) key in Settings (Ctrl+,).");
    EXPECT_EQ(generator->calls(), 0);
}

TEST_F(ClipRenderQueueTest, cancelAllWithdrawsWorkKeepsFinishedKeysAndEndsThePause)
{
    const ClipUnit done = unit("done");
    queue.enqueue(done);
    ASSERT_TRUE(settled({done}, Status::ready));
    generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::invalidAPIKey));
    const ClipUnit broken = unit("broken");
    queue.enqueue(broken);
    ASSERT_TRUE(settled({broken}, Status::failed));
    const auto error = queue.lastError();

    // The first fake fails whatever it is asked. Assigning the new one to the member also lets the
    // fixture's destructor open the right gate.
    generator = std::make_shared<FakeVideoGenerator>();
    generator->closeGate();
    queue.setGeneratorOverride(generator);
    QList<ClipUnit> running;
    // Eight units against a limit of six leave two waiting, so cancelAll has to withdraw both
    // running and queued work.
    for (int i = 0; i < 8; ++i)
        running.append(unit(QStringLiteral("r%1").arg(i)));
    for (const ClipUnit& u : running)
        queue.enqueue(u);
    ASSERT_TRUE(settle([&] { return count(Status::rendering) == 6; }));

    queue.cancelAll();
    EXPECT_TRUE(settled(running, Status::pending));
    EXPECT_EQ(queue.status(done.cacheKey), Status::ready);
    EXPECT_EQ(queue.status(broken.cacheKey), Status::failed);
    EXPECT_EQ(queue.lastError(), error);
    EXPECT_EQ(queue.inFlightCount(), 0);
    EXPECT_FALSE(queue.isDraining());
    EXPECT_EQ(queue.startDate(running[0].cacheKey), std::nullopt);
    // The stopped runs report back without touching the withdrawn keys.
    generator->openGate();
    // runCount still includes stopped runs until they report back, whereas inFlightCount was zero
    // right after the cancel.
    EXPECT_TRUE(settle([&] { return queue.runCount() == 0; }));
    // The eight withdrawn keys keep an entry, now pending; done and broken keep their own
    // statuses.
    EXPECT_EQ(count(Status::pending), 8);

    // The credit pause ends too. A key of its own: a withdrawn generation that the open gate let
    // finish may already have put its clip in the cache.
    generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits));
    const ClipUnit unpaid = unit("unpaid");
    queue.enqueue(unpaid);
    ASSERT_TRUE(settle([&] { return queue.outOfCredits(); }));
    queue.cancelAll();
    EXPECT_FALSE(queue.outOfCredits());
    EXPECT_EQ(queue.status(unpaid.cacheKey), Status::pending);
}

TEST_F(ClipRenderQueueTest, aGenerationOlderThanTenSecondsOutlivesCancelAllAndIsStillBooked)
{
    generator->closeGate();
    const ClipUnit a = unit("a");
    queue.enqueue(a);
    // Waits for the generator call and not just for the status, so that the generation exists
    // before the clock moves.
    ASSERT_TRUE(settle([&] { return generator->calls() >= 1; }));
    // Exactly ten seconds is already old enough: started at t and cancelled at t + 10, the
    // generation runs on and is paid for.
    clock->advance(std::chrono::seconds(10));
    queue.cancelAll();
    EXPECT_EQ(queue.status(a.cacheKey), Status::pending);

    generator->openGate();
    ASSERT_TRUE(settle([&] { return ledger.entries().size() == 1; }));
    ASSERT_TRUE(settle([&] { return cached(a); }));
    EXPECT_EQ(queue.status(a.cacheKey), Status::pending);
    // The key was withdrawn, so the finished clip does not change its status by itself. Refreshing
    // finds the file and makes it ready.
    queue.refreshCached({a});
    EXPECT_EQ(queue.status(a.cacheKey), Status::ready);
}

TEST_F(ClipRenderQueueTest, aLateRunNeverOverwritesTheNewerRunOfItsKey)
{
    generator->closeGate();
    generator->holdAfterStop();
    const ClipUnit a = unit("a");
    queue.enqueue(a);
    ASSERT_TRUE(settle([&] { return generator->calls() >= 1; }));
    ASSERT_TRUE(settled({a}, Status::rendering));
    // Leaves two runs for one key: the first is stopped but has not reported yet, the second
    // belongs to the new enqueue.
    queue.cancelAll();
    queue.enqueue(a);
    ASSERT_TRUE(settled({a}, Status::rendering));
    const auto started = queue.startDate(a.cacheKey);
    // The first run has stopped waiting and told the queue so; the newer run still renders.
    ASSERT_TRUE(settle([&] { return queue.runCount() == 1; }));
    EXPECT_EQ(queue.status(a.cacheKey), Status::rendering);
    // The clock stands still, so both runs have the same date. What this catches is the first
    // run's report clearing the date.
    EXPECT_EQ(queue.startDate(a.cacheKey), started);
    EXPECT_TRUE(queue.isDraining());

    generator->openGate();
    ASSERT_TRUE(settled({a}, Status::ready));
}

TEST_F(ClipRenderQueueTest, refreshReadsTheCacheForUnitsThatAreNotBusyOrFailed)
{
    const ClipUnit made = unit("made");
    const ClipUnit missing = unit("missing");
    // The cache is opened first because QFile::open creates no folders. An empty file will do,
    // since refreshing goes by its presence.
    ASSERT_TRUE(ClipCache::open(cacheDir));
    QFile file(cacheDir + QLatin1Char('/') + made.cacheKey + ".mp4");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    queue.refreshCached({made, missing});
    EXPECT_EQ(queue.status(made.cacheKey), Status::ready);
    EXPECT_EQ(queue.status(missing.cacheKey), Status::pending);
    // A unit with no clip gets an entry of its own, marked pending.
    EXPECT_TRUE(queue.statuses().contains(missing.cacheKey));

    generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::invalidAPIKey));
    queue.enqueue(missing);
    ASSERT_TRUE(settled({missing}, Status::failed));
    QFile late(cacheDir + QLatin1Char('/') + missing.cacheKey + ".mp4");
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.close();
    // The file is there now, but a failure is not overwritten by a refresh.
    queue.refreshCached({missing});
    EXPECT_EQ(queue.status(missing.cacheKey), Status::failed);
}

TEST_F(ClipRenderQueueTest, theMonthlyBudgetPausesPaidWorkAsCreditsDo)
{
    const double price = ClipMetering::price(5);
    // Half a clip's price. The check looks at what is already spent or in flight, not at the clip
    // about to start: a begins at zero although it costs twice the budget, and b then finds a full
    // price in flight.
    ledger.setMonthlyBudget(price / 2);
    generator->closeGate();
    const ClipUnit a = unit("a");
    const ClipUnit b = unit("b");
    queue.enqueue(a);
    queue.enqueue(b);
    // The first clip fits; with its price in flight the second would not.
    ASSERT_TRUE(settle([&] { return queue.pause() == ClipRenderQueue::Pause::budget; }));
    // The pause holds back new work only; the clip already rendering goes on to the end and is
    // booked.
    EXPECT_EQ(queue.status(a.cacheKey), Status::rendering);
    EXPECT_EQ(queue.status(b.cacheKey), Status::queued);
    EXPECT_EQ(queue.lastError(), ClipRenderQueue::budgetText);
    EXPECT_FALSE(queue.outOfCredits());

    generator->openGate();
    ASSERT_TRUE(settled({a}, Status::ready));
    ASSERT_TRUE(settle([&] { return ledger.entries().size() == 1; }));
    EXPECT_FALSE(queue.isDraining());

    // Resuming with the month still over budget pauses again at once.
    queue.resumeAfterTopUp();
    ASSERT_TRUE(settle([&] { return queue.pause() == ClipRenderQueue::Pause::budget; }));
    EXPECT_EQ(queue.status(b.cacheKey), Status::queued);

    // A raised budget lets the rest go.
    ledger.setMonthlyBudget(price * 3);
    queue.resumeAfterTopUp();
    ASSERT_TRUE(settled({b}, Status::ready));
    EXPECT_EQ(queue.pause(), ClipRenderQueue::Pause::none);
}

TEST_F(ClipRenderQueueTest, aClipGivenUpAfterItsSubmissionIsBookedAsAnEstimate)
{
    VideoGeneratorError timedOut = VideoGeneratorError::of(VideoGeneratorError::Kind::timedOut);
    // This flag alone decides the booking. Once the job was submitted the provider may charge for
    // it, so the full price is entered as an estimate; the same error without the flag books
    // nothing.
    timedOut.submitted = true;
    generator->failWith(timedOut);
    const ClipUnit a = unit("a");
    queue.enqueue(a);
    ASSERT_TRUE(settled({a}, Status::failed));
    ASSERT_TRUE(settle([&] { return ledger.entries().size() == 1; }));
    EXPECT_TRUE(ledger.entries()[0].isEstimate);
    EXPECT_DOUBLE_EQ(ledger.entries()[0].amountUSD, ClipMetering::price(5));
    EXPECT_EQ(ledger.entries()[0].detail, "AI Cinematic (Kling)");

    // Refused before submission: the provider bills nothing, and nor do we.
    generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::timedOut));
    const ClipUnit b = unit("b");
    queue.enqueue(b);
    ASSERT_TRUE(settled({b}, Status::failed));
    drainEvents();
    EXPECT_EQ(ledger.entries().size(), 1);
}

// The queue against the video provider's loopback fake, once: a slow job, a refused one, an
// empty account and a job that never ends.
TEST_F(ClipRenderQueueTest, theLiveClientsOutcomesReachTheQueue)
{
    // The live client uses this clock too, so the job that never ends can reach its time limit
    // within the ten real seconds settle allows.
    clock->setAutoAdvance(true);
    using Reply = FakeHttpServer::Reply;
    struct Case {
        const char* name;
        QList<Reply> submit;
        QList<Reply> status;
        Status ends;
        bool paused;
        int entries;
        bool estimate;
    };
    const QList<Reply> slow{FakeVideoQueue::status("IN_QUEUE"), FakeVideoQueue::status("IN_PROGRESS"),
                            FakeVideoQueue::status("COMPLETED")};
    const Case cases[] = {
        {"slow", {}, slow, Status::ready, false, 1, false},
        {"failing", {FakeVideoQueue::error(400, "bad image")}, {}, Status::failed, false, 0, false},
        {"out of credits", {FakeVideoQueue::error(402)}, {}, Status::queued, true, 0, false},
        {"timing out", {}, {FakeVideoQueue::status("IN_PROGRESS")}, Status::failed, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Provider, ledger and queue are made anew for each case, so no pause, error or entry
        // carries over. The queue is declared last and so goes first, before the ledger it points
        // to.
        FakeVideoQueue provider(FakeVideoGenerator::clipBytes());
        // An empty list leaves the provider's own replies in place, so a case names only the step
        // where it departs from them.
        if (!c.submit.isEmpty())
            provider.setSubmitReplies(c.submit, KlingQuality::pro);
        if (!c.status.isEmpty())
            provider.setStatusReplies(c.status);
        const auto live = std::make_shared<KlingVideoGenerator>(QStringLiteral("fal-key"), KlingQuality::pro,
                                                                QStringLiteral("kling"), provider.hosts(), clock);
        SpendLedger books(root.defaults(), root.filePath(QString::fromLatin1(c.name)), clock);
        ClipRenderQueue own(ClipRenderQueue::Environment{clock, &registry, cacheDir});
        own.setLedger(&books);
        own.setProjectID(listing);
        own.setGeneratorOverride(live);
        ClipUnit u = unit(QString::fromLatin1(c.name));
        QFile still(u.thumbnailPath);
        ASSERT_TRUE(still.open(QIODevice::ReadOnly));
        // unit() made the key with the fake generator. It is computed again from the same still
        // and settings with the live one, because the generator is part of the key.
        u.cacheKey = ClipKeys::klingClipKey(still.readAll(), false, BRollMoves::prompt(BRollMove::pushIn), false,
                                            {0.5}, 5, *live);
        own.enqueue(u);
        // For the empty account the expected end is queued, which enqueue sets at once, so the
        // status alone would be met too early.
        ASSERT_TRUE(settle([&] { return !own.isDraining() && own.status(u.cacheKey) == c.ends; }));
        EXPECT_EQ(own.outOfCredits(), c.paused);
        ASSERT_TRUE(settle([&] { return books.entries().size() == c.entries; }));
        // Where no entry is expected the wait above is over immediately; this gives a stray
        // booking time to arrive before the count is checked again.
        drainEvents();
        ASSERT_EQ(books.entries().size(), c.entries);
        if (c.entries) {
            EXPECT_EQ(books.entries()[0].isEstimate, c.estimate);
        }
        if (c.ends == Status::failed) {
            EXPECT_FALSE(own.lastError()->isEmpty());
        }
        own.cancelAll();
    }
}
