#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// The line pictures of the AI explainer's section titles and the Presets tab's delete button,
// named by their symbol names and drawn, so they look the same on every desktop. A name it does
// not know draws nothing. Main thread (icons); paint on any thread.
namespace ExplainerGlyph {

void paint(QPainter& painter, const QRectF& box, const QString& symbol, QColor color);
QIcon icon(const QString& symbol, QColor color, int side = 16);
bool knows(const QString& symbol);

}  // namespace ExplainerGlyph
