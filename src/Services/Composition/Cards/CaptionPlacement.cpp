/*
 * Places a caption by fractions of the frame, so that it sits alike at any resolution.
 */
#include "Services/Composition/Cards/CaptionPlacement.h"

namespace CaptionPlacement {

QPointF origin(CaptionStyle style, QSizeF renderSize, double captionWidth, double lift)
{
    const double W = renderSize.width();
    const double H = renderSize.height();
    const bool portrait = W < H;
    switch (style) {
    case CaptionStyle::lowerThird:
        return portrait ? QPointF(0.06 * W, (0.25 + lift) * H) : QPointF(0.05 * W, (0.07 + lift) * H);
    case CaptionStyle::sceneCaption:
        // An 800 wide caption in a 1920 × 1080 frame without lift starts at x = 560, y = 129.6.
        return QPointF((W - captionWidth) / 2, ((portrait ? 0.3 : 0.12) + lift) * H);
    }
    return {};
}

}  // namespace CaptionPlacement
