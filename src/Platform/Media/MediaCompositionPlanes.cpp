#include "Platform/Media/MediaCompositionPlanes.h"

#include "Platform/Media/MediaFFmpeg.h"

#include <opencv2/core.hpp>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Positions this close count as the same, in pixels.
constexpr double kPlaneSlack = 1e-3;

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

// Where one frame sample along an axis takes its picture samples from: the first of two and
// the second's weight in 128ths, the picture's edge repeated beyond it.
struct PlaneTap {
    int first = 0;
    int weight = 0;
};

PlaneTap planeTap(int at, PlaneAxis axis, int samples)
{
    const double from = std::clamp((at - axis.offset) / axis.scale, 0.0, double(samples - 1));
    const int first = std::min(int(from), samples - 2);
    return {first, std::min(127, int(std::lround((from - first) * 128)))};
}

// `source` as the picture's layer shows it over the whole of `target`: bilinear, as drawing
// with smooth transforms samples too. Each picture row is spread across once (kept while two
// frame rows share it) and each frame row is the mix of two of those, a loop that vector
// instructions do eight samples at a time; OpenCV's general warp takes four times as long.
void warpPlane(const cv::Mat& source, cv::Mat& target, PlaneAxis x, PlaneAxis y)
{
    const int width = target.cols;
    thread_local std::vector<PlaneTap> columns;
    // Each column's two weights side by side (the first sample's, the second's), for the
    // vector loop's multiply-add of a sample pair.
    thread_local std::vector<std::int16_t> weights;
    thread_local std::vector<std::int16_t> spread[2];
    columns.resize(size_t(width));
    weights.resize(2 * size_t(width));
    for (int i = 0; i < width; ++i) {
        const PlaneTap tap = planeTap(i, x, source.cols);
        columns[size_t(i)] = tap;
        weights[2 * size_t(i)] = std::int16_t(128 - tap.weight);
        weights[2 * size_t(i) + 1] = std::int16_t(tap.weight);
    }
    int spreadRow[2] = {-1, -1};
    // Picture row `row` spread to the frame's width, in 32nds of a level.
    const auto spreadOut = [&](int row) -> const std::int16_t* {
        for (int k = 0; k < 2; ++k)
            if (spreadRow[k] == row)
                return spread[k].data();
        const int k = spreadRow[0] == row - 1 ? 1 : 0;
        spread[k].resize(size_t(width));
        const std::uint8_t* in = source.ptr<std::uint8_t>(row);
        std::int16_t* out = spread[k].data();
        int i = 0;
#if defined(__SSE2__)
        // a · (128 − w) + b · w is a · 128 + (b − a) · w, at most 255 · 128: the pairs of
        // neighbouring samples are multiplied and added by their weights four at a time, giving
        // what the loop below gives sample for sample.
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= width; i += 8) {
            __m128i pairs = zero;
            const auto pairAt = [&](int column) {
                std::uint16_t pair;
                std::memcpy(&pair, in + columns[size_t(column)].first, sizeof pair);
                return int(pair);
            };
            pairs = _mm_insert_epi16(pairs, pairAt(i), 0);
            pairs = _mm_insert_epi16(pairs, pairAt(i + 1), 1);
            pairs = _mm_insert_epi16(pairs, pairAt(i + 2), 2);
            pairs = _mm_insert_epi16(pairs, pairAt(i + 3), 3);
            pairs = _mm_insert_epi16(pairs, pairAt(i + 4), 4);
            pairs = _mm_insert_epi16(pairs, pairAt(i + 5), 5);
            pairs = _mm_insert_epi16(pairs, pairAt(i + 6), 6);
            pairs = _mm_insert_epi16(pairs, pairAt(i + 7), 7);
            const __m128i* w = reinterpret_cast<const __m128i*>(weights.data() + 2 * size_t(i));
            const __m128i low = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), _mm_loadu_si128(w)), 2);
            const __m128i high = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), _mm_loadu_si128(w + 1)), 2);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(low, high));
        }
#endif
        for (; i < width; ++i) {
            const PlaneTap tap = columns[size_t(i)];
            const int a = in[tap.first];
            out[i] = std::int16_t((a * 128 + (in[tap.first + 1] - a) * tap.weight) >> 2);
        }
        spreadRow[k] = row;
        return out;
    };
    for (int row = 0; row < target.rows; ++row) {
        const PlaneTap tap = planeTap(row, y, source.rows);
        const std::int16_t* upper = spreadOut(tap.first);
        const std::int16_t* lower = spreadOut(tap.first + 1);
        std::uint8_t* out = target.ptr<std::uint8_t>(row);
        int i = 0;
#if defined(__SSE2__)
        // upper + (lower − upper) · weight / 128, as a high product of twice the difference by
        // the weight times 256 (both within 16 bits), then rounded down to levels.
        const __m128i weight = _mm_set1_epi16(std::int16_t(tap.weight << 8));
        const __m128i half = _mm_set1_epi16(16);
        for (; i + 8 <= width; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
            const __m128i step = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(b, a), 1), weight);
            const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a, step), half), 5);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(mixed, mixed));
        }
