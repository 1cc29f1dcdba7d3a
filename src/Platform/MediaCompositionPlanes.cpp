#include "Platform/MediaCompositionPlanes.h"

#include "Platform/MediaFFmpeg.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cmath>

namespace {

// Positions this close count as the same, in pixels.
constexpr double kPlaneSlack = 1e-3;

int planeStride(int width)
{
    // Rows start on cache lines, as the vector loops of the encoder and OpenCV like them.
    return (width + 63) & ~63;
}

bool isEncoderYuv(const AVFrame& picture)
{
    // Untagged HD is BT.709 by convention, as the frame reader and the writer take it too.
    const bool bt709 = picture.colorspace == AVCOL_SPC_BT709
        || (picture.colorspace == AVCOL_SPC_UNSPECIFIED && picture.height >= 720);
    return picture.format == AV_PIX_FMT_YUV420P && bt709 && picture.color_range != AVCOL_RANGE_JPEG
        && picture.width > 0 && picture.height > 0 && picture.data[0] && picture.data[1] && picture.data[2];
}

// Along one axis, plane sample `i` of the picture lands on frame sample `scale · i + offset`.
struct PlaneAxis {
    double scale = 1;
    double offset = 0;

    bool identity() const { return std::abs(scale - 1) < 1e-9 && std::abs(offset) < kPlaneSlack; }
};

// Samples sit in the middle of their pixels, as drawing takes them: luma sample i at i + ½, a
// chroma sample in the middle of its 2 × 2 block, at 2i + 1 in luma pixels.
PlaneAxis planeAxis(double scale, double offset, bool chroma)
{
    if (chroma)
        return {scale, (scale + offset - 1) / 2};
    return {scale, offset + scale / 2 - 0.5};
}

// `source` as the picture's layer shows it over the whole of `target`: bilinear, as drawing
// with smooth transforms samples too.
void warpPlane(const cv::Mat& source, cv::Mat& target, PlaneAxis x, PlaneAxis y)
{
    const cv::Matx23d back(1 / x.scale, 0, -x.offset / x.scale, 0, 1 / y.scale, -y.offset / y.scale);
    cv::warpAffine(source, target, back, target.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
}

// One plane of the frame, the layers laid bottom first over black.
void composePlane(const std::vector<MediaPlaneLayer>& layers, int plane, cv::Mat& target)
{
    const bool chroma = plane > 0;
    // The plane beneath the next layer: empty for black, else a source plane or `target`.
    cv::Mat under;
    thread_local cv::Mat scratch;
    for (const MediaPlaneLayer& layer : layers) {
        const AVFrame& picture = *layer.picture;
        const int width = chroma ? (picture.width + 1) / 2 : picture.width;
        const int height = chroma ? (picture.height + 1) / 2 : picture.height;
        const cv::Mat source(height, width, CV_8UC1, picture.data[plane], size_t(picture.linesize[plane]));
        const PlaneAxis x = planeAxis(layer.toFrame.m11(), layer.toFrame.dx(), chroma);
        const PlaneAxis y = planeAxis(layer.toFrame.m22(), layer.toFrame.dy(), chroma);
        const bool asIs = x.identity() && y.identity() && source.size() == target.size();
        if (layer.opacity >= 1) {
            if (asIs) {
                under = source;
            } else {
                warpPlane(source, target, x, y);
                under = target;
            }
            continue;
        }
        cv::Mat shown = source;
        if (!asIs) {
            // `target` may be what lies beneath, so the layer is enlarged beside it.
            scratch.create(target.size(), CV_8UC1);
            warpPlane(source, scratch, x, y);
            shown = scratch;
        }
        if (under.empty()) {
            target.setTo(chroma ? 128 : 16);
            under = target;
        }
        cv::addWeighted(shown, layer.opacity, under, 1 - layer.opacity, 0, target);
        under = target;
    }
    if (under.empty())
        target.setTo(chroma ? 128 : 16);
    else if (under.data != target.data)
        under.copyTo(target);
}

}  // namespace

MediaCompositionPlanes::MediaCompositionPlanes(QSize size)
    : m_size(size)
    , m_lumaStride(planeStride(size.width()))
    , m_chromaStride(planeStride((size.width() + 1) / 2))
{
    const size_t bytes = size_t(m_lumaStride) * size.height() + 2 * size_t(m_chromaStride) * ((size.height() + 1) / 2);
    if (!size.isEmpty())
        m_pool = av_buffer_pool_init(bytes, nullptr);
}

MediaCompositionPlanes::~MediaCompositionPlanes()
{
    // Frames still with the encoder keep their buffers; the pool goes with the last of them.
    av_buffer_pool_uninit(&m_pool);
}

bool MediaCompositionPlanes::suits(const std::vector<MediaPlaneLayer>& layers) const
{
    if (!m_pool || m_size.width() % 2 || m_size.height() % 2)
        return false;
    for (const MediaPlaneLayer& layer : layers) {
        if (!layer.picture || !isEncoderYuv(*layer.picture) || !(layer.opacity > 0))
            return false;
        const QTransform& t = layer.toFrame;
        if (t.type() > QTransform::TxScale)
            return false;
        // Shrinking would want more than bilinear sampling to keep from aliasing.
        if (t.m11() < 1 - 1e-9 || t.m22() < 1 - 1e-9)
            return false;
        const QRectF covered = t.mapRect(QRectF(0, 0, layer.picture->width, layer.picture->height));
        if (covered.left() > kPlaneSlack || covered.top() > kPlaneSlack
            || covered.right() < m_size.width() - kPlaneSlack || covered.bottom() < m_size.height() - kPlaneSlack)
            return false;
    }
    return true;
}

std::optional<MediaVideoFrame> MediaCompositionPlanes::compose(const std::vector<MediaPlaneLayer>& layers) const
{
    MediaFFmpeg::FramePtr frame = MediaFFmpeg::makeFrame();
    if (!frame || !m_pool)
        return std::nullopt;
    frame->buf[0] = av_buffer_pool_get(m_pool);
    if (!frame->buf[0])
        return std::nullopt;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = m_size.width();
    frame->height = m_size.height();
    frame->color_primaries = AVCOL_PRI_BT709;
    frame->color_trc = AVCOL_TRC_BT709;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_range = AVCOL_RANGE_MPEG;
    uint8_t* at = frame->buf[0]->data;
    const int chromaHeight = (m_size.height() + 1) / 2;
    frame->data[0] = at;
    frame->linesize[0] = m_lumaStride;
    frame->data[1] = at + size_t(m_lumaStride) * m_size.height();
    frame->linesize[1] = m_chromaStride;
    frame->data[2] = frame->data[1] + size_t(m_chromaStride) * chromaHeight;
    frame->linesize[2] = m_chromaStride;
    frame->extended_data = frame->data;
    for (int plane = 0; plane < 3; ++plane) {
        const bool chroma = plane > 0;
        cv::Mat target(chroma ? chromaHeight : m_size.height(), chroma ? (m_size.width() + 1) / 2 : m_size.width(),
                       CV_8UC1, frame->data[plane], size_t(frame->linesize[plane]));
        composePlane(layers, plane, target);
    }
    return MediaVideoFrame::fromDecoded(*frame);
}
