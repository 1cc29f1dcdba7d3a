#pragma once

#include "Models/Listing/CameraMove.h"

#include <QRectF>

// The camera position that shows `rect` inside the still crop `frame` (both in the still's
// pixels): where the rectangle sits in the room the frame leaves it on each axis, 0 at the
// frame's left or top edge and 1 at the other, and how far it is zoomed into the frame.
namespace CropKeyframe {

// An axis with no more than a pixel of room is centred.
CameraKeyframe keyframe(const QRectF& frame, const QRectF& rect);

}  // namespace CropKeyframe
