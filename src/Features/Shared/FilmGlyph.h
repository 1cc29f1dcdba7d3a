#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// The film strip's small pictures, named by their symbol names: the strip's own ones drawn here,
// the rest from the editor's glyphs.
namespace FilmGlyph {

void paint(QPainter& painter, const QRectF& box, const QString& symbol, QColor color);
QIcon icon(const QString& symbol, QColor color, int side = 16);

}  // namespace FilmGlyph
