/*
 * Turns one photo into depth pictures, parallax stills or parallax clips. All four commands begin
 * with openPhoto, which gives the decoded photo, the model path and the output folder, or the exit
 * status to return. The plain depth command loads the model itself, so it can time the inference
 * and report the raw range, and it builds its wiggle frames by shifting pixels here. The other
 * three get their map from depthOf and leave the drawing to ParallaxRenderer, at five moments,
 * over one clip, or over three clips of different strength.
 */
#include "SelfTest/DepthSpike.h"

#include "SelfTest/DepthSpikeShared.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace DepthSpike {

namespace {

using namespace Shared;

const QString kDepthFlag = QStringLiteral("--selftest-depth");
const QString kParallaxFlag = QStringLiteral("--selftest-parallax");
const QString kClipFlag = QStringLiteral("--selftest-parallaxclip");
const QString kCompareFlag = QStringLiteral("--selftest-parallaxcompare");
// Must stay above 1, because the phase is worked out by dividing by one less than this.
constexpr int kWiggleFrames = 12;
constexpr double kClipSeconds = 5;

QString usageLine(const QString& flag)
{
    return QStringLiteral("usage: %1 <imagePath> [model.onnx] [outDir]").arg(flag);
}

// The photo and its paths, read the way all four commands read them.
struct Opening {
    QImage image;
    // Can be empty, which the depth command checks for before it tries to load anything.
    QString model;
    QString folder;
};

// Either the opening or the exit status the command ends with.
std::expected<Opening, int> openPhoto(const Context& context, const QString& flag, const QString& defaultFolder)
{
    const auto read = Shared::read(context.arguments, flag, 1, {QString(), defaultFolder});
    if (!read)
        return std::unexpected(usage(context, usageLine(flag)));
    const QString folder = read->optional[1];
    QDir().mkpath(folder);
    auto image = decode(read->required[0]);
    if (!image)
        return std::unexpected(failed(context, QStringLiteral("badImage")));
    return Opening{*image, modelPath(context, read->optional[0]), folder};
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1\u00d7%2").arg(size.width()).arg(size.height());
}

// Seconds of a five-second clip as the share of its push.
double clipShare(double seconds)
{
    // 2.5 seconds gives 0.5. Times outside the clip hold the first or last position instead of
    // running past the push.
    return std::min(std::max(seconds / kClipSeconds, 0.0), 1.0);
}

// The colour source stretched onto the map's grid, shifted sideways by depth.
QImage wiggleFrame(const QImage& colour, const QList<float>& depth, int width, int height, double phase, double shift)
{
    // The pixel loops read raw memory, so `colour` must already be width by height with four bytes
    // per pixel, and `depth` must hold width times height values from 0 to 1. The depth command
    // prepares both.
    QImage frame(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) {
        uchar* out = frame.scanLine(y);
        const uchar* row = colour.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const double d = depth[qsizetype(y) * width + x];
            // Depth 0.5 is the pivot and doesn't move. With shift 14 and phase 1, depth 1 reads 14
            // pixels to the left and depth 0 reads 14 to the right, so the two slide in opposite
            // directions. The clamp repeats the edge column where the read would leave the row.
            const double sx = std::clamp(x - phase * shift * (d - 0.5) * 2, 0.0, double(width - 1));
            const int x0 = int(sx);
            // In the last column both neighbours are the same pixel, which keeps the read inside
            // the row.
            const int x1 = std::min(x0 + 1, width - 1);
            const double fx = sx - x0;
            for (int c = 0; c < 4; ++c) {
                // Blends the two neighbouring columns, so motion of less than a pixel stays
                // smooth: a source position of 10.25 takes a quarter of column 11. Alpha is
                // blended like the colours, which suits premultiplied pixels.
                const double v = row[x0 * 4 + c] + fx * (row[x1 * 4 + c] - row[x0 * 4 + c]);
                out[x * 4 + c] = uchar(std::clamp(v, 0.0, 255.0));
            }
        }
    }
    return frame;
}

// The largest sideways shift, in pixels of the depth map's grid. Missing, unreadable or infinite
// text gives 14; zero stops the motion and a negative number reverses it.
double wiggleShift(const Context& context)
{
    const std::optional<QString> text = context.environment ? context.environment("DEPTH_SHIFT") : std::nullopt;
    bool ok = false;
    const double value = text ? text->trimmed().toDouble(&ok) : 0;
    return ok && std::isfinite(value) ? value : 14;
}

}  // namespace

