/*
 * Provides clips through a fake generator, a cache on disk and a temporary app root, then looks at
 * the requests sent, the paths returned, the files left behind and the dollars booked. A planned
 * clip goes from a still through clipPlan to provideClip, while b-roll, walkthrough and unit clips
 * are asked for directly. The calls take the cache, a meter and a registry that lets requests for
 * one key share a generation. Tests of shared or stopped work hold the fake generator at a gate,
 * wait until a request is known to be there, and only then act. Requests on other threads are
 * joined before their results are read.
 */
#include "Services/Composition/ClipPlanning/ClipProvision.h"

#include "Services/Composition/ClipPlanning/ClipMetering.h"
#include "Services/Composition/RenderPipeline.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "support/FakeClock.h"
#include "support/FakeVideoGenerator.h"
#include "support/StillFixtures.h"
#include "support/TempAppRoot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>

#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

// What a meter was told, from any thread.
struct ProvisionMeterLog {
    // Guards the amounts, since a booking may come from a generation's thread while the test
    // reads.
    std::mutex mutex;
    QList<double> amounts;

    // The callable holds a pointer to this log, so the log has to outlive every call made through
    // it.
    ClipProvision::Meter meter()
    {
        return [this](double dollars) {
            const std::scoped_lock lock(mutex);
            amounts.append(dollars);
        };
    }
    // Hands out a copy made under the lock, so the caller can compare it while more bookings
    // arrive.
    QList<double> taken()
    {
        const std::scoped_lock lock(mutex);
        return amounts;
    }
};

// Counts what the reuse hook is told while it lives, and puts the previous hook back even when
// a test stops early, so no later test calls into a finished one.
class ProvisionReuseHook {
public:
    // The hook in place is saved by the initialiser, before the body installs its own. The other
    // way round, the destructor would put back a callable that points at this finished object.
    ProvisionReuseHook() : m_previous(RenderPipeline::meterCacheReuse())
    {
        RenderPipeline::setMeterCacheReuse([this](double dollars) {
            const std::scoped_lock lock(m_mutex);
            m_values.append(dollars);
        });
    }
    ~ProvisionReuseHook() { RenderPipeline::setMeterCacheReuse(m_previous); }
    // The installed callable holds this object's address and the destructor resets a setting
    // shared by the process, so a copy would reset it a second time. Deleting the copy also leaves
    // the class without a move.
    ProvisionReuseHook(const ProvisionReuseHook&) = delete;
    ProvisionReuseHook& operator=(const ProvisionReuseHook&) = delete;

    // Copies under the lock, because the hook may be told of a reuse from another thread.
    QList<double> values()
    {
        const std::scoped_lock lock(m_mutex);
        return m_values;
    }

private:
    std::function<void(double)> m_previous;
    std::mutex m_mutex;
    QList<double> m_values;
};

// Fills in the fields the unit tests do not vary, so a test states only label, kind and key. An
// empty key stands for a unit whose clip has not been made yet.
ClipUnit provisionUnit(const QString& label, ClipUnit::Kind kind, const QString& cacheKey = {})
{
    return ClipUnit{.label = label,
                    .thumbnailPath = {},
                    .cacheKey = cacheKey,
                    .onScreenSeconds = 5,
                    .format = RenderFormat::vertical9x16,
                    .kind = std::move(kind),
                    .reframeEligible = false,
                    .photoID = std::nullopt,
                    .partnerPhotoID = std::nullopt};
}

// Asks the reader for the size, which saves decoding the picture. The reader opens the buffer
// itself, and data that is no image gives an invalid size, which fails the comparison in the
// caller.
QSize provisionJpegSize(const QByteArray& jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    return QImageReader(&buffer).size();
}

class ClipProvisionTest : public ::testing::Test {
protected:
    ClipProvisionTest()
    {
        // The pro tier, so prices are not the default's by chance.
        root.defaults().setString(QString::fromLatin1(KlingQualities::settingsKey), QStringLiteral("pro"));
        // Opened in the body, once the root exists and the settings are written. If it cannot be
        // opened, value() throws and no test body runs.
        cache = ClipCache::open(root.filePath(QStringLiteral("cache"))).value();
    }

