#include "BenchProcess.h"
#include "Features/Trim/TrimFramePlayer.h"
#include "Features/Trim/TrimLiveLook.h"
#include "Platform/Media/MediaWriter.h"
#include "Services/Composition/TrimPreview/ReverseBakeCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// The trim sheet's player on a 1080p clip: forward play with a look on every frame, a reversed
// edit played through its reversed copy, exact seeks, and the memory it holds meanwhile. Play
// keeps up when it shows a frame every tick (30 a second) and its position moves a second each
// second; run it pinned to two cores (taskset -c 0,1) to see the goal.
namespace {

constexpr int kFps = 30;
constexpr double kSeconds = 8;

// A 1080p clip with grain and a moving bar, so the decoder has real work.
QString writeTrimBenchClip(const QString& path)
{
    MediaWriterSettings settings;
    settings.videoSize = QSize(1920, 1080);
    settings.frameRate = kFps;
    settings.videoBitRate = 12'000'000;
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return {};
    QRandomGenerator random(11);
    QImage base(settings.videoSize, QImage::Format_RGB32);
    base.fill(QColor(90, 110, 130));
    BenchProcess::addGrain(base, random, 12);
    for (int k = 0; k < int(kSeconds * kFps); ++k) {
        QImage frame = base.copy();
        QPainter painter(&frame);
        painter.fillRect((k * 13) % 1920, 0, 120, 1080, QColor(230, 200, 120));
        painter.end();
        if (!(*writer)->addFrame(frame))
            return {};
    }
    return (*writer)->finish() ? path : QString();
}

bool pumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Until the frame at the player's position is on show.
void waitForShownFrame(TrimFramePlayer& player)
{
    bool shown = false;
    player.seek(player.currentTime(), [&] { shown = true; });
    pumpUntil([&] { return shown; });
}

struct TrimPlayFigures {
    double shownPerSecond = 0;  // frames put on show per second of wall time
    double playedPerSecond = 0; // seconds of the item played per second of wall time
};

// Plays at rate 1 on the player's own timer for `seconds` of wall time: real time shows a frame
// every tick and moves the item on by a second every second.
TrimPlayFigures playFor(TrimFramePlayer& player, double seconds)
{
    int shown = 0;
    const QMetaObject::Connection counting = QObject::connect(&player, &TrimFramePlayer::frameChanged, [&] { ++shown; });
    const double from = player.currentTime();
    QElapsedTimer wall;
    wall.start();
    player.play(1);
    pumpUntil([&] { return wall.elapsed() >= qint64(seconds * 1000) || !player.isPlaying(); });
    player.pause();
    const double took = double(wall.nsecsElapsed()) / 1e9;
    QObject::disconnect(counting);
    return {shown / took, (player.currentTime() - from) / took};
}

// White balance and light on every frame, as the sheet's sliders leave them.
TrimLiveLook benchLook()
{
    TrimLiveLook look;
    WhiteBalance warmer;
    warmer.tempKelvin = 5200;
    warmer.tint = 8;
    look.whiteBalance = warmer;
    look.light = ClipLight{0.4, 0.2, 0.1, 0.15, 0.2};
    return look;
}

void BM_TrimPlayer(benchmark::State& state)
{
    BenchProcess::ensureGui();
    QTemporaryDir dir;
    const QString clip = writeTrimBenchClip(dir.filePath(QStringLiteral("clip.mp4")));
    if (clip.isEmpty()) {
        state.SkipWithError("the clip could not be written");
        return;
    }
    ReverseBakeCache cache(dir.filePath(QStringLiteral("reversed")));
    for (auto _ : state) {
        BenchProcess::resetHighWater();
        TrimFramePlayer player(nullptr, &cache);
        player.showSource(clip);
        player.seek(0, {});
        waitForShownFrame(player);

        // Forward bare, then with the look hook: white balance and light on every frame, as the
        // sheet's sliders leave them.
        const TrimPlayFigures bare = playFor(player, 3);
        player.seek(0, {});
        waitForShownFrame(player);
        const TrimLiveLook look = benchLook();
        player.setLookHook([look](const QImage& frame, double at) { return look.apply(frame, at); });
        waitForShownFrame(player);
        const TrimPlayFigures forward = playFor(player, 5);

        // Reversed: the window is reversed once, then read forward from its copy.
        TrimPreview::Spec reversed;
        reversed.path = clip;
        reversed.windowStart = 1;
        reversed.windowEnd = 6;
        reversed.reversed = true;
        QElapsedTimer bake;
        bake.start();
        bool built = false;
        player.prepareEdited(reversed, [&](bool ok) { built = ok; });
        pumpUntil([&] { return built; });
        const double bakeSeconds = double(bake.nsecsElapsed()) / 1e9;
        if (!built) {
            state.SkipWithError("the reversed edit could not be built");
            return;
        }
        player.showPrepared();
        player.seek(0, {});
        waitForShownFrame(player);
        const TrimPlayFigures backward = playFor(player, 4);

        // Exact seeks across the footage.
        player.showSource(clip);
        QRandomGenerator random(5);
        std::vector<double> seeks;
        for (int i = 0; i < 30; ++i) {
            const double at = random.bounded(kSeconds - 0.5);
            QElapsedTimer seek;
            seek.start();
            bool done = false;
            player.seek(at, [&] { done = true; });
            pumpUntil([&] { return done; });
            seeks.push_back(double(seek.nsecsElapsed()) / 1e6);
        }
        std::sort(seeks.begin(), seeks.end());
        const double peakMB = BenchProcess::highWaterKB() / 1024.0;
        const auto verdict = [](const TrimPlayFigures& f) {
            return f.shownPerSecond >= 0.95 * kFps && f.playedPerSecond >= 0.95 ? "real time" : "behind";
        };
        std::printf("1080p forward bare: %.1f frames shown a second (of %d), %.2f s played a second: %s\n",
                    bare.shownPerSecond, kFps, bare.playedPerSecond, verdict(bare));
        std::printf("1080p forward with the look: %.1f frames shown a second (of %d), %.2f s played a second: %s\n",
                    forward.shownPerSecond, kFps, forward.playedPerSecond, verdict(forward));
        std::printf("reversed window of 5 s: reversed once in %.2f s, then %.1f frames shown a second, %.2f s played a "
                    "second: %s\n",
                    bakeSeconds, backward.shownPerSecond, backward.playedPerSecond, verdict(backward));
        std::printf("exact seek: median %.1f ms, worst %.1f ms over %zu seeks\n", seeks[seeks.size() / 2], seeks.back(),
                    seeks.size());
        std::printf("peak memory %.0f MB\n", peakMB);
        std::fflush(stdout);
        state.counters["bare_fps"] = bare.shownPerSecond;
        state.counters["forward_fps"] = forward.shownPerSecond;
        state.counters["reverse_fps"] = backward.shownPerSecond;
        state.counters["reverse_bake_s"] = bakeSeconds;
        state.counters["seek_median_ms"] = seeks[seeks.size() / 2];
        state.counters["peak_MB"] = peakMB;
    }
}

BENCHMARK(BM_TrimPlayer)->Iterations(1)->Unit(benchmark::kSecond);

// The look alone on one frame as the player's worker hands it over (decoded to 960 pixels on its
// long side): white balance and light. Real time leaves room for decoding in a 1/30 s tick.
void BM_TrimLookFrame(benchmark::State& state)
{
    BenchProcess::ensureGui();
    QRandomGenerator random(3);
    QImage frame(960, 540, QImage::Format_RGB32);
    frame.fill(QColor(90, 110, 130));
    BenchProcess::addGrain(frame, random, 12);
    frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);  // as the decoder hands frames over
    const TrimLiveLook look = benchLook();
    QElapsedTimer wall;
    wall.start();
    int frames = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(look.apply(frame, 1.0));
        ++frames;
    }
    // Wall time per frame, the tick's budget beside it.
    state.counters["look_ms"] = double(wall.nsecsElapsed()) / 1e6 / std::max(frames, 1);
    state.counters["tick_ms"] = 1000.0 / kFps;
}

BENCHMARK(BM_TrimLookFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
