/*
 * Times cover drawing and a whole cover run against one synthetic JPEG hero, so the figures depend
 * on no file from outside. The first call to coverBench() starts Qt without a display and writes
 * the hero into a temporary folder; later calls share both. The drawing benchmarks decode the hero
 * once before their loop and time only the drawing, while the full run is given the file's path.
 * Any benchmark that draws must reach coverBench() first, since that is where the QGuiApplication
 * comes from.
 */
#include "Services/Covers/CoverDrawing.h"
#include "Services/Covers/CoverRun.h"
#include "Support/ImageLoader.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// What a cover costs beside reading its hero: the Covers tab draws a preview pair (16:9 and
// 9:16) after each edit, and a render writes four files (the branded cover and the unbranded
// copy of each). Decoding the hero at cover size is the floor both stand on.
namespace {

struct CoverBenchFixture {
    // Deletes the folder and everything in it when destroyed, so the fixture must outlive every
    // use of `hero` and of the run's output folder.
    QTemporaryDir dir;
    QString hero;

    CoverBenchFixture()
    {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these are static like the application itself.
        static int argc = 1;
        static char name[] = "CoverBench";
        static char* argv[] = {name, nullptr};
        // Must be set before the application is constructed, because Qt picks its platform plugin
        // there.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
        // A new QImage holds uninitialised pixels; the gradient fill below covers its whole
        // rectangle.
        QImage image(4032, 3024, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, image.width(), image.height());
        gradient.setColorAt(0, QColor(70, 120, 190));
        gradient.setColorAt(1, QColor(210, 170, 90));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        hero = dir.filePath(QStringLiteral("hero.jpg"));
        image.save(hero, "JPEG", 90);
    }
};

CoverBenchFixture& coverBench()
{
    static CoverBenchFixture fixture;
    return fixture;
}

// Only the picture and format vary between calls; a benchmark that needs another pattern
// overwrites it on the returned value.
CoverDrawing::Inputs coverBenchInputs(const QImage& hero, RenderFormat format)
{
    CoverDrawing::Inputs inputs;
    inputs.heroes = {{hero, std::nullopt}};
    inputs.format = format;
    inputs.pattern = CoverPattern::classic;
    inputs.eyebrow = QStringLiteral("Just Listed");
    inputs.headline = QStringLiteral("Canyon views from every room");
    inputs.stats = QStringLiteral("4 BD · 3 BA · 2,400 SF");
    inputs.price = QStringLiteral("$1,250,000");
    inputs.address = QStringLiteral("12 Oak St, Austin");
    return inputs;
}

void BM_DecodeHero(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageLoader::loadImage(coverBench().hero, 2000));
}
BENCHMARK(BM_DecodeHero)->Unit(benchmark::kMillisecond);

void BM_PreviewPair(benchmark::State& state)
{
    // If the decode fails, the hero becomes a null image and the loop still runs with it.
    const QImage hero = ImageLoader::loadImage(coverBench().hero, 1024).value_or(QImage());
    for (auto _ : state) {
        benchmark::DoNotOptimize(CoverDrawing::draw(coverBenchInputs(hero, RenderFormat::horizontal16x9)));
        benchmark::DoNotOptimize(CoverDrawing::draw(coverBenchInputs(hero, RenderFormat::vertical9x16)));
    }
}
BENCHMARK(BM_PreviewPair)->Unit(benchmark::kMillisecond);

// The layouts whose lines or agent disc cast soft shadows, each drawn as the preview pair is;
// the classic one with the agent's disc, whose shadow is the largest.
void BM_ShadowedPreviewPair(benchmark::State& state)
{
    const QImage hero = ImageLoader::loadImage(coverBench().hero, 1024).value_or(QImage());
    // range(0) carries the enumerator's integer as registered with Arg below.
    const auto pattern = static_cast<CoverPattern>(state.range(0));
    const auto inputs = [&](RenderFormat format) {
        CoverDrawing::Inputs shadowed = coverBenchInputs(hero, format);
        shadowed.pattern = pattern;
        if (pattern == CoverPattern::classic)
            shadowed.agentPhoto = hero.scaled(400, 400);
        return shadowed;
    };
    // Built ahead of the loop so that scaling the agent photo stays out of the timing.
    const CoverDrawing::Inputs wide = inputs(RenderFormat::horizontal16x9);
    const CoverDrawing::Inputs tall = inputs(RenderFormat::vertical9x16);
    state.SetLabel(enumStored(pattern).toStdString());
    for (auto _ : state) {
        benchmark::DoNotOptimize(CoverDrawing::draw(wide));
        benchmark::DoNotOptimize(CoverDrawing::draw(tall));
    }
}
BENCHMARK(BM_ShadowedPreviewPair)
    ->Arg(static_cast<int>(CoverPattern::classic))
    ->Arg(static_cast<int>(CoverPattern::priceBanner))
    ->Arg(static_cast<int>(CoverPattern::detailPunch))
    ->Unit(benchmark::kMillisecond);

void BM_FourFileRun(benchmark::State& state)
{
    CoverRequest request;
    request.candidates = {CoverCandidate{{}, std::nullopt, ThumbnailHero::Still{coverBench().hero}}};
    request.headline = QStringLiteral("Canyon views from every room");
    request.project = Project::make(QStringLiteral("Oak"), QStringLiteral("12 Oak St, Austin"));
    request.project.price = QStringLiteral("$1,250,000");
    request.formats = {RenderFormat::horizontal16x9, RenderFormat::vertical9x16};
    request.outputFolder = coverBench().dir.filePath(QStringLiteral("out"));
    request.pattern = CoverPattern::classic;
    for (auto _ : state) {
        // Two formats, each branded and unbranded, make 2 × 2 = 4 files; a failed run or any other
        // count marks the benchmark as an error.
        const auto written = CoverRun::render(request, {});
        if (!written || written->size() != 4)
            state.SkipWithError("the run did not write four covers");
    }
}
BENCHMARK(BM_FourFileRun)->Unit(benchmark::kMillisecond);

}  // namespace
