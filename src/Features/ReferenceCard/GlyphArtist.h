#pragma once

#include "Models/Listing/ReferenceCard.h"

#include <QPainter>
#include <QPointF>
#include <QSizeF>

#include <functional>

// How one badge is drawn at its own size, as the tiles draw it. The reference canvas once drew
// its legend with these; it now draws the legend's own glyphs and takes one only because the
// application still hands it in. Main thread.
struct GlyphArtist {
    std::function<QSizeF(const ReferenceCard::Art&)> size;
    std::function<void(QPainter&, QPointF topLeft, const ReferenceCard::Art&)> paint;
};