    // A still whose bytes no other test shares: reuse is counted once per key per process.
    QString still(const QString& name, QSize size = {400, 300}, const char* format = "JPG")
    {
        QImage image(size, QImage::Format_RGB32);
        // The left half is painted over below, so it is this random colour in the right half that
        // makes the bytes differ.
        image.fill(QColor::fromRgb(QRandomGenerator::global()->generate()));
        // The painter is a temporary and ends with this statement, so the drawing is finished
        // before the image is saved.
        QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::darkGreen);
        const QString path = root.filePath(name);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(image.save(path, format, 95));
        return path;
    }

    // Each call gives the shot a new id, even for a path used before; the prompt stays "slow
    // push", which the tests look for in plans and requests.
    RenderJob::Photo shot(const QString& path)
    {
        return RenderJob::Photo::make(QUuid::createUuid(), path, MediaKind::still, QStringLiteral("slow push"));
    }

    // Blocks (briefly, in real time) until the key's generation has this many waiters.
    static bool waitForWaiters(const ClipGenerationRegistry& on, const QString& key, int count)
    {
        // At most 500 sleeps of 10 ms, about five seconds, so a request that never joins fails the
        // test instead of hanging it.
        for (int tries = 0; on.waiters(key) != count && tries < 500; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Read once more, because the loop also ends when the tries run out.
        return on.waiters(key) == count;
    }

    // Four seconds on screen asks for a 5 s clip, which is why the tests compare with price(5). A
    // plan that fails throws from value().
    ClipPlan plan(const RenderJob::Photo& photo, RenderFormat format = RenderFormat::vertical9x16)
    {
        return ClipProvision::clipPlan(photo, 4, format, generator).value();
    }

    // Members are destroyed from the last to the first, so the root, whose folder holds the cache,
    // goes after everything that uses it.
    TempAppRoot root;
    std::optional<ClipCache> cache;
    FakeVideoGenerator generator;
    ProvisionMeterLog meterLog;
    // Last, so it is gone (its generations stopped and joined) before what they use.
    ClipGenerationRegistry registry;
};

}  // namespace

// Each row changes a few inputs of one shot and checks every field of the plan. The key is rebuilt
// from the still's bytes, so a change in how the descriptor is spelled, which would orphan clips
// already cached, fails here.
TEST_F(ClipProvisionTest, planFollowsTheShotsLengthFormatCropAndSeed)
{
    const QString path = still(QStringLiteral("a.jpg"));
    // One still serves all rows, so keys can differ only through descriptor, duration and ratio.
    const QByteArray bytes = StillFixtures::readAll(path);
    struct Case {
        const char* name;
        RenderFormat format;
        double clipDuration;
        std::optional<double> center;
        // An end centre turns the fixed crop into a pan from center to endX.
        std::optional<double> endX;
        std::optional<qint64> seed;
        int duration;
        QString ratio;
        bool crops;
        // The text expected in the key: the prompt, then the seed and the crop centre where they
        // apply, the centre with three decimals.
        QString descriptor;
    };
    const auto h = RenderFormat::horizontal16x9;
    const auto v = RenderFormat::vertical9x16;
    // Requests come in two lengths: 5.0 s asks for 5, 5.01 s already needs 10, and 12 s still gets
    // 10. A fixed crop asks for 720:1280, while the pan from 0.3 to 0.7 needs the whole 1280:720
    // picture and so puts no crop in the key. The 4:5 row has no centre, so it crops but writes
    // none.
    const Case cases[] = {
        {"exactly 5 s asks for 5", h, 5.0, {}, {}, {}, 5, "1280:720", false, "slow push"},
        {"5.01 s asks for 10", h, 5.01, {}, {}, {}, 10, "1280:720", false, "slow push"},
        {"12 s asks for 10", h, 12, {}, {}, {}, 10, "1280:720", false, "slow push"},
        {"16:9 never crops", h, 4, 0.3, {}, {}, 5, "1280:720", false, "slow push"},
        {"a centred crop is written", v, 4, 0.5, {}, {}, 5, "720:1280", true, "slow push|crop:0.500"},
        {"a vertical pan is asked for whole", v, 4, 0.3, 0.7, {}, 5, "1280:720", false, "slow push"},
        {"4:5 crops with no centre of its own", RenderFormat::portrait4x5, 4, {}, {}, {}, 5, "720:1280", true,
         "slow push"},
        {"seed 0 is a seed", v, 4, 0.25, {}, 0, 5, "720:1280", true, "slow push|seed:0|crop:0.250"},
    };
    for (const Case& c : cases) {
        RenderJob::Photo photo = shot(path);
        photo.clip.verticalCropCenterX = c.center;
        photo.clip.verticalCropEndX = c.endX;
        photo.clip.seed = c.seed;
        const auto made = ClipProvision::clipPlan(photo, c.clipDuration, c.format, generator);
        ASSERT_TRUE(made) << c.name;
        EXPECT_EQ(made->photoPath, path) << c.name;
        EXPECT_EQ(made->prompt, QStringLiteral("slow push")) << c.name;
        EXPECT_EQ(made->requestDuration, c.duration) << c.name;
        EXPECT_EQ(made->ratio, c.ratio) << c.name;
        // Compared as optionals, so a seed of 0 and no seed at all stay apart.
        EXPECT_EQ(made->seed, c.seed) << c.name;
        EXPECT_EQ(made->applyVerticalCrop, c.crops) << c.name;
        // The plan keeps a centre only when it crops: the 16:9 row sets 0.3 and gets none back.
        EXPECT_EQ(made->verticalCropCenterX, c.crops ? c.center : std::nullopt) << c.name;
        EXPECT_EQ(made->cacheKey, ClipCache::key(bytes, c.descriptor, "fake", "fake-v1", c.duration, c.ratio))
            << c.name;
    }
}

