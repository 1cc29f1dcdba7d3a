/*
 * Works out how a layer stands at one moment, taking each property from its animations, with the
 * layer's own value as the fallback.
 */
#include "Services/Composition/Layers/Layer.h"

#include <algorithm>

namespace {

QRectF widthAt(const QRectF& frame, const LayerAnimations& animations, double seconds, double anchor = 0)
{
    // The floor of 0 keeps a negative animated width from turning the rectangle inside out. A
    // frame at x 100, 200 wide, narrowed to 50 with anchor 1 moves to x 250, its right edge still
    // at 300.
    const double width = std::max(animations.value(LayerKeyPath::boundsWidth, seconds, frame.width()), 0.0);
    return QRectF(frame.x() + (frame.width() - width) * anchor, frame.y(), width, frame.height());
}

}  // namespace

QRectF LayerMask::frameAt(double seconds) const
{
    return widthAt(frame, animations, seconds);
}

LayerState Layer::stateAt(double seconds) const
{
    LayerState state;
    state.frame = widthAt(frame, animations, seconds, widthAnchor);
    state.opacity = std::clamp(animations.value(LayerKeyPath::opacity, seconds, opacity), 0.0, 1.0);
    state.scale = animations.value(LayerKeyPath::scale, seconds, scale);
    state.translationY = animations.value(LayerKeyPath::translationY, seconds, translationY);
    if (mask)
        state.mask = mask->frameAt(seconds);
    return state;
}
