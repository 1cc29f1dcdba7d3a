#include "Features/Trim/TrimFramePlayer.h"
#include "Features/Trim/TrimLiveLook.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaReadProcess.h"
#include "TrimFakes.h"
#include "Services/Composition/TrimPreview/ReverseBakeCache.h"
#include "support/IndexedClips.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <cmath>
#include <thread>

namespace {

constexpr int kIndexedFps = 30;

int shownIndex(const QImage& frame)
{
    return IndexedClips::indexOf(frame);
}

// The real player on a clip written by the test; waits are bounded by the decoder, not a clock.
// Its position moves only by the ticks the test gives it.
struct PlayerBench {
    TempAppRoot root;
    QString path = IndexedClips::write(root.filePath(QStringLiteral("count.mp4")), 4, kIndexedFps);
    double frame = 1.0 / kIndexedFps;
    ReverseBakeCache cache{root.filePath(QStringLiteral("reversed"))};
    TrimFramePlayer player{nullptr, &cache};

    PlayerBench()
    {
        EXPECT_FALSE(path.isEmpty());
        player.showSource(path);
    }

    // Until `done` holds or the decoder gave up.
    static bool until(const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // An exact seek: its completion comes once the frame of that time is on show.
    double seekAndShow(double seconds)
    {
        bool finished = false;
        player.seek(seconds, [&] { finished = true; });
        EXPECT_TRUE(until([&] { return finished; }));
        return player.shownSourceTime().value_or(-1);
    }

    // Until the frame of the current position is on show (a seek to where the player is).
    void waitForFrame()
    {
        bool finished = false;
        player.seek(player.currentTime(), [&] { finished = true; });
        EXPECT_TRUE(until([&] { return finished; }));
    }

    // The source time of the frame on show, read from its picture.
    double shownByPicture() const { return shownIndex(player.frame()) * frame; }

    TrimPreview::Spec spec() const
    {
        TrimPreview::Spec s;
        s.path = path;
        s.windowStart = 1;
        s.windowEnd = 3;
        return s;
    }

    void showEdited(const TrimPreview::Spec& s)
    {
        bool ok = false;
        player.prepareEdited(s, [&](bool built) { ok = built; });
        ASSERT_TRUE(until([&] { return ok; }));
        player.showPrepared();
    }
};

}  // namespace

TEST(TrimFramePlayerTest, theFrameOnShowIsTheSourceFrameTheEditMapsTo)
{
    PlayerBench bench;
    for (const double t : {0.0, 1.234, 3.5, 2.0}) {
        EXPECT_NEAR(bench.seekAndShow(t), t, bench.frame) << "plain " << t;
        EXPECT_NEAR(bench.shownByPicture(), t, bench.frame) << "plain " << t;
    }

    struct Case {
        const char* name;
        std::function<void(TrimPreview::Spec&)> edit;
    };
    const QList<Case> cases = {
        {"2× second half", [](TrimPreview::Spec& s) { s.sections = {{1, 1}, {2, 2}}; }},
        {"reversed", [](TrimPreview::Spec& s) { s.reversed = true; }},
        {"freeze", [](TrimPreview::Spec& s) { s.freezeSec = 1.5; }},
        {"reversed freeze", [](TrimPreview::Spec& s) { s.reversed = true; s.freezeSec = 1.5; }},
        {"loop", [](TrimPreview::Spec& s) { s.extend = ClipExtendMode::loop; s.extendTarget = 5; }},
        {"ping-pong", [](TrimPreview::Spec& s) { s.extend = ClipExtendMode::pingPong; s.extendTarget = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrimPreview::Spec s = bench.spec();
        c.edit(s);
        bench.showEdited(s);
        EXPECT_NEAR(bench.player.itemDuration(), TrimPreview::editedDuration(s), 0.01);
        const double window = s.windowEnd - s.windowStart;
        for (const double t : {0.1, 0.9, 1.7, 2.6, 3.4, 4.3}) {
            if (t >= TrimPreview::editedDuration(s))
                continue;
            const double shown = bench.seekAndShow(t);
            // The freeze holds the window's last 0.08 s (its first, reversed) slowed down.
            const bool frozen = s.extend == ClipExtendMode::none && t > window;
            const double slack = bench.frame + (frozen ? 0.08 : 0) + 1e-6;
            EXPECT_NEAR(bench.shownByPicture(), TrimPreview::sourceTime(t, s), slack) << t;
            EXPECT_NEAR(shown, bench.shownByPicture(), bench.frame / 2) << t;
        }
    }
}

// A clip cut off in its fragments shows as far as it goes, and a seek past the cut still ends.
TEST(TrimFramePlayerTest, aDamagedFragmentedClipShowsItsFramesUpToTheCut)
{
    TempAppRoot root;
    MediaFixtures::ClipOptions options;
    options.seconds = 2;
    const QString damaged = MediaFixtures::writeDamagedFragmentedClip(root.filePath(QStringLiteral("cut.mp4")), options);
    ASSERT_FALSE(damaged.isEmpty());
    ReverseBakeCache cache{root.filePath(QStringLiteral("reversed"))};
    TrimFramePlayer player{nullptr, &cache};
    player.showSource(damaged);
    for (const double t : {0.3, 1.9}) {
        bool finished = false;
        player.seek(t, [&] { finished = true; });
        EXPECT_TRUE(PlayerBench::until([&] { return finished; })) << t;
        EXPECT_FALSE(player.frame().isNull()) << t;
    }
    // The last frame before the cut.
    EXPECT_GT(player.shownSourceTime().value_or(-1), 0.3);
    EXPECT_LT(player.shownSourceTime().value_or(2), 1.9);
}

// A clip whose decoder would hold more than the program may spend (8K) is decoded in the media
// reader and shown at the stage's size; a small clip is still decoded here, starting no reading
// once admitted.
TEST(TrimFramePlayerTest, anEightKClipIsDecodedInTheMediaReaderAndASmallOneHere)
{
    PlayerBench bench;
    MediaFixtures::ClipOptions twoFrames;
    twoFrames.size = QSize(7680, 4320);
    twoFrames.seconds = 0.2;
    twoFrames.audioSampleRate = 0;
    const QString eightK = MediaFixtures::writeClip(bench.root.filePath(QStringLiteral("eight-k.mp4")), twoFrames);
    ASSERT_FALSE(eightK.isEmpty());
    ASSERT_TRUE(Media::probe(bench.path).has_value());
    ASSERT_TRUE(Media::probe(eightK).has_value());  // so that only decoding is counted
    const qint64 admitted = MediaReadProcess::readsStarted();

    EXPECT_NEAR(bench.seekAndShow(1.0), 1.0, bench.frame);
    EXPECT_EQ(MediaReadProcess::readsStarted(), admitted) << "the small clip";

    bench.player.showSource(eightK);
    EXPECT_NEAR(bench.seekAndShow(0.1), 0.1, 0.01);
    EXPECT_EQ(bench.player.frame().size(), QSize(960, 540));
    EXPECT_GT(MediaReadProcess::readsStarted(), admitted) << "the 8K clip";
}

TEST(TrimFramePlayerTest, playbackRunsAtItsRateShowsFallingFramesBackwardsAndStopsAtTheEnd)
{
    PlayerBench bench;
    bench.seekAndShow(3);
    bench.player.play(-20);
    EXPECT_EQ(bench.player.rate(), -TrimFramePlayer::maxRate);
    // Backwards through the raw footage, and forwards through a reversed edit.
    bench.player.play(-1);
    QList<int> falling;
    for (int tick = 0; tick < 12; ++tick) {
        bench.player.advance();
        bench.waitForFrame();
        falling << shownIndex(bench.player.frame());
    }
    for (qsizetype i = 1; i < falling.size(); ++i)
        EXPECT_LE(falling[i], falling[i - 1]) << i;
    EXPECT_LT(falling.back() * bench.frame, 3 - 0.25);
    bench.player.pause();

    TrimPreview::Spec reversed = bench.spec();
    reversed.reversed = true;
    bench.showEdited(reversed);
    bench.seekAndShow(0);
    bench.player.play(1);
    QList<int> backwards;
    for (int tick = 0; tick < 12; ++tick) {
        bench.player.advance();
        bench.waitForFrame();
        backwards << shownIndex(bench.player.frame());
    }
    bench.player.pause();
    for (qsizetype i = 1; i < backwards.size(); ++i)
        EXPECT_LT(backwards[i], backwards[i - 1]) << i;
    EXPECT_NEAR(backwards.first() * bench.frame, 3 - bench.frame * 2, bench.frame * 1.5);

    // An edited item plays for its edited length: 1/30 s of play per tick, whatever the wall clock.
    struct Case {
        const char* name;
        std::function<void(TrimPreview::Spec&)> edit;
    };
    const QList<Case> cases = {
        {"2× section and a freeze", [](TrimPreview::Spec& s) { s.sections = {{1, 1}, {2, 2}}; s.freezeSec = 1; }},
        {"reversed", [](TrimPreview::Spec& s) { s.reversed = true; }},
        {"ping-pong", [](TrimPreview::Spec& s) { s.extend = ClipExtendMode::pingPong; s.extendTarget = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrimPreview::Spec s = bench.spec();
        c.edit(s);
        bench.showEdited(s);
        bench.seekAndShow(0);
        bench.player.play(2);
        int ticks = 0;
        while (bench.player.isPlaying() && ticks < 10000) {
            bench.player.advance();
            ++ticks;
        }
        EXPECT_NEAR(ticks * 2.0 / TrimFramePlayer::ticksPerSecond, TrimPreview::editedDuration(s), 0.1);
        EXPECT_NEAR(bench.player.currentTime(), TrimPreview::editedDuration(s), 0.01);
    }
}

TEST(TrimFramePlayerTest, aLookHookRedrawsTheFrameAndFramesOfAReplacedHookNeverShow)
{
    PlayerBench bench;
    bench.seekAndShow(1);
    const auto marking = [](int mark, int delayMs) {
        return [mark, delayMs](const QImage& frame, double) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            QImage marked = frame.convertToFormat(QImage::Format_ARGB32);
            marked.setPixel(0, 0, qRgb(mark, 0, 0));
            return marked;
        };
    };
    QList<int> shown;
    QObject::connect(&bench.player, &TrimFramePlayer::frameChanged, [&](const QImage& f) { shown << qRed(f.pixel(0, 0)); });
    bench.player.setLookHook(marking(10, 150));
    bench.player.setLookHook(marking(200, 0));
    EXPECT_TRUE(PlayerBench::until([&] { return shown.contains(200); }));
    EXPECT_FALSE(shown.contains(10));
}

// The look runs beside the next decode: play under a slow look still shows rising frames, a
// frame of the item on show before a switch never shows after it, and a seek still completes on
// its own frame.
TEST(TrimFramePlayerTest, aSlowLookKeepsFramesInOrderAndNeverShowsAReplacedItem)
{
    PlayerBench bench;
    TrimPreview::Spec window = bench.spec();
    bool built = false;
    bench.player.prepareEdited(window, [&](bool ok) { built = ok; });
    ASSERT_TRUE(PlayerBench::until([&] { return built; }));
    bench.seekAndShow(0);

    // Shared with the hook, which may outlive this scope on a worker.
    const auto looking = std::make_shared<std::atomic<int>>(0);
    bench.player.setLookHook([looking](const QImage& frame, double) {
        ++*looking;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return frame;
    });
    bench.waitForFrame();
    QList<int> rising;
    const QMetaObject::Connection counting = QObject::connect(
        &bench.player, &TrimFramePlayer::frameChanged, [&](const QImage& f) { rising << shownIndex(f); });
    bench.player.play(1);
    for (int tick = 0; tick < 15; ++tick) {
        bench.player.advance();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 15)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    bench.player.pause();
    bench.waitForFrame();
    QObject::disconnect(counting);
    ASSERT_GE(rising.size(), 2);
    for (qsizetype i = 1; i < rising.size(); ++i)
        EXPECT_GE(rising[i], rising[i - 1]) << i;

    // A frame past the window is in the look when the window goes on show.
    const int before = *looking;
    bench.player.seek(3.6, {});
    ASSERT_TRUE(PlayerBench::until([&] { return *looking > before; }));
    QList<int> afterSwitch;
    QObject::connect(&bench.player, &TrimFramePlayer::frameChanged, [&](const QImage& f) { afterSwitch << shownIndex(f); });
    bench.player.showPrepared();
    EXPECT_NEAR(bench.seekAndShow(0.5), 1.5, bench.frame);
    ASSERT_FALSE(afterSwitch.isEmpty());
    for (int index : afterSwitch)
        EXPECT_LE(index * bench.frame, window.windowEnd + bench.frame) << index;
    EXPECT_NEAR(bench.shownByPicture(), 1.5, bench.frame);
}

TEST(TrimLiveLookTest, anUntouchedSheetLeavesFramesAloneAndALookIsAppliedCappedInSize)
{
    TrimFakes::Bench bench;
    TrimSheetModel& m = bench.loaded();
    QImage grey(1920, 1080, QImage::Format_ARGB32);
    grey.fill(qRgb(100, 100, 100));
    EXPECT_TRUE(TrimLiveLook::of(m).neutral());
    EXPECT_EQ(TrimLiveLook::of(m).apply(grey, 1).cacheKey(), grey.cacheKey());
    m.light.exposureEV = 1;
    const TrimLiveLook look = TrimLiveLook::of(m);
    ASSERT_FALSE(look.neutral());
    const QImage brighter = look.apply(grey, 1);
    EXPECT_EQ(brighter.width(), TrimLiveLook::maxPixels);
    EXPECT_GT(qRed(brighter.pixel(640, 360)), 130);
    // The blur belongs to the look only while a section is fast.
    m.light = ClipLight{};
    m.rampBlur = 0.5;
    m.sections = {{m.inPoint, 0.5}};
    EXPECT_TRUE(TrimLiveLook::of(m).neutral());
    m.sections = {{m.inPoint, 3}};
    EXPECT_FALSE(TrimLiveLook::of(m).neutral());
}

TEST(TrimLiveLookTest, aLookedAtFrameIsCappedByItsShownWidthWithEvenSides)
{
    const struct {
        QSize frame;
        QSize looked;
    } cases[] = {
        {{3840, 2160}, {1280, 720}},
        {{1920, 1080}, {1280, 720}},
        {{4096, 2160}, {1280, 674}},
        {{1281, 720}, {1280, 718}},
        {{1280, 720}, {1280, 720}},
        // Footage shot upright is shown 1080 wide and is not capped.
        {{1080, 1920}, {1080, 1920}},
        {{2160, 3840}, {1280, 2274}},
    };
    TrimFakes::Bench bench;
    TrimSheetModel& m = bench.loaded();
    m.light.exposureEV = 1;
    const TrimLiveLook look = TrimLiveLook::of(m);
    for (const auto& c : cases) {
        EXPECT_EQ(TrimLiveLook::previewSize(c.frame), c.looked) << c.frame.width() << "x" << c.frame.height();
        QImage frame(c.frame, QImage::Format_ARGB32);
        frame.fill(qRgb(100, 100, 100));
        EXPECT_EQ(look.apply(frame, 1).size(), c.looked) << c.frame.width() << "x" << c.frame.height();
    }
}
