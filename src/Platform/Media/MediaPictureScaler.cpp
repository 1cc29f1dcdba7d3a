/*
 * Turns decoded frames into premultiplied ARGB32 images through swscale. scaled() first gets a
 * context for the frame and size, then allocates a padded image and has scaleInto() fill it, which
 * finds the same context again. The context is rebuilt only when the source's size, format or
 * colour reading, or the target size, differs from the last key.
 */
#include "Platform/Media/MediaPictureScaler.h"

#include <cstdlib>

namespace {

constexpr qsizetype kRowAlignment = 64;
// FFmpeg's own frame buffers leave 16 + 63 bytes after their last row; a little more here.
constexpr qsizetype kRoomAfter = 128;

int pictureColorspace(const AVFrame* frame)
{
    switch (frame->colorspace) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_BT470BG: return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    default:
        // Untagged: HD and larger is BT.709 by convention, smaller is BT.601.
        return frame->height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

// The YUVJ formats mean full range by themselves, whatever the range tag says; for other formats
// the tag decides.
bool isFullRangePicture(const AVFrame* frame)
{
    switch (AVPixelFormat(frame->format)) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P: return true;
    default: return frame->color_range == AVCOL_RANGE_JPEG;
    }
}

void freePictureBuffer(void* buffer)
{
    std::free(buffer);
}

}  // namespace

MediaPictureScaler::Layout MediaPictureScaler::layout(QSize size)
{
    if (size.isEmpty())
        return {};
    // Rounds the row up to the alignment: 100 pixels are 400 bytes and take a stride of 448.
    const qsizetype stride = (qsizetype(size.width()) * 4 + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    return {stride, stride * size.height() + kRoomAfter};
}

QImage MediaPictureScaler::image(QSize size)
{
    const Layout shape = layout(size);
    if (shape.bytes == 0)
        return {};
    // aligned_alloc wants a multiple of the alignment, which every stride and the room are.
    void* buffer = std::aligned_alloc(size_t(kRowAlignment), size_t(shape.bytes));
    if (!buffer)
        return {};
    // From here the image owns the buffer and frees it through freePictureBuffer when its last
    // copy goes.
    QImage image(static_cast<uchar*>(buffer), size.width(), size.height(), shape.stride,
                 QImage::Format_ARGB32_Premultiplied, &freePictureBuffer, buffer);
    // A null image has not taken the buffer over, so it is released here.
    if (image.isNull())
        std::free(buffer);
    return image;
}

SwsContext* MediaPictureScaler::context(const AVFrame* frame, QSize to)
{
    const Key key{frame->width, frame->height, frame->format, to, pictureColorspace(frame), isFullRangePicture(frame)};
    if (m_context && key == m_key)
        return m_context.get();
    m_context.reset(sws_getContext(key.width, key.height, AVPixelFormat(key.format), to.width(), to.height(),
                                   AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!m_context)
        return nullptr;
    // The output is full-range RGB; the last three values leave brightness, contrast and
    // saturation as they are, 1 << 16 being 1.0 in fixed point.
    sws_setColorspaceDetails(m_context.get(), sws_getCoefficients(key.colorspace), key.fullRange ? 1 : 0,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    // Stored only once the context exists. After a failure the context is null, so the old key
    // cannot match.
    m_key = key;
    return m_context.get();
}

// `into` must not share its pixels with another image: bits() would then detach it into a copy
// laid out by Qt, without the room after the last row.
bool MediaPictureScaler::scaleInto(const AVFrame* frame, QImage& into)
{
    SwsContext* sws = context(frame, into.size());
    if (!sws)
        return false;
    // BGRA in memory is ARGB32 on little-endian machines; every pixel is opaque.
    uint8_t* dst[4] = {into.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(into.bytesPerLine()), 0, 0, 0};
    return sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride) > 0;
}

std::expected<QImage, QString> MediaPictureScaler::scaled(const AVFrame* frame, QSize size)
{
    // Asked for first so that a format swscale cannot take fails before any image memory is
    // allocated.
    if (!context(frame, size))
        return std::unexpected(QStringLiteral("unsupported pixel format"));
    QImage picture = image(size);
    if (picture.isNull())
        return std::unexpected(QStringLiteral("out of memory"));
    if (!scaleInto(frame, picture))
        return std::unexpected(QStringLiteral("unsupported pixel format"));
    return picture;
}
