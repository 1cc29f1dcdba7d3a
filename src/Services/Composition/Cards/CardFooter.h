#pragma once

#include "Services/Composition/Cards/BrandedCards.h"

#include <QRectF>

#include <optional>

class QPainter;

// The furniture at a card's foot (the brokerage affiliation, the producer's credit with its mark,
// the trim rule and the equal-housing mark), placed before it is drawn. Card coordinates.
struct CardFooter {
    struct Rule {
        double from = 0;
        double to = 0;
        double y = 0;
        double lineWidth = 1;
        QColor color;
    };

    QList<BrandedCards::PlacedPiece> affiliation;  // its lines, top to bottom
    QRectF affiliationFrame;                       // the box it is set in; empty without one
    QList<BrandedCards::PlacedPiece> credit;
    QRectF creditFrame;  // the credit's box, its mark beside it included; empty without a credit
    QImage mark;
    QRectF markRect;  // empty without a mark
    std::optional<Rule> rule;
    bool equalHousing = false;
    QColor textColor;

    static CardFooter make(const BrandedCards::Spec& spec, const QSizeF& size);

    // `painter` paints on a card image of `size`.
    void draw(const QSizeF& size, QPainter& painter) const;
};
