/*
 * Cuts a still to the window that Reframer computes for it, and hands the still back unchanged
 * when there is nothing to cut.
 */
#include "Services/Composition/ClipPlanning/VerticalCrop.h"

#include "Services/Reframer/Reframer.h"

namespace VerticalCrop {

QRect rect(QSize stillSize, QPointF center)
{
    return Reframer::subjectRect(stillSize, kAspect, center, 0);
}

QImage apply(const QImage& still, QPointF center)
{
    if (still.isNull())
        return still;
    const QRect window = rect(still.size(), center);
    if (window == still.rect())
        return still;
    const QImage cut = still.copy(window);
    // QImage::copy gives a null image when it cannot allocate; the uncut still then stands in.
    return cut.isNull() ? still : cut;
}

}  // namespace VerticalCrop
