#pragma once

#include "Services/Composition/Cards/BrandedCards.h"

#include <QRectF>

class QPainter;

// Placing an intro card's lines under its logo, and the furniture at every card's foot.
namespace BrandedCards {

struct IntroLayout {
    QList<PlacedPiece> pieces;
    QImage logo;
    QRectF logoRect;  // card coordinates; empty without a logo
};

// The drawn size of a logo on a card of that size, at the origin; never enlarged. Empty for a
// null logo.
QRectF logoSize(const QImage& logo, const QSizeF& size);

// A logo scaled to fit a box, keeping its proportions: logos are drawn sharp, so never enlarged.
// Empty for a null logo.
QSizeF fittedLogoSize(const QImage& logo, double maxWidth, double maxHeight);

IntroLayout layoutIntro(const Spec& spec, const QSizeF& size, const QColor& textColor);

// `painter` paints on a card image of `size`.
void drawFooterFurniture(const Spec& spec, const QSizeF& size, QPainter& painter);
void drawEqualHousingMark(const QColor& textColor, const QSizeF& size, QPainter& painter);

}  // namespace BrandedCards
