#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The tile's small pictures, named by the symbol names the grid's tables carry and drawn rather
// than taken from an icon theme: the failure marks ("video.slash", "photo"), the video mark, the
// shelf tray, the camera-move arrows, the membership circles and the legend's own pictures
// ("keyboard", "tag", "arrow.left.and.right", "wind"). Names the editor's glyphs know
// are drawn by them; a name neither knows draws nothing. The reference card's legend draws the
// same pictures, so a badge it explains looks as it does on the tile.
namespace TileGlyphs {

void paint(QPainter& painter, const QRectF& box, const QString& symbol, QColor color);
bool knows(const QString& symbol);

// A filled circle with a mark cut over it, in two colours: "checkmark.circle.fill",
// "plus.circle.fill"; "circle.fill" is the disc with a ring of `mark`'s colour.
void paintCircleMark(QPainter& painter, const QRectF& box, const QString& symbol, QColor circle, QColor mark);

}  // namespace TileGlyphs
