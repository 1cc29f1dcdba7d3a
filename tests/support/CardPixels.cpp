/*
 * Finds where drawn content lies in an image and samples single pixels. The bounds functions work
 * in image rows counted from the top, while toCard() and at() deal in card coordinates with y
 * running upwards.
 */
#include "support/CardPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace CardPixels {

QRect bounds(const QImage& image, const std::function<bool(const QColor&)>& passes)
{
    // In this format each scan line can be read as QRgb values, with colours not premultiplied by
    // alpha.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    // The limits start inside out so that the first passing pixel sets all four; right staying at
    // -1 means none passed.
    int left = plain.width(), top = plain.height(), right = -1, bottom = -1;
    for (int y = 0; y < plain.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        for (int x = 0; x < plain.width(); ++x) {
            if (!passes(QColor::fromRgba(row[x])))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect inkBounds(const QImage& image)
{
    return bounds(image, [](const QColor& pixel) { return pixel.alpha() > 0; });
}

QRect colourBounds(const QImage& image, const QColor& colour, int tolerance)
{
    return bounds(image, [&](const QColor& pixel) {
        // Nearly opaque pixels only, which leaves out faint antialiased edges.
        return pixel.alpha() > 200 && std::abs(pixel.red() - colour.red()) <= tolerance
            && std::abs(pixel.green() - colour.green()) <= tolerance
            && std::abs(pixel.blue() - colour.blue()) <= tolerance;
    });
}

QRectF toCard(const QRect& pixels, int cardHeight)
{
    // On a card 100 high, a box at row 10 that is 20 high has its lower edge at y 70.
    return QRectF(pixels.x(), cardHeight - pixels.y() - pixels.height(), pixels.width(), pixels.height());
}

QColor at(const QImage& image, double x, double y)
{
    // At height 100, y 0.5 reads row 99. y 0 would give row 100 and is clamped to 99.
    const int row = std::clamp(int(std::floor(image.height() - y)), 0, image.height() - 1);
    return image.pixelColor(std::clamp(int(x), 0, image.width() - 1), row).toRgb();
}

}  // namespace CardPixels