// The model is part of the key, so a clip made by one model is not taken for another's. The key
// also needs the still's bytes, so a missing file already fails while planning, before anything is
// asked of the generator.
TEST_F(ClipProvisionTest, planKeyNamesTheModelAndAnUnreadableStillFails)
{
    const RenderJob::Photo photo = shot(still(QStringLiteral("a.jpg")));
    const FakeVideoGenerator newer(QStringLiteral("fake-v2"));
    EXPECT_NE(plan(photo).cacheKey, ClipProvision::clipPlan(photo, 4, RenderFormat::vertical9x16, newer)->cacheKey);

    const auto missing = ClipProvision::clipPlan(shot(root.filePath(QStringLiteral("gone.jpg"))), 4,
                                                 RenderFormat::vertical9x16, generator);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, RenderPipelineError::Kind::failed);
    // The message carries the file's name, so the user can tell which still is gone.
    EXPECT_TRUE(missing.error().underlying.contains(QStringLiteral("gone.jpg")));
}

// The first request makes the clip, stores it under its key and books its price; the second finds
// it in the cache, so neither the call count nor the bookings grow.
TEST_F(ClipProvisionTest, plannedClipIsMadeAndMeteredOnceThenTakenFromTheCache)
{
    RenderJob::Photo photo = shot(still(QStringLiteral("room.jpg")));
    // Both values are easily mistaken for unset ones: a centred crop must still cut the still, and
    // seed 0 must still be sent.
    photo.clip.verticalCropCenterX = 0.5;
    photo.clip.seed = 0;
    const ClipPlan planned = plan(photo);

    const auto first = ClipProvision::provideClip(planned, generator, *cache, meterLog.meter(), {}, registry);
    ASSERT_TRUE(first) << first.error().description().toStdString();
    EXPECT_EQ(*first, cache->clipPath(planned.cacheKey));
    EXPECT_EQ(StillFixtures::readAll(*first), FakeVideoGenerator::clipBytes());
    ASSERT_EQ(generator.calls(), 1);
    const ClipRequest sent = generator.requests().first();
    EXPECT_EQ(sent.prompt, QStringLiteral("slow push"));
    EXPECT_EQ(sent.duration, 5);
    EXPECT_EQ(sent.ratio, QStringLiteral("720:1280"));
    EXPECT_EQ(sent.seed, std::optional<qint64>(0));
    EXPECT_FALSE(sent.endImageJPEGData);
    // A strip of 9:16 from a still 300 high is 300 × 9 / 16 = 168.75 wide, rounded to 169.
    EXPECT_EQ(provisionJpegSize(sent.imageJPEGData), QSize(169, 300));  // cut to 9:16 before it is sent
    EXPECT_EQ(meterLog.taken(), QList<double>{ClipMetering::price(5)});
    // Pins the figure for the pro tier set in the fixture; the check above would hold for whatever
    // price() returned. The tolerance is for floating point.
    EXPECT_NEAR(ClipMetering::price(5), 0.56, 1e-9);

    const auto again = ClipProvision::provideClip(planned, generator, *cache, meterLog.meter(), {}, registry);
    EXPECT_EQ(again, first);
    EXPECT_EQ(generator.calls(), 1);
    EXPECT_EQ(meterLog.taken().size(), 1);
}

