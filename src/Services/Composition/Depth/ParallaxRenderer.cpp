#include "Services/Composition/Depth/ParallaxRenderer.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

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

    auto renderRow = [&](int& y) {
        auto* out = reinterpret_cast<quint32*>(pixels + y * stride);
        const double by = wy + (y - cy) / scale;
        const int depthRow = hasDepth ? gridIndex(by / workH * dH, dH) : 0;
        for (int x = 0; x < width; ++x) {
            const double bx = wx + (x - cx) / scale;
            double d = 0.5;
            if (hasDepth)
                d = depthValues[qsizetype(depthRow) * dW + gridIndex(bx / workW * dW, dW)];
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
            quint32 component[4];
            for (int c = 0; c < 4; ++c) {
                const double top = p00[c] + fx * (p10[c] - p00[c]);
                const double bottom = p01[c] + fx * (p11[c] - p01[c]);
                const double v = top + fy * (bottom - top);
                component[c] = static_cast<quint32>(std::clamp(v, 0.0, 255.0));
            }
            // Red, green, blue, alpha in; one ARGB word out.
            out[x] = (component[3] << 24) | (component[0] << 16) | (component[1] << 8) | component[2];
        }
    };
    std::vector<int> rows(height);
    std::iota(rows.begin(), rows.end(), 0);
    QtConcurrent::blockingMap(pool ? pool : QThreadPool::globalInstance(), rows, renderRow);
    return image;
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
