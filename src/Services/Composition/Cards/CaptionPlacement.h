#pragma once

#include "Models/Presets/CaptionStyle.h"

#include <QPointF>
#include <QSizeF>

// Where a shot's caption sits in a frame, shared by both film renderers and the self-test that
// keeps it clear of the disclaimer caption. Pure; any thread.
namespace CaptionPlacement {

// The lower-left corner of a caption `captionWidth` wide in a frame of `renderSize`, in the
// frame's coordinates (origin bottom left, y upwards). A lower third sits at the left, a scene
// caption centred; both higher in a portrait frame, and `lift` (a share of the height) higher
// still while spoken captions run under them.
QPointF origin(CaptionStyle style, QSizeF renderSize, double captionWidth, double lift);

}  // namespace CaptionPlacement