// The cache is asked first, by key alone, so a clip already paid for stays usable after its still
// has been moved.
TEST_F(ClipProvisionTest, cachedPlannedClipNeedsNeitherItsStillNorTheGenerator)
{
    ClipPlan planned = plan(shot(still(QStringLiteral("room.jpg"))));
    // Changed after planning, so the key still belongs to the old bytes while the path leads
    // nowhere.
    planned.photoPath = root.filePath(QStringLiteral("moved-away.jpg"));
    // Opening for writing creates an empty file, which is enough to count as a cached clip.
    ASSERT_TRUE(QFile(cache->clipPath(planned.cacheKey)).open(QIODevice::WriteOnly));

    EXPECT_EQ(ClipProvision::provideClip(planned, generator, *cache, meterLog.meter(), {}, registry),
              cache->clipPath(planned.cacheKey));
    EXPECT_EQ(generator.calls(), 0);
    EXPECT_TRUE(meterLog.taken().isEmpty());
}

// Every row must end with an error, no file under the plan's key and no booking, whether the
// generator refused, the still was bad or the request had been stopped beforehand.
TEST_F(ClipProvisionTest, plannedClipFailuresNameTheStillAndLeaveNoClip)
{
    const VideoGeneratorError outOfCredits = VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits);
    const VideoGeneratorError failed = VideoGeneratorError::generationFailed(QStringLiteral("nsfw"));
    std::stop_source stopped;
    // Requested before any call, so this row covers a stop that comes ahead of the work; a stop in
    // the middle has its own test below.
    stopped.request_stop();
    struct Case {
        const char* name;
        std::optional<VideoGeneratorError> failure;
        bool unloadable = false;
        std::stop_token stop;
        RenderPipelineError expected;
    };
    // For a planned clip, running out of credits is reported as a failed generation with the
    // still's name. B-roll and pair callers get a kind of its own instead, as a later test checks.
    const Case cases[] = {
        {"out of credits is a failed clip here", outOfCredits, false, {},
         RenderPipelineError::clipGenerationFailed("room.jpg", outOfCredits.description())},
        {"a failed generation", failed, false, {},
         RenderPipelineError::clipGenerationFailed("room.jpg", failed.description())},
        {"a still that does not decode", {}, true, {}, RenderPipelineError::imageLoadFailed("room.jpg", {})},
        {"a stopped request", {}, false, stopped.get_token(), RenderPipelineError::cancelled()},
    };
    for (const Case& c : cases) {
        // A new generator per row, so a failure set for one row does not carry into the next.
        FakeVideoGenerator failing;
        if (c.failure)
            failing.failWith(*c.failure);
        // The name is the same each time but the colour is new, so each row has its own key and
        // meets nothing left by the row before.
        const QString path = still(QStringLiteral("room.jpg"));
        const ClipPlan planned = ClipProvision::clipPlan(shot(path), 4, RenderFormat::vertical9x16, failing).value();
        // The still is spoilt only after the plan exists, which moves the failure from clipPlan to
        // provideClip, where the picture has to be decoded.
        if (c.unloadable) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        ProvisionMeterLog log;
        const auto made = ClipProvision::provideClip(planned, failing, *cache, log.meter(), c.stop, registry);
        ASSERT_FALSE(made) << c.name;
        // The reason comes from the image decoder, so only its presence is checked, not its
        // wording; the other rows compare the whole error.
        if (c.unloadable) {
            // Named, with why it is no picture.
            EXPECT_EQ(made.error().kind, c.expected.kind);
            EXPECT_EQ(made.error().name, c.expected.name);
            EXPECT_FALSE(made.error().underlying.isEmpty());
        } else {
            EXPECT_EQ(made.error(), c.expected) << c.name;
        }
        EXPECT_FALSE(cache->cachedClipPath(planned.cacheKey)) << c.name;
        EXPECT_TRUE(log.taken().isEmpty()) << c.name;
    }
}

// Two films that want the same clip at the same time must pay for it once. The registry matches
// them by key.
TEST_F(ClipProvisionTest, twoRequestsForOneClipShareOneGenerationAndOneBooking)
{
    const ClipPlan planned = plan(shot(still(QStringLiteral("room.jpg"))));
    // With the gate closed the first clip cannot finish, so the second request cannot simply find
    // it in the cache.
    generator.closeGate();
    // Both results live outside the block, whose end joins the two threads; after that they can be
    // read without a lock.
    ClipProvision::Result first;
    ClipProvision::Result second;
    {
        auto request = [&](ClipProvision::Result& into) {
            return std::jthread([&] {
                into = ClipProvision::provideClip(planned, generator, *cache, meterLog.meter(), {}, registry);
            });
        };
        std::jthread a = request(first);
        // The second thread starts only when the first has reached the generator, so it is fixed
        // which of them opens the generation.
        ASSERT_TRUE(generator.waitForCalls(1));
        std::jthread b = request(second);
        // The second request joins the generation that waits at the gate.
        EXPECT_TRUE(waitForWaiters(registry, planned.cacheKey, 2));
        // Opened only after both are counted as waiting; earlier, the second might arrive after
        // the clip was stored and prove nothing about sharing.
        generator.openGate();
    }
    ASSERT_TRUE(first) << first.error().description().toStdString();
    EXPECT_EQ(second, first);
    EXPECT_EQ(generator.calls(), 1);
    EXPECT_EQ(meterLog.taken().size(), 1);
}