int run(const Context& context)
{
    const auto opening = openPhoto(context, kDepthFlag, QStringLiteral(".spike/out"));
    if (!opening)
        return opening.error();
    const QImage& image = opening->image;
    context.print(QStringLiteral("loaded image ") + sizeText(image.size()));

    if (opening->model.isEmpty())
        return failed(context, QStringLiteral("modelLoad(%1)").arg(DepthError::modelMissing().description()));
    const auto model = context.loadModel(opening->model);
    if (!model)
        return failed(context, QStringLiteral("modelLoad(%1)").arg(model.error().description()));
    QElapsedTimer timer;
    // Started after the model is loaded, so only the inference is measured.
    timer.start();
    const auto raw = (*model)->estimate(image);
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    if (!raw)
        return failed(context, raw.error().kind == DepthError::Kind::noDepth ? QStringLiteral("noDepth")
                                                                              : raw.error().description());
    const int w = raw->width, h = raw->height;
    // The map is indexed directly from here on, so its value count has to match its dimensions
    // first.
    if (w < 1 || h < 1 || raw->values.size() != qsizetype(w) * h)
        return failed(context, QStringLiteral("noDepth"));
    context.print(QString::asprintf("depth inference: %.0f ms", milliseconds));

    float minimum = std::numeric_limits<float>::max();
    // The lowest finite float; numeric_limits min() would be the smallest positive one and would
    // miss negative values.
    float maximum = -std::numeric_limits<float>::max();
    for (const float v : raw->values) {
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }
    // The floor avoids dividing by zero on a flat map, whose values then all become 0. Otherwise
    // the range maps onto 0 to 1: between 2 and 10, a value of 4 becomes 0.25.
    const float range = std::max(maximum - minimum, 0.0001f);
    QList<float> normalised = raw->values;
    for (float& v : normalised)
        v = (v - minimum) / range;
    context.print(QStringLiteral("depth map %1  range[%2\u2026%3]")
                      .arg(sizeText(QSize(w, h)), QString::asprintf("%.2f", minimum), QString::asprintf("%.2f", maximum)));
    writeGray(normalised, w, h, folderFile(opening->folder, QStringLiteral("depth.png")));

    // Stretched to the map's grid whatever its proportions, so each colour pixel has its own depth
    // value. The wiggle frames therefore have the map's size, not the context's frame size.
    const QImage colour =
        image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const double shift = wiggleShift(context);
    for (int f = 0; f < kWiggleFrames; ++f) {
        // Sweeps evenly from -1 in frame 0 to 1 in frame 11. With an even count no frame sits at
        // rest; the middle two are at about -0.09 and 0.09.
        const double phase = double(f) / (kWiggleFrames - 1) * 2 - 1;
        writePng(wiggleFrame(colour, normalised, w, h, phase, shift),
                 folderFile(opening->folder, QString::asprintf("frame_%02d.png", f)));
    }
    context.print(QStringLiteral("wrote depth.png + %1 parallax frames").arg(kWiggleFrames));
    context.open(opening->folder);
    context.print(QStringLiteral("Depth spike done \u2192 ") + opening->folder);
    return 0;
}

int runParallax(const Context& context)
{
    const auto opening = openPhoto(context, kParallaxFlag, QStringLiteral(".spike/parallax"));
    if (!opening)
        return opening.error();
    const auto depth = depthOf(context, opening->image, opening->model);
    if (!depth)
        return failed(context, depth.error().description());
    context.print(QStringLiteral("depth ") + sizeText(QSize(depth->width, depth->height)));
    const ParallaxRenderer parallax = renderer(context, opening->image, *depth);
    QElapsedTimer timer;
    timer.start();
    // The loop bound and the average below repeat the count of five, so they must change with this
    // list.
    constexpr double times[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    for (int j = 0; j < 5; ++j) {
        const QImage frame = parallax.frame(times[j]);
        // A frame that couldn't be rendered is left out without ending the command. File names
        // carry the index and the share in percent, such as parallax_01_t25.png.
        if (!frame.isNull())
            writePng(frame, folderFile(opening->folder,
                                       QString::asprintf("parallax_%02d_t%02d.png", j, int(times[j] * 100))));
    }
    const double perFrame = timer.nsecsElapsed() / 1e6 / 5;
    context.print(QStringLiteral("rendered 5 frames @%1, ~%2 ms/frame \u2192 %3")
                      .arg(sizeText(context.frameSize), QString::asprintf("%.0f", perFrame), opening->folder));
    context.open(opening->folder);
    return 0;
}

int runParallaxClip(const Context& context)
{
    const auto opening = openPhoto(context, kClipFlag, QStringLiteral(".spike/clip"));
    if (!opening)
        return opening.error();
    const auto depth = depthOf(context, opening->image, opening->model);
    if (!depth)
        return failed(context, depth.error().description());
    const ParallaxRenderer parallax = renderer(context, opening->image, *depth);
    const QString clip = folderFile(opening->folder, QStringLiteral("parallax_clip.mp4"));
    // The push advances at constant speed, with no easing. The renderer is captured by reference
    // and so must live until writeClip returns.
    const auto written = writeClip(
        context, [&parallax](double t) { return parallax.frame(clipShare(t)); }, kClipSeconds, clip);
    if (!written)
        return failed(context, written.error().description());
    context.print(QStringLiteral("wrote parallax clip \u2192 ") + clip);
    context.open(clip);
    return 0;
}

int runParallaxCompare(const Context& context)
{
    const auto opening = openPhoto(context, kCompareFlag, QStringLiteral(".spike/compare"));
    if (!opening)
        return opening.error();
    const auto depth = depthOf(context, opening->image, opening->model);
    if (!depth)
        return failed(context, depth.error().description());
    // The depth map is estimated once and reused, so the clips differ only in amplitude. That
    // number also names the file: 0.14 gives parallax_amp014.mp4.
    for (const double amplitude : {0.10, 0.14, 0.20}) {
        const ParallaxRenderer parallax = renderer(context, opening->image, *depth, amplitude);
        const QString name = QString::asprintf("parallax_amp%03d.mp4", int(amplitude * 100));
        const auto written = writeClip(
            context, [&parallax](double t) { return parallax.frame(clipShare(t)); }, kClipSeconds,
            folderFile(opening->folder, name));
        // The first failed clip ends the command, and clips finished before it stay in the folder.
        if (!written)
            return failed(context, written.error().description());
        context.print(QStringLiteral("wrote %1 (parallaxAmp %2)").arg(name, QString::number(amplitude)));
    }
    context.print(QStringLiteral("parallax comparison \u2192 %1  (amp 0.10 subtle / 0.14 current / 0.20 strong)")
                      .arg(opening->folder));
    context.open(opening->folder);
    return 0;
}

}  // namespace DepthSpike
