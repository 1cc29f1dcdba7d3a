#include "Platform/Media/MediaCompositionPlacer.h"

#include "Platform/Media/MediaFFmpeg.h"

#include <QRectF>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// Positions this close count as the same, in pixels.
constexpr double kPlacingSlack = 1e-3;
// Rows and columns turned a square at a time, so that both the rows read and those written stay
// in the first-level cache.
constexpr int kTurnTile = 64;

bool nearZero(double value)
{
    return std::abs(value) < 1e-9;
}

// How the stored picture's axes lie in the frame: `turned` when its x runs along the frame's y
// (a quarter turn either way), and along each of the frame's axes whether it runs backwards.
struct Orientation {
    bool turned = false;
    bool backX = false;
    bool backY = false;

    bool upright() const { return !turned && !backX && !backY; }
};

std::optional<Orientation> orientationOf(const QTransform& t)
{
    if (t.type() >= QTransform::TxProject)
        return std::nullopt;
    if (nearZero(t.m12()) && nearZero(t.m21()) && !nearZero(t.m11()) && !nearZero(t.m22()))
        return Orientation{false, t.m11() < 0, t.m22() < 0};
    // Frame x = m21 · stored y, frame y = m12 · stored x.
    if (nearZero(t.m11()) && nearZero(t.m22()) && !nearZero(t.m12()) && !nearZero(t.m21()))
        return Orientation{true, t.m21() < 0, t.m12() < 0};
    return std::nullopt;
}

bool isBt709(const AVFrame& picture)
{
    // Untagged HD is BT.709 by convention, as the frames' other conversions take it too.
    return picture.colorspace == AVCOL_SPC_BT709
        || (picture.colorspace == AVCOL_SPC_UNSPECIFIED && picture.height >= 720);
}

bool isFullRange(const AVFrame& picture)
{
    switch (AVPixelFormat(picture.format)) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P: return true;
    default: return picture.color_range == AVCOL_RANGE_JPEG;
    }
}

bool readableFormat(const AVFrame& picture)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(picture.format));
    if (!desc || desc->nb_components != 3)
        return false;
    constexpr auto refused = AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL
        | AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_ALPHA | AV_PIX_FMT_FLAG_BAYER | AV_PIX_FMT_FLAG_FLOAT;
    return !(desc->flags & refused) && sws_isSupportedInput(AVPixelFormat(picture.format)) > 0;
}

// The window of the picture that the frame shows, in whole pixels: its left and top on the
// chroma grid, so that every plane starts at a sample of its own.
struct Crop {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

Crop cropOf(const AVFrame& picture, const QTransform& toFrame, QSize frame)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(picture.format));
    const int stepX = 1 << desc->log2_chroma_w;
    const int stepY = 1 << desc->log2_chroma_h;
    const QRectF shown = toFrame.inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(frame)));
    const auto axis = [](double start, double length, int step, int samples, int& first, int& count) {
        first = std::clamp(int(std::lround(start / step)) * step, 0, std::max(0, samples - step));
        count = std::clamp(int(std::lround(length)), 1, samples - first);
    };
    Crop crop;
    axis(shown.left(), shown.width(), stepX, picture.width, crop.left, crop.width);
    axis(shown.top(), shown.height(), stepY, picture.height, crop.top, crop.height);
    return crop;
}

