#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

// The 9:16 window an AI clip's still is cut to for a vertical film: as tall (or as wide) as the
// still allows, around a centre given in fractions of the still, x from the left and y from the
// bottom, and kept inside the still.
namespace VerticalCrop {

inline constexpr double kAspect = 9.0 / 16.0;  // width over height

// The window in whole pixels, origin at the top-left; the whole still when it is already 9:16.
QRect rect(QSize stillSize, QPointF center);

// The still cut to its window; the still itself when the window covers all of it.
QImage apply(const QImage& still, QPointF center);

}  // namespace VerticalCrop
