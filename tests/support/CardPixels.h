#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <functional>

// Probes of rendered card images: where something was drawn, and in what colour.
namespace CardPixels {

// The smallest pixel rectangle (Qt's, y down) holding every pixel that passes; empty when none
// does. Pixels are read unpremultiplied.
QRect bounds(const QImage& image, const std::function<bool(const QColor&)>& passes);

// Every pixel with any coverage.
QRect inkBounds(const QImage& image);

// Pixels of about that colour, mostly opaque.
QRect colourBounds(const QImage& image, const QColor& colour, int tolerance = 40);

// A Qt pixel rectangle in card coordinates (origin bottom left, y up) of a card that high.
QRectF toCard(const QRect& pixels, int cardHeight);

// The pixel at a point in card coordinates, unpremultiplied.
QColor at(const QImage& image, double x, double y);

}  // namespace CardPixels
