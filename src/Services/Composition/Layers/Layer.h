#pragma once

#include "Services/Composition/Layers/LayerAnimations.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <optional>

// What shows of a masked layer: the part of it inside this rectangle, given in the layer's own
// coordinates (origin at its bottom-left corner, y upwards). Only its width animates
// (`LayerKeyPath::boundsWidth`), growing from its left edge.
struct LayerMask {
    QRectF frame;
    LayerAnimations animations;

    QRectF frameAt(double seconds) const;

    bool operator==(const LayerMask&) const = default;
};

// A layer as it stands at one moment.
struct LayerState {
    QRectF frame;                 // film coordinates, before scale and offset
    double opacity = 1;
    double scale = 1;             // about the frame's centre
    double translationY = 0;      // upwards
    std::optional<QRectF> mask;   // the layer's own coordinates

    bool operator==(const LayerState&) const = default;
};

// One rectangle drawn over the film: an image stretched over its frame, or a solid colour, or
// both (the image over the colour). Coordinates are the film's: origin at the bottom-left
// corner, y upwards, one unit per output pixel. When its width animates, the point at
// `widthAnchor` of the way across stays put: 0 grows from the left edge, 1 from the right.
struct Layer {
    QRectF frame;
    QImage contents;    // null: none
    QColor background;  // invalid or transparent: none
    double cornerRadius = 0;  // of the background; never more than half the width or height
    double widthAnchor = 0;
    double opacity = 1;
    double scale = 1;
    double translationY = 0;
    std::optional<LayerMask> mask;
    LayerAnimations animations;

    LayerState stateAt(double seconds) const;

    bool operator==(const Layer&) const = default;
};
