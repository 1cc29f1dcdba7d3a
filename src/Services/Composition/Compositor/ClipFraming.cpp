/*
 * Composes the map from stored pixels to the render area by appending one step after another:
 * orientation, shift to the origin, cover scale with zoom, then the crop translation. Start and
 * end framings share everything but the horizontal part of that last step.
 */
#include "Services/Composition/Compositor/ClipFraming.h"

#include <QRectF>

#include <algorithm>

namespace ClipFraming {

Framing framing(const ClipSource& clip, QSize naturalSize, const QTransform& preferredTransform, QSize renderSize)
{
    const double w0 = naturalSize.width();
    const double h0 = naturalSize.height();
    QTransform o = preferredTransform;
    const int turns = ((clip.quarterTurns % 4) + 4) % 4;
    if (turns != 0)
        o = o * QTransform().rotate(90.0 * turns);
    if (clip.mirrored)
        o = o * QTransform::fromScale(-1, 1);

    // Turning and mirroring can move the picture to negative coordinates: 1920×1080 turned once
    // spans x −1080…0, so the shift below adds 1080.
    const QRectF box = o.mapRect(QRectF(0, 0, w0, h0));
    const double w = box.width() > 0 ? box.width() : w0;
    const double h = box.height() > 0 ? box.height() : h0;
    o = o * QTransform::fromTranslate(-box.x(), -box.y());

    const double zoom = std::clamp(clip.zoom, 1.0, 2.0);
    const double bigW = renderSize.width();
    const double bigH = renderSize.height();
    const double s = zoom * std::max(bigW / w, bigH / h);
    o = o * QTransform::fromScale(s, s);

    // The point at fraction c of the scaled picture goes to the centre, then the picture is
    // pushed back so it still covers the render area.
    const auto tx = [&](double c) { return std::min(std::max(bigW / 2 - w * s * c, bigW - w * s), 0.0); };
    const auto ty = [&](double c) { return std::min(std::max(bigH / 2 - h * s * c, bigH - h * s), 0.0); };
    // For a 1920×1080 picture in 1080×1920, s is 1.78 and the width 3413: centre 0.5 gives −1167,
    // while 0 would give 540 and is held at 0.
    const double y = ty(clip.cropCenterY.value_or(0.5));
    Framing result;
    result.start = o * QTransform::fromTranslate(tx(clip.cropCenterX.value_or(0.5)), y);
    result.end = clip.cropCenterEndX ? o * QTransform::fromTranslate(tx(*clip.cropCenterEndX), y) : result.start;
    return result;
}

}  // namespace ClipFraming
