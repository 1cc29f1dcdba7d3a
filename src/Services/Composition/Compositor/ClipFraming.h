#pragma once

#include "Services/Composition/Compositor/ClipSource.h"

#include <QSize>
#include <QTransform>

// How a clip fills the render area whatever its size and orientation: its stored picture is
// turned (display matrix, quarter turns, mirror), scaled to cover the render area, magnified by
// its zoom and placed at its crop centre; a clip with an end centre pans there horizontally.
namespace ClipFraming {

struct Framing {
    QTransform start;  // stored pixels → render area (origin top left, y down)
    QTransform end;    // equal to `start` unless the clip pans

    bool operator==(const Framing&) const = default;
};

Framing framing(const ClipSource& clip, QSize naturalSize, const QTransform& preferredTransform, QSize renderSize);

}  // namespace ClipFraming