// Covers a stop that arrives after the generator was called but before it has a clip.
TEST_F(ClipProvisionTest, aRequestStoppedWhileItsClipIsMadeEndsCancelledAndBooksNothing)
{
    const ClipPlan planned = plan(shot(still(QStringLiteral("room.jpg"))));
    generator.closeGate();
    std::stop_source stop;
    ClipProvision::Result made;
    std::jthread request([&] {
        made = ClipProvision::provideClip(planned, generator, *cache, meterLog.meter(), stop.get_token(), registry);
    });
    ASSERT_TRUE(generator.waitForCalls(1));
    // The gate stays closed throughout, so it is the stop alone that ends the request and lets the
    // held generation go.
    stop.request_stop();
    // The thread writes the result, so it is joined before the result is read.
    request.join();
    EXPECT_EQ(made, std::unexpected(RenderPipelineError::cancelled()));
    EXPECT_FALSE(cache->cachedClipPath(planned.cacheKey));
    EXPECT_TRUE(meterLog.taken().isEmpty());
}

// A render nobody stopped must not end as cancelled because the generation it joined had been
// given up by the requests before it; it has its clip made afresh, and pays only for that one.
TEST_F(ClipProvisionTest, aRequestThatJoinedAGenerationOthersStoppedHasItsClipMadeAfresh)
{
    // The fake clock stands still here, so the stop falls inside the registry's cancel window and
    // the generation is really given up.
    ClipGenerationRegistry ownRegistry(std::make_shared<FakeClock>());
    const ClipPlan planned = plan(shot(still(QStringLiteral("given-up.jpg"))));
    generator.closeGate();
    // Keeps the stopped generation at the gate, which leaves time for another request to join it
    // before it ends.
    generator.holdAfterStop();

    std::stop_source leaving;
    ClipProvision::Result left;
    std::jthread first([&] {
        left = ClipProvision::provideClip(planned, generator, *cache, meterLog.meter(), leaving.get_token(),
                                          ownRegistry);
    });
    // Checks only until the gate opens: a held generation must be let go for the registry to end.
    EXPECT_TRUE(generator.waitForCalls(1));
    // The only waiter leaves at once: the generation is told to stop, but has not ended yet.
    leaving.request_stop();
    first.join();
    EXPECT_EQ(left, std::unexpected(RenderPipelineError::cancelled()));
    // No one waits any more, though the generation is still held; the count of 1 below can
    // therefore only be the second request.
    EXPECT_EQ(ownRegistry.waiters(planned.cacheKey), 0);

    ClipProvision::Result joined;
    std::jthread second([&] {
        joined = ClipProvision::provideClip(planned, generator, *cache, meterLog.meter(), {}, ownRegistry);
    });
    // The second request is now waiting on the generation that was told to stop. Opening the gate
    // sooner could let that one end first, and the case would not be reached.
    EXPECT_TRUE(waitForWaiters(ownRegistry, planned.cacheKey, 1));
    generator.openGate();
    second.join();
    ASSERT_TRUE(joined) << joined.error().description().toStdString();
    EXPECT_EQ(*joined, cache->clipPath(planned.cacheKey));
    // Two calls, the given-up one and the fresh one, but a single booking, because the first never
    // delivered a clip.
    EXPECT_EQ(generator.calls(), 2);
    EXPECT_EQ(meterLog.taken(), QList<double>{ClipMetering::price(5)});
}

