/*
 * Draws content with a soft shadow beneath it, and blurs images. draw renders the content once
 * into a transparent layer, of turns the layer's alpha into a blurred, tinted image, and draw then
 * paints shadow and layer in device pixels. OpenCV blurs directly in the images' memory, so pixel
 * formats and matrix types must match.
 */
#include "Services/Composition/Cards/CardShadow.h"

#include "Services/Composition/Cards/CardCanvas.h"

#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>

namespace {

// Beyond three standard deviations a Gaussian's weight is below half a percent: nothing an
// 8-bit pixel shows.
double reach(double sigma)
{
    return std::ceil(3 * std::max(sigma, 0.0)) + 1;
}

// The matrix shares the image's pixels, so the image must outlive it. bits() first detaches an
// image that shares its data. Rows can be padded, hence the explicit stride.
cv::Mat wrap(QImage& image, int type)
{
    return cv::Mat(image.height(), image.width(), type, image.bits(), size_t(image.bytesPerLine()));
}

}  // namespace

QImage CardShadow::blurred(const QImage& image, double sigma)
{
    if (image.isNull())
        return {};
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0)
        return result;
    QImage source = result.copy();
    cv::Mat out = wrap(result, CV_8UC4);
    // Replicated edges keep an opaque image opaque up to its border.
    cv::GaussianBlur(wrap(source, CV_8UC4), out, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    return result;
}

QImage CardShadow::of(const QImage& content) const
{
    if (content.isNull())
        return {};
    const QImage premultiplied = content.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = premultiplied.width();
    const int height = premultiplied.height();
    QImage alpha(premultiplied.size(), QImage::Format_Grayscale8);
    QImage shadow(premultiplied.size(), QImage::Format_ARGB32_Premultiplied);
    // A failed allocation gives a null image, which has no rows to write to.
    if (premultiplied.isNull() || alpha.isNull() || shadow.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        uchar* to = alpha.scanLine(y);
        for (int x = 0; x < width; ++x)
            to[x] = uchar(qAlpha(from[x]));
    }
    const double sigma = blur / 2;
    if (sigma > 0) {
        QImage sharp = alpha.copy();
        cv::Mat out = wrap(alpha, CV_8UC1);
        // Nothing lies beyond the content's image: its outside is transparent.
        cv::GaussianBlur(wrap(sharp, CV_8UC1), out, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT);
    }
    // A level of the blurred alpha always tints to the same pixel: one look-up each.
    std::array<QRgb, 256> tinted{};
    const QRgb tint = color.rgba();
    for (int level = 0; level < 256; ++level) {
        const int a = qAlpha(tint) * level / 255;
        // The pixel is stored premultiplied: a tint alpha of 128 at level 128 gives a = 64, and a
        // red of 200 becomes 50.
        tinted[size_t(level)] = qRgba(qRed(tint) * a / 255, qGreen(tint) * a / 255, qBlue(tint) * a / 255, a);
    }
    for (int y = 0; y < height; ++y) {
        const uchar* from = alpha.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = tinted[from[x]];
    }
    return shadow;
}

void CardShadow::draw(QPainter& painter, double cardHeight, const QRectF& bounds,
                      const std::function<void(QPainter&)>& content) const
{
    const QTransform world = painter.worldTransform();
    const double spread = reach(blur / 2);
    // Card y points up and device y down, hence the sign. The shift is applied after
    // resetTransform, so the painter's scale does not change it.
    const QPointF shift(offset.x(), -offset.y());
    // Only what the shadow or the content can reach on the target image is drawn.
    QRect area = world.mapRect(CardCanvas::toDevice(bounds, cardHeight))
                     .adjusted(-spread, -spread, spread, spread)
                     .toAlignedRect();
    if (const QPaintDevice* device = painter.device()) {
        // Content this far outside the target can still cast a shadow into it: blur 20 and an
        // offset of 8 give 31 + 8 = 39.
        const double margin = spread + std::max(std::abs(shift.x()), std::abs(shift.y()));
        area &= QRectF(0, 0, device->width(), device->height())
                    .adjusted(-margin, -margin, margin, margin)
                    .toAlignedRect();
    }
    if (area.isEmpty())
        return;

    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    {
        // The block ends this painter before the layer is read for its shadow.
        QPainter layerPainter(&layer);
        CardCanvas::prepare(layerPainter);
        // Moves the area's corner to the layer's (0, 0) after the caller's transform, so the
        // content keeps its scale and place relative to the target.
        layerPainter.setTransform(world * QTransform::fromTranslate(-area.x(), -area.y()));
        content(layerPainter);
    }
    const QImage shadow = of(layer);

    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(area.topLeft()) + shift, shadow);
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}