// One scaler for each thread that places pictures: a film places pictures of the same few shapes
// over and over, and building a scaler costs more than using it.
class PlacingScaler {
public:
    SwsContext* context(const AVFrame& picture, const Crop& crop, QSize to)
    {
        const Key key{crop.width, crop.height, picture.format, to, isFullRange(picture)};
        if (m_context && key == m_key)
            return m_context.get();
        // Bicubic, which swscale scales with its vector code from 8- and 10-bit samples alike, and
        // widens when it shrinks so that a 4K picture shrunk to a film does not alias.
        m_context.reset(sws_getContext(key.width, key.height, AVPixelFormat(key.format), to.width(), to.height(),
                                       AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!m_context)
            return nullptr;
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(m_context.get(), bt709, key.fullRange ? 1 : 0, bt709, 0, 0, 1 << 16, 1 << 16);
        m_key = key;
        return m_context.get();
    }

    // Planes of `size` in the picture's stored orientation, to be turned onto the frame's.
    AVFrame* staged(QSize size)
    {
        if (m_staged && m_staged->width == size.width() && m_staged->height == size.height())
            return m_staged.get();
        m_staged = MediaFFmpeg::makeBt709Frame(size);
        if (m_staged && av_frame_get_buffer(m_staged.get(), 64) < 0)
            m_staged.reset();
        return m_staged.get();
    }

private:
    struct Key {
        int width = 0;
        int height = 0;
        int format = AV_PIX_FMT_NONE;
        QSize to;
        bool fullRange = false;

        bool operator==(const Key&) const = default;
    };
    MediaFFmpeg::SwsPtr m_context;
    Key m_key;
    MediaFFmpeg::FramePtr m_staged;
};

// One plane of the frame from the same plane staged in the picture's orientation.
void turnPlane(const std::uint8_t* staged, int stagedStride, int stagedWidth, int stagedHeight, std::uint8_t* out,
               int outStride, int width, int height, Orientation o)
{
    if (!o.turned) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* in = staged + std::ptrdiff_t(o.backY ? stagedHeight - 1 - y : y) * stagedStride;
            std::uint8_t* row = out + std::ptrdiff_t(y) * outStride;
            if (!o.backX) {
                std::memcpy(row, in, size_t(width));
            } else {
                for (int x = 0; x < width; ++x)
                    row[x] = in[stagedWidth - 1 - x];
            }
        }
        return;
    }
    // Frame column x is staged row `x` (or from the bottom), frame row y staged column `y` (or
    // from the right).
    for (int y0 = 0; y0 < height; y0 += kTurnTile) {
        const int y1 = std::min(height, y0 + kTurnTile);
        for (int x0 = 0; x0 < width; x0 += kTurnTile) {
            const int x1 = std::min(width, x0 + kTurnTile);
            for (int y = y0; y < y1; ++y) {
                const int column = o.backY ? stagedWidth - 1 - y : y;
                std::uint8_t* row = out + std::ptrdiff_t(y) * outStride;
                if (!o.backX) {
                    const std::uint8_t* in = staged + column + std::ptrdiff_t(x0) * stagedStride;
                    for (int x = x0; x < x1; ++x, in += stagedStride)
                        row[x] = *in;
                } else {
                    const std::uint8_t* in = staged + column + std::ptrdiff_t(stagedHeight - 1 - x0) * stagedStride;
                    for (int x = x0; x < x1; ++x, in -= stagedStride)
                        row[x] = *in;
                }
            }
        }
    }
}

}  // namespace

namespace MediaCompositionPlacer {

bool suits(const AVFrame& picture, const QTransform& toFrame, QSize frame)
{
    if (frame.isEmpty() || frame.width() % 2 || frame.height() % 2 || picture.width < 2 || picture.height < 2
        || !picture.data[0] || !isBt709(picture) || !readableFormat(picture))
        return false;
    if (!orientationOf(toFrame))
        return false;
    const QRectF covered = toFrame.mapRect(QRectF(0, 0, picture.width, picture.height));
    return covered.left() <= kPlacingSlack && covered.top() <= kPlacingSlack
        && covered.right() >= frame.width() - kPlacingSlack && covered.bottom() >= frame.height() - kPlacingSlack;
}

bool place(const AVFrame& picture, const QTransform& toFrame, AVFrame& into)
{
    const QSize frame(into.width, into.height);
    if (into.format != AV_PIX_FMT_YUV420P || !suits(picture, toFrame, frame))
        return false;
    const Orientation o = *orientationOf(toFrame);
    const Crop crop = cropOf(picture, toFrame, frame);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(picture.format));
    int steps[4] = {};
    av_image_fill_max_pixsteps(steps, nullptr, desc);
    const std::uint8_t* source[4] = {};
    for (int plane = 0; plane < 4 && picture.data[plane]; ++plane) {
        const bool chroma = plane == 1 || plane == 2;
        const int x = chroma ? crop.left >> desc->log2_chroma_w : crop.left;
        const int y = chroma ? crop.top >> desc->log2_chroma_h : crop.top;
        source[plane] = picture.data[plane] + std::ptrdiff_t(y) * picture.linesize[plane] + std::ptrdiff_t(x) * steps[plane];
    }

    thread_local PlacingScaler scaler;
    const QSize stagedSize = o.turned ? frame.transposed() : frame;
    SwsContext* sws = scaler.context(picture, crop, stagedSize);
    if (!sws)
        return false;
    if (o.upright())
        return sws_scale(sws, source, picture.linesize, 0, crop.height, into.data, into.linesize) > 0;
    AVFrame* staged = scaler.staged(stagedSize);
    if (!staged || sws_scale(sws, source, picture.linesize, 0, crop.height, staged->data, staged->linesize) <= 0)
        return false;
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane > 0 ? 1 : 0;
        turnPlane(staged->data[plane], staged->linesize[plane], staged->width >> shift, staged->height >> shift,
                  into.data[plane], into.linesize[plane], frame.width() >> shift, frame.height() >> shift, o);
    }
    return true;
}

}  // namespace MediaCompositionPlacer
