#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// A soft round light: its colour at `alpha` in the centre fading to nothing at `radius`, drawn
// nowhere beyond. The centre is in card coordinates (y up).
struct CardGlow {
    QColor color;
    double alpha = 0;
    QPointF centre;
    double radius = 0;

    bool operator==(const CardGlow&) const = default;

    void draw(QPainter& painter, double cardHeight) const;

    // Drawn about the painter's current origin, for glows the caller has moved and squashed.
    void drawAtOrigin(QPainter& painter) const;
};
