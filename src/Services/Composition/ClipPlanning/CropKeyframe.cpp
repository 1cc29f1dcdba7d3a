#include "Services/Composition/ClipPlanning/CropKeyframe.h"

namespace CropKeyframe {

CameraKeyframe keyframe(const QRectF& frame, const QRectF& rect)
{
    const double roomX = frame.width() - rect.width();
    const double roomY = frame.height() - rect.height();
    CameraKeyframe result;
    result.cx = roomX > 1 ? (rect.left() - frame.left()) / roomX : 0.5;
    result.cy = roomY > 1 ? (rect.top() - frame.top()) / roomY : 0.5;
    // A rectangle with no width would zoom without end; show the whole frame instead.
    result.zoom = rect.width() > 0 ? frame.width() / rect.width() : 1.0;
    return result;
}

}  // namespace CropKeyframe
