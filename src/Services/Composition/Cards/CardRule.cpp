/*
 * Draws straight lines given in card coordinates, turning y over once, in draw; drawVertical only
 * works out two end points and hands them on.
 */
#include "Services/Composition/Cards/CardRule.h"

#include "Services/Composition/Cards/CardCanvas.h"

#include <QPainter>
#include <QPen>

namespace CardRule {

void draw(QPainter& painter, const QPointF& from, const QPointF& to, double lineWidth, const QColor& color,
          double cardHeight)
{
    painter.save();
    // Flat caps end the line exactly at its points; square ones would run half a line width past
    // each.
    painter.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawLine(QPointF(from.x(), CardCanvas::toDeviceY(from.y(), cardHeight)),
                     QPointF(to.x(), CardCanvas::toDeviceY(to.y(), cardHeight)));
    painter.restore();
}

void drawVertical(QPainter& painter, double x, double centreY, double length, double lineWidth, const QColor& color,
                  double cardHeight)
{
    draw(painter, QPointF(x, centreY - length / 2), QPointF(x, centreY + length / 2), lineWidth, color, cardHeight);
}

}  // namespace CardRule
