#pragma once

#include <QRectF>

class QPainter;

// The mark of a media item whose file is gone (renamed, moved or deleted outside): a warning
// triangle and "File missing" on a dark capsule, centred in the item's picture box; the words
// give way to the triangle alone in a box too narrow for them. The library's tiles and the film's
// strip draw the same one.
namespace MissingFileMark {

void paint(QPainter& painter, const QRectF& box);

}  // namespace MissingFileMark
