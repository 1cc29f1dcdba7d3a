/*
 * Converts an opaque image once into a BT.709 4:2:0 frame and keeps that frame for readers.
 * fromImage is the one way to make such an object and hands it out shared and const, so the planes
 * stay as converted.
 */
#include "Platform/Media/MediaPlanePicture.h"

#include "Platform/Media/MediaColorConversion.h"
#include "Platform/Media/MediaFFmpeg.h"

extern "C" {
#include <libavutil/frame.h>
}

struct MediaPlanePicture::Data {
    MediaFFmpeg::FramePtr frame;
};

MediaPlanePicture::MediaPlanePicture()
    : d(std::make_unique<Data>())
{
}

MediaPlanePicture::~MediaPlanePicture() = default;

std::shared_ptr<const MediaPlanePicture> MediaPlanePicture::fromImage(const QImage& image)
{
    const QSize size = image.size();
    // Each chroma sample covers two by two pixels, so both sides must be even: 6 × 4 passes, 5 × 4
    // gives none.
    if (image.format() != QImage::Format_RGB32 || size.width() < 4 || size.height() < 4 || size.width() % 2
        || size.height() % 2)
        return {};
    std::shared_ptr<MediaPlanePicture> picture(new MediaPlanePicture());
    picture->d->frame = MediaFFmpeg::makeBt709Frame(size);
    AVFrame* frame = picture->d->frame.get();
    // Aligned rows with room past the last, as the vector loops that read the planes want.
    if (!frame || av_frame_get_buffer(frame, 0) < 0)
        return {};
    MediaColorConversion::bgraToBt709I420(image.constBits(), int(image.bytesPerLine()), size.width(), size.height(),
                                          frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1],
                                          frame->data[2], frame->linesize[2]);
    return picture;
}

// Needs no check for a missing frame, nor does planes(): fromImage hands out no picture whose
// frame could not be made.
QSize MediaPlanePicture::size() const
{
    return QSize(d->frame->width, d->frame->height);
}

const AVFrame* MediaPlanePicture::planes() const
{
    return d->frame.get();
}
