#pragma once

#include <QImage>

// The animated layers drawn over a composed film's picture, evaluated at any film time. Drawing
// reads the tree only, so frames may be drawn from several threads at once.
class LayerTree {
public:
    // Draws every layer, bottom to top, as it stands at `seconds` over `frame` (premultiplied
    // ARGB32 of the render size, origin top left).
    void drawOver(QImage& frame, double seconds) const;
};
