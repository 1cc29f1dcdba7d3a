/*
 * Makes the transparent images cards are painted on and maps y-up card coordinates to Qt's y-down
 * ones. Both ways of making an image end in the same clearing step, and the drawing helpers flip
 * their rectangles by the card's height just before painting.
 */
#include "Services/Composition/Cards/CardCanvas.h"

#include "Platform/ImageRecycler.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <limits>

namespace CardCanvas {

namespace {

// 72 dots per inch, so a font's point size is its size in pixels.
constexpr int kDotsPerMeter = 2835;

}  // namespace

namespace {

QImage cleared(QImage image)
{
    if (image.isNull())
        return {};
    // Fresh image memory is uninitialised and a lent buffer may hold older pixels, so both are
    // wiped.
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

}  // namespace

QImage make(const QSizeF& size)
{
    constexpr double largest = std::numeric_limits<int>::max();
    // The negated test also refuses NaN, and the upper bound keeps the casts to int defined. A
    // width of 1920.9 becomes 1920; 0.5 is refused.
    if (!(size.width() >= 1 && size.height() >= 1 && size.width() <= largest && size.height() <= largest))
        return {};
    return cleared(QImage(int(size.width()), int(size.height()), QImage::Format_ARGB32_Premultiplied));
}

QImage make(ImageRecycler& canvases)
{
    return cleared(canvases.lend());
}

QRectF toDevice(const QRectF& cardRect, double cardHeight)
{
    // The card's y is the bottom edge, so the height comes off too: y 100, height 50 on a 1080
    // card gives a top of 930.
    return QRectF(cardRect.x(), cardHeight - cardRect.y() - cardRect.height(), cardRect.width(), cardRect.height());
}

double toDeviceY(double cardY, double cardHeight)
{
    return cardHeight - cardY;
}

void prepare(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
}

void fillRoundedRect(QPainter& painter, const QRectF& cardRect, double radius, const QColor& color, double cardHeight)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(toDevice(cardRect, cardHeight), radius, radius);
    painter.fillPath(path, color);
}

void drawImage(QPainter& painter, const QImage& image, const QRectF& cardRect, double cardHeight, double alpha)
{
    if (image.isNull() || cardRect.isEmpty() || alpha <= 0)
        return;
    painter.save();
    // Multiplies the painter's current opacity, so a caller's fade carries through: 0.5 with alpha
    // 0.4 gives 0.2.
    painter.setOpacity(painter.opacity() * std::min(alpha, 1.0));
    painter.drawImage(toDevice(cardRect, cardHeight), image);
    painter.restore();
}

}  // namespace CardCanvas
