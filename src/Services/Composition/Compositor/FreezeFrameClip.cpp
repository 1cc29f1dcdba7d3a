#include "Services/Composition/Compositor/FreezeFrameClip.h"

#include "Platform/MediaFrameReader.h"
#include "Platform/MediaWriter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace FreezeFrameClip {

namespace {

// The encoder takes whole 4:2:0 blocks: odd sides go up to the next even number.
int evenSide(double side)
{
    const int rounded = std::max(2, int(std::lround(side)));
    return rounded + (rounded % 2);
}

}  // namespace

int frameCount(double seconds)
{
    const double frames = std::round(seconds * kFrameRate);
    return frames < 2 || !std::isfinite(frames) ? 1 : int(frames);
}

std::expected<void, CompositorError> write(const QString& sourcePath, double atSeconds, QSize naturalSize,
                                           double seconds, const QString& path, std::stop_token stop)
{
    MediaFrameRequest request;
    // The frame showing just before the window's end, however long ago it began: frames of a
    // sparse clip (a slide, a time-lapse) lie far apart, and a bound would fail the whole film.
    request.seconds = std::max(atSeconds - 0.02, 0.0);
    request.notAfter = true;
    request.storedOrientation = true;
    auto picture = Media::grabFrame(sourcePath, request);
    if (!picture)
        return std::unexpected(
            CompositorError::exportFailed(QStringLiteral("could not grab the freeze frame: ") + picture.error().description()));
    if (stop.stop_requested())
        return std::unexpected(CompositorError::cancelled());

    const QSize size(evenSide(naturalSize.width()), evenSide(naturalSize.height()));
    QImage still(size, QImage::Format_ARGB32_Premultiplied);
    still.fill(Qt::black);
    {
        QPainter painter(&still);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), *picture);
    }
    auto frame = MediaVideoFrame::fromImage(still);
    if (!frame)
        return std::unexpected(CompositorError::exportFailed(frame.error().description()));

    MediaWriterSettings settings;
    settings.videoSize = size;
    settings.frameRate = kFrameRate;
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return std::unexpected(CompositorError::exportFailed(writer.error().description()));
    // One picture, converted once and handed to the encoder for every frame of the hold.
    const int frames = frameCount(seconds);
    for (int i = 0; i < frames; ++i) {
        if (stop.stop_requested())
            return std::unexpected(CompositorError::cancelled());
        if (auto added = (*writer)->addFrame(frame->sharedCopy()); !added)
            return std::unexpected(CompositorError::exportFailed(added.error().description()));
    }
    if (auto finished = (*writer)->finish(); !finished)
        return std::unexpected(CompositorError::exportFailed(finished.error().description()));
    return {};
}

}  // namespace FreezeFrameClip
