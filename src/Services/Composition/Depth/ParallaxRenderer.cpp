#include "Services/Composition/Depth/ParallaxRenderer.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Larger frames could not be allocated anyway; refusing them early keeps the size casts defined.
constexpr double kMaxFrameSide = 32768;

// A grid index from a position on the grid: truncated toward zero, then kept on the grid. A
// position that is not a number lands on the first sample.
int gridIndex(double position, int count)
{
    if (!(position >= 1))
        return 0;
    if (position >= count - 1)
        return count - 1;
    return static_cast<int>(position);
}

// A source coordinate kept on the working image; not-a-number (a pixel scale of zero) reads the
// first pixel.
double clampedCoordinate(double value, int last)
{
    if (!(value > 0))
        return 0;
    return std::min(value, static_cast<double>(last));
}

// One output pixel from the four working pixels around a source point, each component
// interpolated on its own in double precision and truncated: red, green, blue, alpha in, one
// ARGB word out. Two components go through each vector operation; the arithmetic is the same,
// operation for operation, as one component at a time, so the pixels are too.
quint32 bilinear(const uchar* p00, const uchar* p10, const uchar* p01, const uchar* p11, double fx, double fy)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto widen = [&](const uchar* p, __m128d& redGreen, __m128d& blueAlpha) {
        quint32 word;
        std::memcpy(&word, p, 4);
        const __m128i ints = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(word)), zero), zero);
        redGreen = _mm_cvtepi32_pd(ints);
        blueAlpha = _mm_cvtepi32_pd(_mm_shuffle_epi32(ints, _MM_SHUFFLE(1, 0, 3, 2)));
    };
    __m128d a00, b00, a10, b10, a01, b01, a11, b11;
    widen(p00, a00, b00);
    widen(p10, a10, b10);
    widen(p01, a01, b01);
    widen(p11, a11, b11);
    const __m128d vfx = _mm_set1_pd(fx), vfy = _mm_set1_pd(fy);
    const __m128d low = _mm_setzero_pd(), high = _mm_set1_pd(255);
    const auto mix = [&](__m128d c00, __m128d c10, __m128d c01, __m128d c11) {
        const __m128d top = _mm_add_pd(c00, _mm_mul_pd(vfx, _mm_sub_pd(c10, c00)));
        const __m128d bottom = _mm_add_pd(c01, _mm_mul_pd(vfx, _mm_sub_pd(c11, c01)));
        const __m128d v = _mm_add_pd(top, _mm_mul_pd(vfy, _mm_sub_pd(bottom, top)));
        return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(v, low), high));
    };
    const __m128i ints = _mm_unpacklo_epi64(mix(a00, a10, a01, a11), mix(b00, b10, b01, b11));
    const quint32 rgba = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(ints, zero), zero)));
    return (rgba & 0xff00ff00u) | ((rgba & 0xffu) << 16) | ((rgba >> 16) & 0xffu);
#else
    quint32 component[4];
    for (int c = 0; c < 4; ++c) {
        const double top = p00[c] + fx * (p10[c] - p00[c]);
        const double bottom = p01[c] + fx * (p11[c] - p01[c]);
        const double v = top + fy * (bottom - top);
        component[c] = static_cast<quint32>(std::clamp(v, 0.0, 255.0));
    }
    return (component[3] << 24) | (component[0] << 16) | (component[1] << 8) | component[2];
#endif
}

}  // namespace

