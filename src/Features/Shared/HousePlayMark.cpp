/*
 * Builds the mark as two closed outlines in one path, a five-cornered house and a three-cornered
 * triangle. Both come from the same rounding routine, which starts in the middle of an edge and
 * replaces corner after corner by an arc. Sizes and radii scale with the rectangle's width alone.
 */
#include "Features/Shared/HousePlayMark.h"

#include <QLineF>

#include <cmath>
#include <numbers>

namespace HousePlayMark {

namespace {

qreal length(QPointF v) { return std::hypot(v.x(), v.y()); }

// Degrees as QPainterPath counts them: anticlockwise on screen, with y growing downwards.
qreal screenAngle(QPointF from, QPointF to) { return std::atan2(from.y() - to.y(), to.x() - from.x()) * 180.0 / std::numbers::pi; }

// Lines from the current point towards `corner`, then arcs round it towards `next`: the arc of
// the given radius that touches both edges, as a tangent-arc step of a path does.
void addRoundedCorner(QPainterPath& path, QPointF corner, QPointF next, qreal radius)
{
    const QPointF toPrevious = path.currentPosition() - corner;
    const QPointF toNext = next - corner;
    const qreal a = length(toPrevious);
    const qreal b = length(toNext);
    // A corner that coincides with its neighbour has no direction to round from, so it is joined
    // by a plain line; this also avoids dividing by zero below.
    if (a <= 0 || b <= 0) {
        path.lineTo(corner);
        return;
    }
    const QPointF u = toPrevious / a;
    const QPointF v = toNext / b;
    const qreal cosine = std::clamp(u.x() * v.x() + u.y() * v.y(), -1.0, 1.0);
    const qreal angle = std::acos(cosine);
    // An angle of 0 would make the tangent below zero, and a straight 180 degrees would leave u +
    // v without a length.
    if (angle < 1e-9 || std::numbers::pi - angle < 1e-9) {  // no turn to round
        path.lineTo(corner);
        return;
    }
    // Distance from the corner to where the arc touches each edge. At a right angle with radius 10
    // it is 10, and the centre lies about 14.1 from the corner. Nothing limits it, so the radius
    // must suit the edge lengths.
    const qreal reach = radius / std::tan(angle / 2);
    const QPointF start = corner + u * reach;
    const QPointF end = corner + v * reach;
    const QPointF bisector = (u + v) / length(u + v);
    const QPointF centre = corner + bisector * (radius / std::sin(angle / 2));
    path.lineTo(start);
    const qreal from = screenAngle(centre, start);
    qreal sweep = screenAngle(centre, end) - from;
    // Brings the sweep to the short way round: from 170 to -170 degrees the difference is -340,
    // which becomes 20.
    while (sweep > 180)
        sweep -= 360;
    while (sweep < -180)
        sweep += 360;
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), from, sweep);
}

}  // namespace

QPainterPath rounded(const QList<QPointF>& corners, qreal radius)
{
    QPainterPath path;
    const qsizetype n = corners.size();
    if (n < 2)
        return path;
    // Starting halfway along the first edge leaves corner 0 to be rounded last, with a straight
    // piece on both sides like the others.
    path.moveTo((corners[0] + corners[1]) / 2);
    for (qsizetype i = 1; i < n; ++i)
        addRoundedCorner(path, corners[i], corners[(i + 1) % n], radius);
    addRoundedCorner(path, corners[0], corners[1], radius);
    path.closeSubpath();
    return path;
}

QPainterPath path(const QRectF& rect)
{
    const qreal w = rect.width();
    const auto at = [&](qreal x, qreal y) { return QPointF(rect.left() + x * w, rect.top() + y * w); };
    QPainterPath mark = rounded({at(0.5, 0.13592), at(0.88228, 0.42112), at(0.88228, 0.84709), at(0.11772, 0.84709),
                                 at(0.11772, 0.42112)},
                                0.09709 * w);
    mark.addPath(rounded({at(0.30947, 0.37379), at(0.30947, 0.79126), at(0.80704, 0.58252)}, 0.07282 * w));
    mark.setFillRule(Qt::OddEvenFill);
    return mark;
}

}  // namespace HousePlayMark
