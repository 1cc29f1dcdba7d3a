#pragma once

#include "Models/Listing/CameraMove.h"
#include "Models/Presets/RirivStyle.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>

// The run of frames a beat-cut film shows of one still: first the widest window of the film's
// aspect around the still's centre of interest, then a closer window on each distinct salient
// region, up to the style's number. Each frame is a crop of the still with a camera move inside
// it. How long a frame stays, and which moves run backwards, the film decides.
namespace RirivFrames {

// Where one frame cuts the still (its pixel grid, origin top-left) and how the camera moves in
// that crop.
struct Cut {
    QRect crop;
    CameraMove move;

    bool operator==(const Cut&) const = default;
};

// One frame with its crop drawn: at most the height limit high, never the whole still.
struct Frame {
    QImage image;
    CameraMove move;
};

// The frames of a still of `stillSize` pixels, from where its crops fall: `regions` in unit
// coordinates (origin top-left), best first; `overrideX` the user's horizontal centre;
// `targetAspect` the film's width over its height. With `maxFrames` 0 or below, one frame at
// most. A window that cannot be cropped drops only its frame.
QList<Cut> cuts(QSize stillSize, const QList<QRectF>& regions, std::optional<double> overrideX, double targetAspect,
                qint64 maxFrames, const RirivMotion& motion);

// The crop holding both windows (pixel rectangles) at the start window's aspect, kept in the
// still and rounded outward, and the move from one window to the other inside it. None when no
// crop of any area remains.
std::optional<Cut> cut(QSize stillSize, const QRectF& start, const QRectF& end, MoveEasing easing);

// The same cuts made from the still itself, each crop downscaled to `decodeMaxHeight`.
QList<Frame> frames(const QImage& image, const QList<QRectF>& regions, std::optional<double> overrideX,
                    double targetAspect, qint64 maxFrames, int decodeMaxHeight, const RirivMotion& motion);

// The crop of a cut out of `image`, downscaled; `plannedSize` is the still size the cut was
// planned on, and a still decoded at another size is cut at the same place. Null when cutting fails.
QImage cropped(const QImage& image, const Cut& cut, QSize plannedSize, int decodeMaxHeight);

// The image itself when it is at most `maxHeight` high (or drawing fails), else drawn that high
// with its aspect kept (width rounded).
QImage downscaled(const QImage& image, int maxHeight);

}  // namespace RirivFrames
