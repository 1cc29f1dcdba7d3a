#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

// The editor's small line pictures, named by the symbol names its tables carry and drawn rather
// than taken from an icon theme so they look the same on every desktop. A name it does not know
// draws nothing.
namespace EditorGlyph {

void paint(QPainter& painter, const QRectF& box, const QString& symbol, QColor color);
QIcon icon(const QString& symbol, QColor color, int side = 16);
bool knows(const QString& symbol);

}  // namespace EditorGlyph
