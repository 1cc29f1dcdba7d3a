#include "Services/Composition/ClipPlanning/VerticalCrop.h"

#include <algorithm>
#include <cmath>

namespace VerticalCrop {

QRect rect(QSize stillSize, QPointF center)
{
    const double width = stillSize.width();
    const double height = stillSize.height();
    const bool widerThanWindow = width / kAspect > height;
    const double cropWidth = widerThanWindow ? height * kAspect : width;
    const double cropHeight = widerThanWindow ? height : width / kAspect;
    // min before max: a still too small for the window still starts at its edge.
    const double x = std::max(std::min(center.x() * width - cropWidth / 2, width - cropWidth), 0.0);
    const double y = std::max(std::min((1 - center.y()) * height - cropHeight / 2, height - cropHeight), 0.0);
    // std::round takes halves away from zero.
    return QRect(int(std::round(x)), int(std::round(y)), int(std::round(cropWidth)), int(std::round(cropHeight)));
}

QImage apply(const QImage& still, QPointF center)
{
    if (still.isNull())
        return still;
    const QRect window = rect(still.size(), center);
    if (window == still.rect())
        return still;
    const QImage cut = still.copy(window);
    return cut.isNull() ? still : cut;
}

}  // namespace VerticalCrop