QImage ParallaxRenderer::frame(double t, QThreadPool* pool) const
{
    if (!(renderSize.width() >= 1) || !(renderSize.height() >= 1) || renderSize.width() > kMaxFrameSide
        || renderSize.height() > kMaxFrameSide)
        return {};
    if (workW < 1 || workH < 1 || work.size() < qsizetype(workW) * workH * 4)
        return {};
    const int width = static_cast<int>(renderSize.width());
    const int height = static_cast<int>(renderSize.height());
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Taken once here: asking the image for a row on several threads would race on its bookkeeping.
    uchar* const pixels = image.bits();
    const qsizetype stride = image.bytesPerLine();

    const double scale = overscan * std::max(double(width) / workW, double(height) / workH) * (1 + pushAmp * t);
    const double strength = t * parallaxAmp;
    const double cx = width / 2.0, cy = height / 2.0;
    const double wx = workW / 2.0, wy = workH / 2.0;
    const int dW = depth.width, dH = depth.height;
    // A map that does not hold its grid has no depth to give: the picture follows the plain push.
    const bool hasDepth = dW >= 1 && dH >= 1 && depth.values.size() >= qsizetype(dW) * dH;
    const float* const depthValues = depth.values.constData();
    const uchar* const source = reinterpret_cast<const uchar*>(work.constData());
    const qsizetype workStride = qsizetype(workW) * 4;

    // What depends on the column alone is worked out once for all rows.
    std::vector<int> depthColumns(width, 0);
    if (hasDepth)
        for (int x = 0; x < width; ++x)
            depthColumns[x] = gridIndex((wx + (x - cx) / scale) / workW * dW, dW);

    auto renderRow = [&](int& y) {
        auto* out = reinterpret_cast<quint32*>(pixels + y * stride);
        const double by = wy + (y - cy) / scale;
        const float* depthRow = hasDepth ? depthValues + qsizetype(gridIndex(by / workH * dH, dH)) * dW : nullptr;
        for (int x = 0; x < width; ++x) {
            const double d = depthRow ? depthRow[depthColumns[x]] : 0.5;
            const double pixelScale = scale * (1 + strength * (d - 0.5));
            const double sx = clampedCoordinate(wx + (x - cx) / pixelScale, workW - 1);
            const double sy = clampedCoordinate(wy + (y - cy) / pixelScale, workH - 1);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, workW - 1), y1 = std::min(y0 + 1, workH - 1);
            const double fx = sx - x0, fy = sy - y0;
            const uchar* p00 = source + y0 * workStride + x0 * 4;
            const uchar* p10 = source + y0 * workStride + x1 * 4;
            const uchar* p01 = source + y1 * workStride + x0 * 4;
            const uchar* p11 = source + y1 * workStride + x1 * 4;
            out[x] = bilinear(p00, p10, p01, p11, fx, fy);
        }
    };
    std::vector<int> rows(height);
    std::iota(rows.begin(), rows.end(), 0);
    QtConcurrent::blockingMap(pool ? pool : QThreadPool::globalInstance(), rows, renderRow);
    return image;
}

ParallaxRenderer ParallaxRenderer::prepare(const QImage& still, DepthMap depth, QSizeF renderSize, double pushAmp,
                                           double parallaxAmp, double overscan)
{
    const QSize working = workingSize(still.size());
    return ParallaxRenderer{
        .work = workingImage(still, working),
        .workW = working.width(),
        .workH = working.height(),
        .depth = std::move(depth),
        .renderSize = renderSize,
        .pushAmp = pushAmp,
        .parallaxAmp = parallaxAmp,
        .overscan = overscan,
    };
}

QSize ParallaxRenderer::workingSize(QSize imageSize)
{
    const int longer = std::max(imageSize.width(), imageSize.height());
    const double factor = longer > 0 ? std::min(double(kMaxWorkingSide) / longer, 1.0) : 1.0;
    return {std::max(1, static_cast<int>(imageSize.width() * factor)),
            std::max(1, static_cast<int>(imageSize.height() * factor))};
}

QByteArray ParallaxRenderer::workingImage(const QImage& still, QSize size)
{
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    QByteArray bytes(rowBytes * size.height(), '\0');
    if (still.isNull() || size.isEmpty())
        return bytes;
    QImage drawn = still.size() == size ? still : still.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    drawn.convertTo(QImage::Format_RGBA8888_Premultiplied);
    if (drawn.size() != size)
        return bytes;
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(bytes.data() + y * rowBytes, drawn.constScanLine(y), rowBytes);
    return bytes;
}
