/*
 * Joins two photos into seven-second demonstration clips, each photo animated by its own depth
 * parallax. Both commands start with openPair, which turns the arguments into two renderers, their
 * depth maps and an output folder, or into the exit status to return. Each command then defines a
 * function from time to frame, and writeDemo encodes that function and opens the folder. One
 * command hides the change of photo under a dissolve with zoom blur. The other cuts hard between
 * two crash zooms, each aimed at its photo's farthest point.
 */
#include "SelfTest/DepthSpike.h"

#include "SelfTest/DepthSpikeShared.h"
#include "Services/Composition/MediaTools/CpuImageOps.h"

#include <QDir>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace DepthSpike {

namespace {

using namespace Shared;

// Length of both demos. The thresholds below are shares of it, so 0.39 falls at 2.73 seconds.
constexpr double kDemoSeconds = 7;
// The effects are sized for a 1280-pixel-wide frame and scaled with it.
constexpr double kDesignWidth = 1280;

struct Pair {
    ParallaxRenderer a;
    ParallaxRenderer b;
    // The maps stay beside the renderers because runZoomRamp searches them for each photo's far
    // point.
    DepthMap depthA;
    DepthMap depthB;
    QString folder;
};

// Either both photos' renderers or the exit status the command ends with.
std::expected<Pair, int> openPair(const Context& context, const QString& flag, const QString& defaultFolder)
{
    // The last list holds the fallbacks of the optional arguments in order, the model first and
    // the folder second.
    const auto read = Shared::read(context.arguments, flag, 2, {QString(), defaultFolder});
    if (!read)
        return std::unexpected(usage(context, QStringLiteral("usage: %1 <imageA> <imageB> [model] [outDir]").arg(flag)));
    const QString folder = read->optional[1];
    QDir().mkpath(folder);
    const auto imageA = decode(read->required[0]);
    // The second photo is decoded only if the first one was, and either failure gives the same
    // message.
    const auto imageB = imageA ? decode(read->required[1]) : std::nullopt;
    if (!imageA || !imageB)
        return std::unexpected(failed(context, QStringLiteral("badImage")));
    const QString model = modelPath(context, read->optional[0]);
    const auto depthA = depthOf(context, *imageA, model);
    if (!depthA)
        return std::unexpected(failed(context, depthA.error().description()));
    const auto depthB = depthOf(context, *imageB, model);
    if (!depthB)
        return std::unexpected(failed(context, depthB.error().description()));
    return Pair{renderer(context, *imageA, *depthA), renderer(context, *imageB, *depthB), *depthA, *depthB, folder};
}

// Clamped because the easing formulas rely on a share between 0 and 1; 3.5 seconds gives 0.5.
double progressOf(double seconds)
{
    return std::clamp(seconds / kDemoSeconds, 0.0, 1.0);
}

// Eases in and out with no slope at either end: 0.25 gives 0.156, 0.5 gives 0.5. The input isn't
// clamped, so callers pass 0 to 1.
double smoothstep(double s)
{
    return s * s * (3 - 2 * s);
}

int writeDemo(const Context& context, const Pair& pair, const FrameSource& source, const QString& name,
              const QString& resultLine)
{
    const QString path = folderFile(pair.folder, name);
    const auto written = writeClip(context, source, kDemoSeconds, path);
    if (!written)
        return failed(context, written.error().description());
    context.print(resultLine + path);
    context.open(pair.folder);
    return 0;
}

// `image` scaled by `scale` about `centre` (pixels, y down), edges repeated.
QImage scaledAbout(const QImage& image, QPointF centre, double scale)
{
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    // With a scale of at least 1 and a centre inside the picture, the enlarged image covers this
    // fill completely.
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painter transforms act on a point last call first: move the centre to the origin, scale,
    // move back. With centre 400 and scale 2, x 500 lands on 600 while 400 stays put.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.drawImage(0, 0, image);
    painter.end();
    return out;
}

}  // namespace

QPointF farPoint(const DepthMap& map, QSizeF size)
{
    // Widening to qsizetype before multiplying keeps the size check from overflowing int; it also
    // guards the unchecked indexing below.
    const int w = map.width, h = map.height;
    if (w < 1 || h < 1 || map.values.size() != qsizetype(w) * h)
        return {size.width() * 0.5, size.height() * 0.5};
    // The middle stands if no sample compares below the starting minimum, as with a map of NaN
    // values.
    int row = h / 2, column = w / 2;
    float minimum = std::numeric_limits<float>::max();
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            if (const float v = map.values[qsizetype(y) * w + x]; v < minimum) {
                minimum = v;
                row = y;
                column = x;
            }
    // Rows count from the top, the result from the bottom: row 25 of 100 in a 720-pixel height
    // gives 540.
    return {size.width() * column / w, size.height() * (1 - double(row) / h)};
}

