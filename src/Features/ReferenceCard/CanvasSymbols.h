#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The few line pictures of the reference canvas that the editor's glyphs do not have (the
// keyboard, the window, the card's rows), by their symbol names; every other name is the
// editor's glyph. Main thread.
namespace CanvasSymbols {

void paint(QPainter& painter, const QRectF& box, const QString& symbol, QColor color);

}  // namespace CanvasSymbols