// Once the cancel window has passed, a stop ends only the request: the generation runs on, keeps
// its clip and is booked, even when the caller's generator has been destroyed.
TEST_F(ClipProvisionTest, aGenerationPastItsCancelWindowOutlivesTheRequestAndTheGeneratorItWasGiven)
{
    auto clock = std::make_shared<FakeClock>();
    ClipGenerationRegistry ownRegistry(clock);
    auto given = std::make_unique<FakeVideoGenerator>();
    // The clone shares the gate with the original, which leaves a way to open it after the
    // original is gone.
    const std::unique_ptr<VideoGenerator> sharesTheGate = given->clone();
    const ClipPlan planned = ClipProvision::clipPlan(shot(still(QStringLiteral("late.jpg"))), 4,
                                                     RenderFormat::vertical9x16, *given)
                                 .value();
    given->closeGate();
    std::stop_source stop;
    ClipProvision::Result made;
    std::jthread request([&] {
        made = ClipProvision::provideClip(planned, *given, *cache, meterLog.meter(), stop.get_token(), ownRegistry);
    });
    ASSERT_TRUE(given->waitForCalls(1));
    // Moves two seconds past the window while the generation is held, so the stop that follows
    // comes too late to cancel it.
    clock->advance(ClipGenerationRegistry::cancelWindow + std::chrono::seconds(2));
    stop.request_stop();
    request.join();
    EXPECT_EQ(made, std::unexpected(RenderPipelineError::cancelled()));

    // The render that asked is gone, and so is its generator; the paid generation goes on.
    given.reset();
    // The cast is to a reference, so a clone of another type throws here instead of giving a null
    // pointer.
    dynamic_cast<FakeVideoGenerator&>(*sharesTheGate).openGate();
    // This request may join the running generation or find its clip already stored; both ways
    // there is one booking in total.
    const ClipProvision::Result later =
        ClipProvision::provideClip(planned, *sharesTheGate, *cache, meterLog.meter(), {}, ownRegistry);
    ASSERT_TRUE(later.has_value());
    EXPECT_TRUE(QFile::exists(*later));
    EXPECT_EQ(meterLog.taken().size(), 1);
}

// The booking follows the generation and not the storing: the generator has delivered, so the
// money is spent even when the file has nowhere to go.
TEST_F(ClipProvisionTest, aClipThatCannotBeKeptFailsButIsStillBooked)
{
    const ClipPlan planned = plan(shot(still(QStringLiteral("room.jpg"))));
    // Removed after the cache was opened, so the clip is generated as usual and only the storing
    // fails.
    ASSERT_TRUE(QDir(cache->directory()).removeRecursively());

    const auto made = ClipProvision::provideClip(planned, generator, *cache, meterLog.meter(), {}, registry);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().kind, RenderPipelineError::Kind::clipGenerationFailed);
    EXPECT_EQ(made.error().name, QStringLiteral("room.jpg"));
    EXPECT_EQ(meterLog.taken().size(), 1);
}

// The first call makes and books the clip. Later calls for it are free, and the reuse hook is told
// once what was saved, however many films take the clip.
TEST_F(ClipProvisionTest, bRollClipIsCutPortraitMeteredAndItsReuseNotedOncePerProcess)
{
    // In place before the first call, so that a clip just made and wrongly reported as reused
    // would show up.
    ProvisionReuseHook reused;
    const QString path = still(QStringLiteral("porch.jpg"));

    const auto made = ClipProvision::provideBRollClip(path, BRollMove::pushIn, 5, true, 0.5, generator, *cache,
                                                      meterLog.meter(), {}, registry);
    ASSERT_TRUE(made) << made.error().description().toStdString();
    ASSERT_EQ(generator.calls(), 1);
    const ClipRequest sent = generator.requests().first();
    // B-roll takes its prompt from the camera move; no photo prompt is passed in at all.
    EXPECT_EQ(sent.prompt, BRollMoves::prompt(BRollMove::pushIn));
    // B-roll and pairs name the ratio as 9:16 or 16:9, where planned shots send a pixel size such
    // as 720:1280.
    EXPECT_EQ(sent.ratio, QStringLiteral("9:16"));
    EXPECT_EQ(sent.duration, 5);
    EXPECT_FALSE(sent.seed);
    EXPECT_FALSE(sent.endImageJPEGData);
    // A portrait clip at the centre has no crop in its key, yet its still is cut.
    EXPECT_EQ(provisionJpegSize(sent.imageJPEGData), QSize(169, 300));
    EXPECT_EQ(meterLog.taken(), QList<double>{ClipMetering::price(5)});
    // Making a clip is no reuse, so the hook has heard nothing yet.
    EXPECT_TRUE(reused.values().isEmpty());

    // Two further films take the clip, so there are two cache hits, but one report of price(5)
    // below.
    for (int film = 0; film < 2; ++film)
        EXPECT_EQ(ClipProvision::provideBRollClip(path, BRollMove::pushIn, 5, true, 0.5, generator, *cache,
                                                  meterLog.meter(), {}, registry),
                  made);
    EXPECT_EQ(generator.calls(), 1);
    EXPECT_EQ(meterLog.taken().size(), 1);
    EXPECT_EQ(reused.values(), QList<double>{ClipMetering::price(5)});
}