#endif
        for (; i < width; ++i) {
            const int a = upper[i];
            out[i] = std::uint8_t((a + (((lower[i] - a) * 2 * (tap.weight << 8)) >> 16) + 16) >> 5);
        }
    }
}

// One plane of the frame, the layers laid bottom first over black.
void composePlane(const std::vector<MediaPlaneLayer>& layers, int plane, cv::Mat& target)
{
    const bool chroma = plane > 0;
    // The plane beneath the next layer: empty for black, else a source plane or `target`.
    cv::Mat under;
    // Kept at the largest plane and viewed in part for the smaller ones: sized to each plane in
    // turn, a frame would free and make a frame-sized buffer for every plane it crossfades.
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
            if (scratch.rows < target.rows || scratch.cols < target.cols)
                scratch.create(std::max(scratch.rows, target.rows), std::max(scratch.cols, target.cols), CV_8UC1);
            shown = scratch(cv::Rect(0, 0, target.cols, target.rows));
            warpPlane(source, shown, x, y);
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
    : m_pool(size)
{
}

bool MediaCompositionPlanes::suits(const std::vector<MediaPlaneLayer>& layers) const
{
    if (!m_pool.isValid())
        return false;
    const QSize size = m_pool.size();
    for (const MediaPlaneLayer& layer : layers) {
        // Each plane at least two samples each way, for the two that every sample mixes.
        if (!layer.picture || !isEncoderYuv(*layer.picture) || !(layer.opacity > 0) || layer.picture->width < 4
            || layer.picture->height < 4)
            return false;
        const QTransform& t = layer.toFrame;
        if (t.type() > QTransform::TxScale)
            return false;
        // Shrinking would want more than bilinear sampling to keep from aliasing.
        if (t.m11() < 1 - 1e-9 || t.m22() < 1 - 1e-9)
            return false;
        const QRectF covered = t.mapRect(QRectF(0, 0, layer.picture->width, layer.picture->height));
        if (covered.left() > kPlaneSlack || covered.top() > kPlaneSlack
            || covered.right() < size.width() - kPlaneSlack || covered.bottom() < size.height() - kPlaneSlack)
            return false;
    }
    return true;
}

std::optional<MediaVideoFrame> MediaCompositionPlanes::composeShots(const std::vector<MediaPlaneShot>& shots) const
{
    if (!m_pool.isValid())
        return std::nullopt;
    const QSize size = m_pool.size();
    std::vector<MediaPlaneLayer> layers;
    for (const MediaPlaneShot& shot : shots) {
        if (!shot.picture || !(shot.opacity > 0))
            return std::nullopt;
        const QSize pictureSize = shot.picture->size();
        const QRectF& window = shot.source;
        if (!(window.width() > 0) || !(window.height() > 0) || window.left() < -kPlaneSlack || window.top() < -kPlaneSlack
            || window.right() > pictureSize.width() + kPlaneSlack || window.bottom() > pictureSize.height() + kPlaneSlack)
            return std::nullopt;
        const double sx = size.width() / window.width();
        const double sy = size.height() / window.height();
        layers.push_back({shot.picture->planes(), QTransform(sx, 0, 0, sy, -window.left() * sx, -window.top() * sy),
                          std::min(shot.opacity, 1.0)});
    }
    return compose(layers);
}

std::optional<MediaVideoFrame> MediaCompositionPlanes::compose(const std::vector<MediaPlaneLayer>& layers) const
{
    MediaFFmpeg::FramePtr frame = m_pool.take();
    if (!frame)
        return std::nullopt;
    const QSize size = m_pool.size();
    const int chromaHeight = size.height() / 2;
    for (int plane = 0; plane < 3; ++plane) {
        const bool chroma = plane > 0;
        cv::Mat target(chroma ? chromaHeight : size.height(), chroma ? size.width() / 2 : size.width(),
                       CV_8UC1, frame->data[plane], size_t(frame->linesize[plane]));
        composePlane(layers, plane, target);
    }
    return MediaVideoFrame::fromDecoded(*frame);
}
