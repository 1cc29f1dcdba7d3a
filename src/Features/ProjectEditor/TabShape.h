#pragma once

#include <QPainterPath>
#include <QRectF>

// The outline of a selected tab: rounded at the top only, so it sits on the content below it.
namespace TabShape {

QPainterPath outline(const QRectF& box, qreal radius);

}  // namespace TabShape
