#include "Platform/Media/MediaWriter.h"
#include "Platform/Fonts.h"
#include "Services/Composition/KenBurns/FrameDrawer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <time.h>

// One 1080p frame of a stills film drawn on one thread, as each render worker draws it: a
// 2400-pixel still under its camera move, then with the extras a film may add. The x264 encode
// of a 1080p frame at the render preset takes tens of milliseconds, so drawing should stay well
// below that per worker.
namespace {

const QSize kFrame(1920, 1080);

void ensureGui()
{
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "FrameDrawerBench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// A decoded photo: opaque, with enough detail that nothing is uniform.
QImage photo(QColor tint)
{
    QImage image(2400, 1600, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), tint);
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i)
        painter.fillRect(random.bounded(2400), random.bounded(1600), 40 + random.bounded(200), 30 + random.bounded(150),
                         QColor::fromRgb(random.generate() | 0xff000000));
    return image;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

QImage grainTile(int seed)
{
    QImage tile(2048, 1280, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random{quint32(seed)};
    for (int y = 0; y < tile.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < tile.width(); ++x) {
            const int v = 108 + int(random.bounded(40));
            line[x] = qRgb(v, v, v);
        }
    }
    return tile;
}

QImage caption(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(255, 255, 255, 230));
    return image;
}

enum Extras { none, everything, introOver };

KenBurnsVideoWriter look(Extras extras)
{
    KenBurnsVideoWriter writer;
    writer.renderSize = kFrame;
    writer.captionStyle = CaptionStyle::sceneCaption;
    if (extras == none)
        return writer;
    writer.grainTiles = {grainTile(1), grainTile(2)};
    writer.grainAlpha = 0.08;
    writer.letterboxAspect = 2.0;
    writer.spokenSpans = {RenderedTextSpan{caption(900, 90), 0, 10}};
    writer.persistentCaption = caption(420, 60);
    if (extras == introOver) {
        BrandedCards::PlacedPiece piece;
        piece.line =
            TypesetLine::make(QStringLiteral("1428 Harbor View Drive"), Fonts::system(72, QFont::Bold), Qt::white, 0);
        piece.x = 400;
        piece.y = 560;
        writer.floatingIntro = BrandedCards::FloatingIntro{{piece}, CardEntrance::fade, 8, 0.4, 0, QImage()};
    }
    return writer;
}

RenderTimeline timeline()
{
    QList<RenderSegment> segments;
    const CameraMove moves[] = {{{0.2, 0.4, 1}, {0.8, 0.6, 1.25}, MoveEasing::smooth},
                                {{0.5, 0.5, 1.3}, {0.5, 0.5, 1}, MoveEasing::linear}};
    const QColor tints[] = {QColor(120, 90, 60), QColor(60, 90, 120)};
    for (int i = 0; i < 2; ++i) {
        RenderSegment segment;
        segment.image = photo(tints[i]);
        segment.duration = 4;
        segment.cameraMove = moves[i];
        segment.overlay = caption(1100, 140);
        segment.overlayKey = QStringLiteral("scene %1").arg(i);
        segments.append(segment);
    }
    return RenderTimeline(segments, 1, TransitionStyle::crossfade);
}

// range(0): the extras; range(1): 0 draws mid-shot, 1 in the crossfade between two stills.
void drawFrame(benchmark::State& state)
{
    ensureGui();
    const KenBurnsVideoWriter writer = look(Extras(state.range(0)));
    const RenderTimeline film = timeline();
    const FrameDrawer drawer(writer, film);
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    const double base = state.range(1) ? 3.2 : 1.5;
    int index = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        drawer.draw(base + (index++ % 15) / 30.0, frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // Qt spreads large fills over its own thread pool, so the calling thread's time undercounts.
    state.counters["cpu_ms_all_threads"] =
        1000 * (processCpuSeconds() - cpuBefore) / std::max<double>(double(state.iterations()), 1);
}

// A drawn frame becomes the encoder's picture on the worker that drew it; that costs as well.
void convertFrame(benchmark::State& state)
{
    ensureGui();
    const KenBurnsVideoWriter writer = look(Extras(0));
    const RenderTimeline film = timeline();
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    FrameDrawer(writer, film).draw(1.5, frame);
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state)
        benchmark::DoNotOptimize(MediaVideoFrame::fromImage(frame));
    state.counters["cpu_ms_all_threads"] =
        1000 * (processCpuSeconds() - cpuBefore) / std::max<double>(double(state.iterations()), 1);
}

}  // namespace

BENCHMARK(convertFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(drawFrame)
    ->ArgNames({"extras", "crossfade"})
    ->Args({none, 0})
    ->Args({none, 1})
    ->Args({everything, 0})
    ->Args({everything, 1})
    ->Args({introOver, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
