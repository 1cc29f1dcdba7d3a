/*
 * Draws the chevron around the origin after moving that origin to the centre, so it turns in
 * place.
 */
#include "Features/Shared/DisclosureChevron.h"

#include <QPainter>
#include <QPainterPath>

namespace DisclosureChevron {

void paint(QPainter& painter, QPointF centre, double angle, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    // Positive angles turn clockwise on screen: 90 takes the tip from (1.8, 0) to (0, 1.8).
    painter.rotate(angle);
    QPainterPath chevron;
    chevron.moveTo(-1.8, -3.6);
    chevron.lineTo(1.8, 0);
    chevron.lineTo(-1.8, 3.6);
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
    painter.restore();
}

}  // namespace DisclosureChevron
