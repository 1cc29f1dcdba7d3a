#pragma once

#include "Models/Listing/ReferenceCard.h"

#include <QPainter>
#include <QPointF>
#include <QSizeF>

#include <functional>

// How one legend glyph is drawn at its own size: the tiles' badge drawings, handed in by whoever
// builds the canvas, so the canvas draws the very badges the grid shows. Main thread.
struct GlyphArtist {
    std::function<QSizeF(const ReferenceCard::Art&)> size;
    std::function<void(QPainter&, QPointF topLeft, const ReferenceCard::Art&)> paint;
};
