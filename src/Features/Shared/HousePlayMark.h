#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// The product's mark: a house with a play triangle cut through it. Every coordinate is a
// fraction of the rectangle's width, so the mark keeps its proportions in any rectangle (and may
// reach below one that is wider than tall). Fill it with the odd-even rule: the triangle is a hole.
namespace HousePlayMark {

QPainterPath path(const QRectF& rect);

// A closed path through the corners in order, each corner rounded by an arc of the radius that
// touches both of its edges. Needs at least two corners.
QPainterPath rounded(const QList<QPointF>& corners, qreal radius);

}  // namespace HousePlayMark