int runTransition(const Context& context)
{
    const auto pair = openPair(context, QStringLiteral("--selftest-transition"), QStringLiteral(".spike/transition"));
    if (!pair)
        return pair.error();
    // Both stills are rendered once and held through the mix. They match the last eased frame of A
    // and the first of B, so the joins don't jump, and a null one stops the command before
    // encoding starts.
    const QImage endOfA = pair->a.frame(1);
    const QImage startOfB = pair->b.frame(0);
    if (endOfA.isNull() || startOfB.isNull())
        return failed(context, QStringLiteral("noDepth"));
    const double unit = context.frameSize.width() / kDesignWidth;
    const QPointF centre(context.frameSize.width() / 2.0, context.frameSize.height() / 2.0);
    const CpuImageOps ops;
    // The captures are references to this function's locals, which stay alive until writeDemo
    // returns.
    const FrameSource source = [&](double t) -> QImage {
        const double p = progressOf(t);
        // Squaring makes A start slowly and speed up towards the join: at p 0.195 its push is only
        // a quarter done.
        if (p < 0.39)
            return pair->a.frame(std::pow(p / 0.39, 2));
        // The mirror image for B, fast at first and then settling: at p 0.755 its push is already
        // three quarters done.
        if (p > 0.51)
            return pair->b.frame(1 - std::pow(1 - (p - 0.51) / 0.49, 2));
        const double s = (p - 0.39) / 0.12;
        QImage mixed = ops.dissolve(endOfA, startOfB, smoothstep(s));
        if (mixed.isNull())
            return {};
        // The sine is zero at both ends of the mix, so the blur grows from nothing and fades
        // again. At p 0.45 it peaks at 34 pixels in a 1280-wide frame, or 51 in a 1920-wide one.
        const QImage blurred = ops.zoomBlur(mixed, centre, 34 * std::sin(M_PI * s) * unit);
        return blurred.isNull() ? mixed : blurred;
    };
    return writeDemo(context, *pair, source, QStringLiteral("transition_demo.mp4"),
                     QStringLiteral("wrote speed-wrap transition demo \u2192 "));
}

int runZoomRamp(const Context& context)
{
    const auto pair = openPair(context, QStringLiteral("--selftest-zoomramp"), QStringLiteral(".spike/zoomramp"));
    if (!pair)
        return pair.error();
    const QSizeF size(context.frameSize);
    // Far points count y from the bottom; the picture's rows from the top.
    const auto downward = [&](QPointF p) { return QPointF(p.x(), size.height() - p.y()); };
    const QPointF farA = downward(farPoint(pair->depthA, size));
    const QPointF farB = downward(farPoint(pair->depthB, size));
    const double unit = context.frameSize.width() / kDesignWidth;
    // A fourteenth of seven seconds, so each ramp lasts half a second on its side of the cut.
    constexpr double halfWidth = 1.0 / 14;
    const CpuImageOps ops;
    const FrameSource source = [&](double t) -> QImage {
        const double p = progressOf(t);
        QImage base;
        double scale = 1, blur = 0;
        QPointF centre;
        bool inRamp = false;
        if (p <= 0.5) {
            base = pair->a.frame(std::pow(p / 0.5, 2));
            if (p > 0.5 - halfWidth) {
                // Runs from 0 to 1 over the last half second of A. Halfway, the scale is 1.35 and
                // the blur 30; at the cut they reach 2.4 and 60.
                const double s = (p - (0.5 - halfWidth)) / halfWidth;
                scale = 1 + 1.4 * s * s;
                blur = 60 * smoothstep(s);
                centre = farA;
                inRamp = true;
            }
        } else {
            base = pair->b.frame(1 - std::pow(1 - (p - 0.5) / 0.5, 2));
            if (p < 0.5 + halfWidth) {
                // Runs from 1 down to 0, so B enters at the same scale and blur A left with, and
                // the cut falls where both are strongest.
                const double k = 1 - smoothstep((p - 0.5) / halfWidth);
                scale = 1 + 1.4 * k;
                blur = 60 * k;
                centre = farB;
                inRamp = true;
            }
        }
        if (!inRamp || base.isNull())
            return base;
        // A scale or blur too small to see is skipped, which spares a needless resampling of the
        // frame.
        QImage effect = scale > 1.001 ? scaledAbout(base, centre, scale) : base;
        if (blur > 0.5)
            if (const QImage blurred = ops.zoomBlur(effect, centre, blur * unit); !blurred.isNull())
                effect = blurred;
        return effect.isNull() ? base : effect;
    };
    return writeDemo(context, *pair, source, QStringLiteral("zoomramp_demo.mp4"),
                     QStringLiteral("wrote speed-ramp crash-zoom demo \u2192 "));
}

}  // namespace DepthSpike
