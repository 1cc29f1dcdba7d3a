#pragma once

#include "Models/Listing/ReferenceCard.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

// The reference card's glyphs drawn as the tiles draw them, for the grid's legend of badges.
namespace BadgeArt {

// The text before a meaning's first em dash, trimmed; a meaning without one whole.
QString shortMeaning(const QString& meaning);

// A glyph colour of the card in the dark look's colours, at its opacity.
QColor colour(const ReferenceCard::GlyphTint& tint);

// What one glyph draws in: its symbols in `accent`, its room letters in `secondary`, and the
// cut-out marks of a filled circle in `ground`, the colour under it.
struct Inks {
    QColor accent;
    QColor secondary;
    QColor ground;
};

QSizeF size(const ReferenceCard::Art& art);
void paint(QPainter& painter, QPointF topLeft, const ReferenceCard::Art& art, const Inks& inks);

}  // namespace BadgeArt
