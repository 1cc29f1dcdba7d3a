/*
 * Exercises the depth model in two steps: runDepthModel calls the estimator directly on a
 * generated gradient and inspects the map, and runParallaxWire goes through ParallaxFrameSource
 * with a picture named on the command line. Both build the model's user on the calling thread and
 * return 1 at the first failed check.
 */
#include "SelfTest/Render/DepthModelSelfTest.h"

#include "Platform/Stills/ImageFile.h"
#include "SelfTest/EndToEndRender.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Depth/DepthError.h"
#include "Services/Composition/Depth/ModelDepthEstimator.h"
#include "Services/Composition/Depth/ParallaxFrameSource.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace SelfTest {

namespace {

QImage depthGradient()
{
    QImage image(256, 192, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Red follows x and green follows y, up to 254 and 253, so the model sees variation in
            // both directions. Alpha is 255, which makes the premultiplied bytes equal to the
            // plain colour.
            row[4 * x] = uchar(x * 255 / 256);
            row[4 * x + 1] = uchar(y * 255 / 192);
            row[4 * x + 2] = 128;
            row[4 * x + 3] = 255;
        }
    }
    return image;
}

}  // namespace

QImage blank()
{
    QImage image(8, 8, QImage::Format_RGBA8888_Premultiplied);
    // Alpha gets 200 like the colours, which keeps the pixels valid as premultiplied, where no
    // colour may exceed alpha.
    std::memset(image.bits(), 200, size_t(image.sizeInBytes()));
    return image;
}

int runDepthModel()
{
    // Tested first so that a missing setting is reported as such and not as an inference error.
    if (!check(ModelDepthEstimator::configuredModelPath().has_value(),
               QStringLiteral("depth model is configured (the %1 setting names a model file)")
                   .arg(ModelDepthEstimator::modelPathKey)))
        return 1;
    ModelDepthEstimator estimator;
    // On this thread, for the reason runParallaxWire gives.
    const auto map = estimator.depth(depthGradient());
    if (!map)
        return fail(QStringLiteral("inference \u2014 ") + map.error().description());
    // The input is 4:3, so 518 across would be 388.5 high; 392 is the nearest multiple of 14, and
    // 518 is 37 × 14.
    if (!check(map->width == 518 && map->height == 392, QStringLiteral("depth map is 518\u00d7392")))
        return 1;
    // An empty map yields −1 for both ends and fails the range check, instead of reading through
    // end(). Requiring least < most also rejects a map with one constant value.
    const auto [least, most] = map->values.isEmpty()
                                   ? std::pair<float, float>{-1, -1}
                                   : std::pair{*std::min_element(map->values.begin(), map->values.end()),
                                               *std::max_element(map->values.begin(), map->values.end())};
    if (!check(least >= 0 && most <= 1 && least < most, QStringLiteral("depth normalized to 0\u20261")))
        return 1;
    print(QStringLiteral("Depth model self-test passed."));
    return 0;
}

int runParallaxWire(const QStringList& arguments)
{
    // The picture path must follow the flag directly; without it the answer is 2, distinct from
    // the 1 of a failed check.
    const qsizetype at = arguments.indexOf(QStringLiteral("--selftest-parallaxwire"));
    if (at < 0 || at + 1 >= arguments.size()) {
        print(QStringLiteral("usage: --selftest-parallaxwire <imagePath>"));
        return 2;
    }
    const QString path = arguments[at + 1];
    RenderJob::Photo shot = sampleShot(path);
    shot.parallax = false;
    const QSize renderSize(1280, 720);
    if (!check(!ParallaxFrameSource::make(shot, blank(), renderSize, 5),
               QStringLiteral("parallax off \u2192 no frame source (falls back to flat move)")))
        return 1;

    shot.parallax = true;
    // A load error and a null picture are folded into one case here.
    const QImage image = ImageFile::load(path, ImageFile::kMaxSide).value_or(QImage());
    if (image.isNull())
        return fail(QStringLiteral("bad image"));
    // The model runs on this thread: a worker that ends after the application object leaves
    // what the library looked up on it behind.
    const FrameSource source = ParallaxFrameSource::make(shot, image, renderSize, 5);
    if (!source)
        return fail(QStringLiteral("parallax on but no frame source (model missing?)"));
    print(QStringLiteral("OK: parallax on \u2192 frame source built from bundled model"));
    const QImage first = awaitValue([&] { return source(0); });
    // 2.5 is the middle of the 5 given to make, so a frame away from the start is drawn as well.
    const QImage middle = awaitValue([&] { return source(2.5); });
    if (!check(!first.isNull() && first.size() == renderSize, QStringLiteral("frame at t=0 is 1280\u00d7720")) ||
        !check(!middle.isNull() && middle.width() == 1280, QStringLiteral("frame at mid-clip renders")))
        return 1;
    print(QStringLiteral("Parallax wiring self-test passed."));
    return 0;
}

}  // namespace SelfTest
