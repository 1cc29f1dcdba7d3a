#include "Services/Composition/Depth/ParallaxFrameSource.h"
#include "Services/Composition/Depth/ParallaxRenderer.h"

#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <cmath>

// A depth-parallax still is drawn anew for every frame of its segment, on top of the encoder's
// work, so one 1080p frame should take well under the 33 ms a frame lasts. The still is the
// largest working image there is (2200 × 1650) with a map of the depth model's grid; frames are
// timed on the application's pool and on a pool of one worker (the caller waits).
namespace {

ParallaxRenderer benchRenderer(QSize renderSize)
{
    QImage still(4032, 3024, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < still.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(still.scanLine(y));
        for (int x = 0; x < still.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    DepthMap depth{QList<float>(518 * 392), 518, 392};
    for (int i = 0; i < depth.values.size(); ++i)
        depth.values[i] = float(0.5 + 0.5 * std::sin(i * 0.001));
    const QSize working = ParallaxRenderer::workingSize(still.size());
    return ParallaxRenderer{.work = ParallaxRenderer::workingImage(still, working),
                            .workW = working.width(),
                            .workH = working.height(),
                            .depth = std::move(depth),
                            .renderSize = QSizeF(renderSize),
                            .pushAmp = ParallaxFrameSource::kPushAmp,
                            .parallaxAmp = ParallaxFrameSource::kParallaxAmp,
                            .overscan = ParallaxFrameSource::kOverscan};
}

void frameOnEveryCore(benchmark::State& state)
{
    const ParallaxRenderer renderer = benchRenderer(QSize(1920, 1080));
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.frame(t));
        t = std::fmod(t + 0.01, 1.0);
    }
}
BENCHMARK(frameOnEveryCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void frameOnOneWorker(benchmark::State& state)
{
    const ParallaxRenderer renderer = benchRenderer(QSize(1920, 1080));
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.frame(t, &pool));
        t = std::fmod(t + 0.01, 1.0);
    }
}
BENCHMARK(frameOnOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
