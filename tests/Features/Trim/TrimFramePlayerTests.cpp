#include "App/TrimDemo.h"
#include "Features/Trim/TrimFramePlayer.h"
#include "Features/Trim/TrimLiveLook.h"
#include "TrimFakes.h"
#include "Platform/MediaProbe.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// The real player on a clip written by the test; waits are bounded by the decoder, not a clock.
struct PlayerBench {
    TempAppRoot root;
    QString path = root.filePath(QStringLiteral("count.mp4"));
    double frame = 1.0 / 30;
    TrimFramePlayer player;

    PlayerBench()
    {
        EXPECT_TRUE(TrimDemo::writeSampleClip(path, 4).has_value());
        const auto info = Media::probe(path);
        if (info && info->firstVideo() && info->firstVideo()->frameRate > 0)
            frame = 1 / info->firstVideo()->frameRate;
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
    for (const double t : {0.0, 1.234, 3.5, 2.0})
        EXPECT_NEAR(bench.seekAndShow(t), t, bench.frame) << "plain " << t;

    struct Case {
        const char* name;
        std::function<void(TrimPreview::Spec&)> edit;
    };
    const QList<Case> cases = {
        {"2× second half", [](TrimPreview::Spec& s) { s.sections = {{1, 1}, {2, 2}}; }},
        {"reversed", [](TrimPreview::Spec& s) { s.reversed = true; }},
        {"freeze", [](TrimPreview::Spec& s) { s.freezeSec = 1.5; }},
        {"loop", [](TrimPreview::Spec& s) { s.extend = ClipExtendMode::loop; s.extendTarget = 5; }},
        {"ping-pong", [](TrimPreview::Spec& s) { s.extend = ClipExtendMode::pingPong; s.extendTarget = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrimPreview::Spec s = bench.spec();
        c.edit(s);
        bench.showEdited(s);
        EXPECT_NEAR(bench.player.itemDuration(), TrimPreview::editedDuration(s), 1e-9);
        for (const double t : {0.1, 0.9, 1.7, 2.6, 3.4}) {
            if (t >= TrimPreview::editedDuration(s))
                continue;
            EXPECT_NEAR(bench.seekAndShow(t), TrimPreview::sourceTime(t, s), bench.frame + 1e-6) << t;
        }
    }
}

TEST(TrimFramePlayerTest, playbackRunsAtItsRateShowsFallingFramesBackwardsAndStopsAtTheEnd)
{
    PlayerBench bench;
    bench.seekAndShow(3);
    bench.player.play(-20);
    EXPECT_EQ(bench.player.rate(), -TrimFramePlayer::maxRate);
    bench.player.play(-1);
    QList<double> shown;
    for (int tick = 0; tick < 12; ++tick) {
        bench.player.advance();
        // Let the frame of this tick come in before the next.
        PlayerBench::until([&] {
            return std::abs(bench.player.shownSourceTime().value_or(99) - bench.player.currentTime()) <= bench.frame;
        });
        shown << bench.player.shownSourceTime().value_or(-1);
    }
    for (qsizetype i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i], shown[i - 1]) << i;
    EXPECT_LT(shown.back(), 3 - 0.25);
    bench.player.pause();

    // An edited item plays for its edited length: 1/30 s of play per tick, whatever the wall clock.
    TrimPreview::Spec s = bench.spec();
    s.sections = {{1, 1}, {2, 2}};
    s.freezeSec = 1;
    bench.showEdited(s);
    bench.seekAndShow(0);
    bench.player.play(2);
    int ticks = 0;
    while (bench.player.isPlaying() && ticks < 10000) {
        bench.player.advance();
        ++ticks;
    }
    EXPECT_NEAR(ticks * 2.0 / TrimFramePlayer::ticksPerSecond, TrimPreview::editedDuration(s), 0.1);
    EXPECT_NEAR(bench.player.currentTime(), TrimPreview::editedDuration(s), 1e-9);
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
