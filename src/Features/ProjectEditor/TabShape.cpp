/*
 * Traces a closed outline clockwise from the bottom left: each top corner is a quadratic curve
 * with the box's own corner as control point, the bottom corners stay square.
 */
#include "Features/ProjectEditor/TabShape.h"

namespace TabShape {

QPainterPath outline(const QRectF& box, qreal radius)
{
    QPainterPath shape;
    shape.moveTo(box.bottomLeft());
    shape.lineTo(box.left(), box.top() + radius);
    shape.quadTo(box.topLeft(), QPointF(box.left() + radius, box.top()));
    shape.lineTo(box.right() - radius, box.top());
    shape.quadTo(box.topRight(), QPointF(box.right(), box.top() + radius));
    shape.lineTo(box.bottomRight());
    shape.closeSubpath();
    return shape;
}

}  // namespace TabShape
