#include "Platform/Media/MediaWriter.h"
#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/CardAnimation.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <sys/resource.h>

// A card clip is drawn frame by frame on the worker pool while one encoder takes the frames, so
// drawing should hide behind encoding. Each iteration draws two seconds of a 1080p intro card in
// parallel (one frame source per worker, as fonts are not shared between threads) and, side by
// side, encodes those same frames with x264 at the render preset: the ratio is drawing over
// encoding, and below 1 drawing keeps up with the encoder.
namespace {

constexpr int kFrames = 60;
const QSizeF kSize(1920, 1080);

void ensureGui()
{
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "CardFrameBench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

BrandedCards::Spec card(CardBackground background)
{
    BrandingTheme theme;
    theme.primaryColorHex = QStringLiteral("#1C2A3A");
    theme.background = background;
    BrandedCards::Spec spec =
        BrandedCards::introSpec(QStringLiteral("Just listed"), QStringLiteral("1428 Harbor View Drive, Springfield"),
                                QStringLiteral("Light-filled home on a quiet street"),
                                QStringLiteral("4 bd · 3 ba · 2,450 sq ft"), QStringLiteral("$1,249,000"), {}, theme,
                                CardStyle::elegant);
    spec.entrance = CardEntrance::cascade;
    return spec;
}

QList<QImage> drawInParallel(const BrandedCards::Spec& spec)
{
    const int workers = std::max(1, QThread::idealThreadCount());
    QList<QImage> frames(kFrames);
    QList<int> lanes;
    for (int lane = 0; lane < workers; ++lane)
        lanes.append(lane);
    QtConcurrent::blockingMap(lanes, [&](int lane) {
        const BrandedCards::FrameSource source(spec, kSize);
        for (int index = lane; index < kFrames; index += workers)
            frames[index] = source.frame(index / 30.0);
    });
    return frames;
}

double encode(const QList<QImage>& frames, const QString& path)
{
    MediaWriterSettings settings;
    settings.videoSize = kSize.toSize();
    const auto started = std::chrono::steady_clock::now();
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return 0;
    for (const QImage& frame : frames)
        (void)(*writer)->addFrame(frame);
    (void)(*writer)->finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void cardClipAgainstX264(benchmark::State& state)
{
    ensureGui();
    const BrandedCards::Spec spec = card(CardBackground(state.range(0)));
    QTemporaryDir folder;
    double drawing = 0;
    double encoding = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const QList<QImage> frames = drawInParallel(spec);
        drawing += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        encoding += encode(frames, folder.filePath(QStringLiteral("card.mp4")));
    }
    state.counters["draw_ms_per_frame"] = 1000 * drawing / (kFrames * double(state.iterations()));
    state.counters["draw_over_x264"] = encoding > 0 ? drawing / encoding : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

}  // namespace

BENCHMARK(cardClipAgainstX264)
    ->Arg(int(CardBackground::gradientDrift))
    ->Arg(int(CardBackground::mesh))
    ->Arg(int(CardBackground::bokeh))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