// These callers can tell an empty account from one clip that went wrong, which planned clips do
// not separate.
TEST_F(ClipProvisionTest, outOfCreditsReachesBRollAndPairCallersAsItsOwnKind)
{
    const VideoGeneratorError dry = VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits);
    generator.failWith(dry);
    const QString a = still(QStringLiteral("a.jpg"));
    const QString b = still(QStringLiteral("b.jpg"));
    const auto expected = std::unexpected(RenderPipelineError::outOfCredits(dry.description()));
    EXPECT_EQ(ClipProvision::provideBRollClip(a, BRollMove::orbitLeft, 5, false, 0.5, generator, *cache,
                                              meterLog.meter(), {}, registry),
              expected);
    EXPECT_EQ(ClipProvision::provideWalkthroughClip(a, b, 5, false, 0.5, 0.5, generator, *cache, meterLog.meter(),
                                                    {}, registry),
              expected);

    // The same pair call with another failure ends as an ordinary failed clip, so the special kind
    // is kept for credits.
    generator.failWith(VideoGeneratorError::generationFailed(QStringLiteral("busy")));
    const auto failed = ClipProvision::provideWalkthroughClip(a, b, 5, false, 0.5, 0.5, generator, *cache,
                                                              meterLog.meter(), {}, registry);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, RenderPipelineError::Kind::clipGenerationFailed);
    EXPECT_EQ(failed.error().name, QStringLiteral("a.jpg"));  // a pair is named by its first still
    EXPECT_TRUE(meterLog.taken().isEmpty());
    // Three failures have gone through the cache folder by now, and none may leave a file, not
    // even a partial one.
    EXPECT_TRUE(QDir(cache->directory()).isEmpty());
}

// The two stills have different shapes, so the sizes in the request show which one was sent as the
// start and which as the end.
TEST_F(ClipProvisionTest, walkthroughClipTravelsFromTheFirstStillToTheSecond)
{
    const QString a = still(QStringLiteral("hall.jpg"), {400, 300});
    const QString b = still(QStringLiteral("kitchen.jpg"), {300, 400});

    const auto forward = ClipProvision::provideWalkthroughClip(a, b, 7, false, 0.3, 0.7, generator, *cache,
                                                               meterLog.meter(), {}, registry);
    // The same stills the other way round are another clip, with its own key, request and booking.
    const auto backward = ClipProvision::provideWalkthroughClip(b, a, 7, false, 0.3, 0.7, generator, *cache,
                                                                meterLog.meter(), {}, registry);
    ASSERT_TRUE(forward && backward);
    EXPECT_NE(*forward, *backward);
    ASSERT_EQ(generator.calls(), 2);
    // The calls ran one after the other, so the first request is the forward one.
    const ClipRequest sent = generator.requests().first();
    EXPECT_TRUE(sent.prompt.isEmpty());  // the back end sends its own pair prompt
    EXPECT_EQ(sent.ratio, QStringLiteral("16:9"));
    EXPECT_EQ(sent.duration, 7);
    EXPECT_EQ(provisionJpegSize(sent.imageJPEGData), QSize(400, 300));  // landscape: never cut
    ASSERT_TRUE(sent.endImageJPEGData);
    EXPECT_EQ(provisionJpegSize(*sent.endImageJPEGData), QSize(300, 400));
    // Walkthrough clips are asked for and priced at the full 7 s; they are not moved to 5 or 10 as
    // planned shots are.
    EXPECT_EQ(meterLog.taken(), (QList<double>{ClipMetering::price(7), ClipMetering::price(7)}));
}

