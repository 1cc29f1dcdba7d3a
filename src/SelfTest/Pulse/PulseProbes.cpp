/*
 * Measuring tools for the pulse self-tests: they read length, size and frames from finished films,
 * reduce pictures to a few comparable numbers and render a job to a file. Colour readings share
 * one path, in which a picture is shrunk to 8 by 8 pixels in a fixed byte order; band brightness
 * is instead averaged over the full-size picture. Probes report failure through a value such as 0,
 * -1 or nullopt, and the caller has to turn it into a failed check.
 */
#include "SelfTest/Pulse/PulseProbes.h"

#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/RenderPipeline.h"

#include <QDir>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace SelfTest::Pulse {

namespace {

// The new image starts with undefined pixels, so it is cleared before drawing. Stretching to a
// square ignores the aspect ratio, which does not matter for averages.
QImage reducedToEight(const QImage& image, QImage::Format format)
{
    QImage small(8, 8, format);
    small.fill(Qt::transparent);
    QPainter painter(&small);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, 8, 8), image);
    painter.end();
    return small;
}

// Data goes to a temporary file that replaces the target only on commit, so a failed encode leaves
// no broken picture under that name. Failures are silent.
void writePng(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG"))
        file.commit();
}

}  // namespace

// Averages 64 pixels and scales each channel to 0 to 1. Colours are premultiplied, so transparent
// areas pull the mean towards black.
Rgb meanRGB(const QImage& image)
{
    const QImage small = reducedToEight(image, QImage::Format_RGBA8888_Premultiplied);
    Rgb sum;
    for (int y = 0; y < 8; ++y) {
        const uchar* row = small.constScanLine(y);
        for (int x = 0; x < 8; ++x) {
            sum.red += row[4 * x];
            sum.green += row[4 * x + 1];
            sum.blue += row[4 * x + 2];
        }
    }
    return {sum.red / 64 / 255, sum.green / 64 / 255, sum.blue / 64 / 255};
}

BrandingTheme hitTheme()
{
    BrandingTheme theme;
    theme.primaryColorHex = QStringLiteral("#101114");
    theme.accentColorHex = QStringLiteral("#C9A227");
    theme.fontName = std::nullopt;
    theme.background = CardBackground::gradientDrift;
    theme.backgroundMode = CardBackgroundMode::brand;
    theme.trimColorHex.clear();
    return theme;
}

// Clamps a negative duration to 0 and gives 0 for a failed probe too, so the two cannot be told
// apart.
double videoSeconds(const QString& path)
{
    return awaitValue([&] {
        const auto info = Media::probe(path);
        return info ? std::max(0.0, info->durationSeconds) : 0.0;
    });
}

// The size is copied out inside the lambda, because the stream pointer belongs to the probe result
// and dies with it. No video gives 0 by 0.
QSizeF trackSize(const QString& path)
{
    return awaitValue([&] {
        const auto info = Media::probe(path);
        const MediaStreamInfo* video = info ? info->firstVideo() : nullptr;
        return video ? QSizeF(video->naturalSize) : QSizeF(0, 0);
    });
}

std::optional<QByteArray> tinySample(const QString& path, double seconds)
{
    const std::optional<QImage> frame = awaitValue([&] { return ClipAnalyzer::frame(path, seconds, 480); });
    if (!frame || frame->isNull())
        return std::nullopt;
    const QImage small = reducedToEight(*frame, QImage::Format_RGBA8888_Premultiplied);
    QByteArray bytes;
    // Each row is 8 pixels of 4 bytes, so the sample is 256 bytes long, alpha included.
    for (int y = 0; y < 8; ++y)
        bytes.append(reinterpret_cast<const char*>(small.constScanLine(y)), 32);
    return bytes;
}

// Mean brightness of a horizontal band, from 0 to 1, or -1 when there is nothing to measure. The
// limits are fractions counted from the bottom edge, while rows count from the top: in a picture
// 100 rows high, 0.25 to 0.5 covers rows 50 to 74.
double bandLuma(const QImage& image, double from, double to)
{
    const QImage drawn = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (drawn.isNull())
        return -1;
    const int height = drawn.height();
    const int first = std::max(0, int(std::floor((1 - to) * height)));
    const int last = std::min(height, int(std::floor((1 - from) * height)));
    if (last <= first || drawn.width() == 0)
        return -1;
    double sum = 0;
    for (int y = first; y < last; ++y) {
        const uchar* row = drawn.constScanLine(y);
        for (int x = 0; x < drawn.width(); ++x)
            sum += (row[4 * x] + row[4 * x + 1] + row[4 * x + 2]) / 765.0;
    }
    return sum / (double(last - first) * drawn.width());
}

void extractFrames(const QString& film, const QString& folder)
{
    awaitValue([&] {
        auto reader = MediaFrameReader::open(film);
        if (!reader)
            return;
        const double duration = (*reader)->durationSeconds();
        // Written as a negation so that a duration that is not a number is refused as well.
        if (!(duration > 0))
            return;
        QList<double> times;
        for (double t = 0; t < std::min(duration, 4.0); t += 0.1)
            times.append(t);
        // Twelve samples over the whole film, but at least a second apart: 15 s gives a step of
        // 1.25, 6 s a step of 1 and so six samples.
        const double step = std::max(duration / 12, 1.0);
        for (int k = 0; k * step < duration; ++k)
            times.append(k * step);
        std::ranges::stable_sort(times);
        for (const double t : times) {
            MediaFrameRequest request;
            request.seconds = t;
            const auto image = (*reader)->frame(request);
            if (!image)
                continue;
            // Zero padding, as in f-01.25s.png, keeps names in time order below 100 s. Time 0 is
            // in both series, so its file is simply written twice.
            writePng(*image, QDir(folder).filePath(QString::asprintf("f-%05.2fs.png", t)));
        }
    });
}

// An empty result counts as an error, which is what makes taking the first film valid. Any further
// films are ignored.
std::expected<QString, QString> renderFilm(const RenderJob& job, RenderFormat format)
{
    const RenderPipeline::Result films = awaitValue([&] { return RenderPipeline().render(job, format, nullptr, {}); });
    if (!films)
        return std::unexpected(films.error().description());
    if (films->isEmpty())
        return std::unexpected(QStringLiteral("the render wrote no film"));
    return films->first();
}

}  // namespace SelfTest::Pulse
