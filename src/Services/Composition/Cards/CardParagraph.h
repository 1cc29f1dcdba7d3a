#pragma once

#include "Services/Composition/Cards/BrandedCards.h"

#include <QRectF>

// A block of text wrapped at word boundaries into a width, as the footers of the cards set their
// longer lines: lines are as high as their font, with a gap of 0.14 × the font's size between them.
struct CardParagraph {
    enum class Alignment { left, center };

    QList<TypesetLine> lines;  // top to bottom; never empty
    double lineSpacing = 0;

    static CardParagraph make(const QString& text, const QFont& font, const QColor& color, double kern, double width);

    // The height the lines take, from the first line's top to the last one's bottom.
    double height() const;

    // The lines placed in a frame in card coordinates, the first one's top at the frame's top.
    QList<BrandedCards::PlacedPiece> placed(const QRectF& frame, Alignment alignment) const;
};