// Planned shots are sent with more detail than walkthrough and b-roll stills; a portrait clip's
// still is cut after it is downsized.
TEST_F(ClipProvisionTest, stillsAreSentDownsizedBeforeTheyAreCut)
{
    const QString large = still(QStringLiteral("large.jpg"), {2400, 1800});
    ASSERT_TRUE(ClipProvision::provideClip(plan(shot(large), RenderFormat::horizontal16x9), generator, *cache,
                                           meterLog.meter(), {}, registry));
    ASSERT_TRUE(ClipProvision::provideBRollClip(large, BRollMove::pushIn, 5, false, 0.5, generator, *cache,
                                                meterLog.meter(), {}, registry));
    // Same still and move as above, but upright: it has a key of its own, so a third request goes
    // out instead of a cache hit.
    ASSERT_TRUE(ClipProvision::provideBRollClip(large, BRollMove::pushIn, 5, true, 0.5, generator, *cache,
                                                meterLog.meter(), {}, registry));
    const QList<ClipRequest> sent = generator.requests();
    ASSERT_EQ(sent.size(), 3);
    // A planned still is held to 1920 on its long side: 2400 × 1800 times 0.8 is 1920 × 1440.
    EXPECT_EQ(provisionJpegSize(sent[0].imageJPEGData), QSize(1920, 1440));
    // B-roll is held to 1280 on the long side, which gives 1280 × 960.
    EXPECT_EQ(provisionJpegSize(sent[1].imageJPEGData), QSize(1280, 960));
    // Downsized to 1280 × 960 first, then cut to 960 × 9 / 16 = 540 wide. Cutting first would
    // leave 1012.5 × 1800, which fits 1280 as 720 × 1280, so this size proves the order.
    EXPECT_EQ(provisionJpegSize(sent[2].imageJPEGData), QSize(540, 960));
}

// An unforced unit is served from the cache. A forced one is generated and booked again, and ends
// at the same path because its key has not changed.
TEST_F(ClipProvisionTest, forcedUnitIsMadeAndMeteredAgain)
{
    ClipUnit unit = provisionUnit(QStringLiteral("Hall → Kitchen"),
                                  ClipUnit::KlingPair{still(QStringLiteral("hall.jpg")),
                                                      still(QStringLiteral("kitchen.jpg")), 5, true, 0.5, 0.6});
    const auto first = ClipProvision::generate(unit, generator, *cache, false, meterLog.meter(), {}, registry);
    ASSERT_TRUE(first) << first.error().description().toStdString();
    // A clip's file is named by its key, so the base name gives the unit the key it would carry
    // once listed.
    unit.cacheKey = QFileInfo(*first).completeBaseName();

    EXPECT_EQ(ClipProvision::generate(unit, generator, *cache, false, meterLog.meter(), {}, registry), first);
    EXPECT_EQ(generator.calls(), 1);
    EXPECT_EQ(ClipProvision::generate(unit, generator, *cache, true, meterLog.meter(), {}, registry), first);
    EXPECT_EQ(generator.calls(), 2);
    EXPECT_EQ(meterLog.taken().size(), 2);
    EXPECT_EQ(generator.requests().last().ratio, QStringLiteral("9:16"));
}

// A reframe only points at a clip that exists and a studio unit is drawn locally, so neither may
// reach the generator, forced or not. No meter is passed, as there is nothing to book.
TEST_F(ClipProvisionTest, studioAndReframeUnitsAreNeverGenerated)
{
    const QString sourceKey = QString(64, u'a');
    const ClipUnit reframe = provisionUnit(QStringLiteral("Porch (vertical)"),
                                           ClipUnit::Reframe{sourceKey, std::nullopt, 0.4, 0.6}, sourceKey);
    // With no source clip in the cache there is nothing to cut from, and the error tells the user
    // what to render first.
    EXPECT_EQ(ClipProvision::generate(reframe, generator, *cache, false, {}, {}, registry),
              std::unexpected(RenderPipelineError::clipGenerationFailed(
                  "Porch (vertical)", "Reframe source clip not found — render the horizontal cut first.")));

    ASSERT_TRUE(QFile(cache->clipPath(sourceKey)).open(QIODevice::WriteOnly));
    // The reframe's result is the source clip's own path; generate() does no cutting.
    EXPECT_EQ(ClipProvision::generate(reframe, generator, *cache, false, {}, {}, registry), cache->clipPath(sourceKey));
    // Forcing a reframe must not throw away the paid horizontal clip it is cut from.
    EXPECT_EQ(ClipProvision::generate(reframe, generator, *cache, true, {}, {}, registry), cache->clipPath(sourceKey));

    const ClipUnit studio =
        provisionUnit(QStringLiteral("Garden"), ClipUnit::Studio{still(QStringLiteral("garden.jpg")), false});
    // Forced as well, to show that the flag does not get a studio unit past the refusal.
    EXPECT_EQ(ClipProvision::generate(studio, generator, *cache, true, {}, {}, registry),
              std::unexpected(RenderPipelineError::clipGenerationFailed(
                  "Garden", "Zivado Veziva clips render locally, not via generate().")));
    EXPECT_EQ(generator.calls(), 0);
}
