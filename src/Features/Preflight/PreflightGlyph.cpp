/*
 * Draws the sheet's pictures as vector paths into pixmaps with a transparent ground. The public
 * functions hand drawnGlyph a callback that works in a square from 0 to side, so shapes are given
 * as fractions of the side and scale with it. Severity pictures and the seal build a solid shape
 * and a mark, and markedShape cuts one out of the other; the sparkles are plain fills.
 */
#include "Features/Preflight/PreflightGlyph.h"

#include "Features/Shared/SignalColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <functional>

namespace {

QPixmap drawnGlyph(int side, const std::function<void(QPainter&, double)>& draw)
{
    // Twice the pixels at a device pixel ratio of 2: a side of 16 gives 32 by 32 pixels, while the
    // painter still counts from 0 to 16.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, double(side));
    return pixmap;
}

QPolygonF regularPolygon(int corners, double side, double turn)
{
    QPolygonF shape;
    // Half a unit short of the edge, so the smoothed outline is not clipped: a side of 16 gives a
    // radius of 7.5.
    const double r = side / 2 - 0.5;
    for (int i = 0; i < corners; ++i) {
        const double a = turn + 2 * M_PI * i / corners;
        shape << QPointF(side / 2 + r * std::cos(a), side / 2 + r * std::sin(a));
    }
    return shape;
}

// A filled shape with a mark knocked out of it, as the filled system symbols are drawn.
void markedShape(QPainter& p, const QPainterPath& shape, const QPainterPath& mark, QColor color)
{
    p.fillPath(shape.subtracted(mark), color);
}

QPainterPath exclamation(double side, double top, double bottom)
{
    QPainterPath mark;
    const double w = side * 0.13;
    // The stem runs between two fractions of the side and the dot's centre sits 0.12 below it.
    // With side 16, top 0.2 and bottom 0.58, the stem spans 3.2 to 9.28 and the dot is centred at
    // 11.2.
    mark.addRoundedRect(QRectF(side / 2 - w / 2, side * top, w, side * (bottom - top)), w / 2, w / 2);
    mark.addEllipse(QPointF(side / 2, side * (bottom + 0.12)), w * 0.6, w * 0.6);
    return mark;
}

}  // namespace

namespace PreflightGlyph {

QColor severityColor(PreflightFinding::Severity severity, QColor secondary)
{
    switch (severity) {
    case PreflightFinding::Severity::error:
        return SignalColors::red();
    case PreflightFinding::Severity::warning:
        return SignalColors::orange();
    case PreflightFinding::Severity::info:
        break;
    }
    return secondary;
}

QPixmap severity(PreflightFinding::Severity severity, QColor secondary, int side)
{
    const QColor color = severityColor(severity, secondary);
    return drawnGlyph(side, [severity, color](QPainter& p, double s) {
        QPainterPath shape;
        switch (severity) {
        case PreflightFinding::Severity::error:
            // The turn of an eighth of pi, 22.5 degrees, puts a flat edge at the top rather than a
            // corner.
            shape.addPolygon(regularPolygon(8, s, M_PI / 8));
            shape.closeSubpath();
            markedShape(p, shape, exclamation(s, 0.2, 0.58), color);
            break;
        case PreflightFinding::Severity::warning:
            shape.addPolygon(QPolygonF{QPointF(s / 2, 0.5), QPointF(s - 0.5, s - 1), QPointF(0.5, s - 1)});
            shape.closeSubpath();
            markedShape(p, shape, exclamation(s, 0.32, 0.66), color);
            break;
        case PreflightFinding::Severity::info: {
            shape.addEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
            QPainterPath mark = exclamation(s, 0.42, 0.78);
            // A half turn about the centre makes the exclamation mark an "i": the dot's centre
            // moves from 0.90 of the height to 0.10, and the stem from 0.42–0.78 to 0.22–0.58.
            mark = QTransform().translate(s / 2, s / 2).rotate(180).translate(-s / 2, -s / 2).map(mark);
            markedShape(p, shape, mark, color);
            break;
        }
        }
    });
}

QPixmap seal(int side)
{
    return drawnGlyph(side, [](QPainter& p, double s) {
        QPolygonF star;
        for (int i = 0; i < 24; ++i) {
            const double a = 2 * M_PI * i / 24;
            // Even points are tips and odd ones notches, which gives twelve teeth; a side of 34
            // has radii of 16.5 and 14.12.
            const double r = (i % 2 ? 0.43 : 0.5) * s - 0.5;
            star << QPointF(s / 2 + r * std::cos(a), s / 2 + r * std::sin(a));
        }
        QPainterPath shape;
        shape.addPolygon(star);
        shape.closeSubpath();
        QPainterPath tick;
        tick.moveTo(s * 0.3, s * 0.5);
        tick.lineTo(s * 0.45, s * 0.65);
        tick.lineTo(s * 0.72, s * 0.36);
        QPainterPathStroker stroker;
        stroker.setWidth(s * 0.09);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        // The tick is an open line without area, so it is stroked into an outline before it can be
        // cut out.
        markedShape(p, shape, stroker.createStroke(tick), SignalColors::green());
    });
}

QPixmap sparkles(QColor color, int side)
{
    return drawnGlyph(side, [color](QPainter& p, double s) {
        const auto sparkle = [&](QPointF centre, double r) {
            QPainterPath path;
            path.moveTo(centre.x(), centre.y() - r);
            // Each curve joins two neighbouring tips with the centre as control point, which pulls
            // the sides inward into a four-pointed star.
            path.quadTo(centre, QPointF(centre.x() + r, centre.y()));
            path.quadTo(centre, QPointF(centre.x(), centre.y() + r));
            path.quadTo(centre, QPointF(centre.x() - r, centre.y()));
            path.quadTo(centre, QPointF(centre.x(), centre.y() - r));
            p.fillPath(path, color);
        };
        sparkle(QPointF(s * 0.4, s * 0.58), s * 0.4);
        sparkle(QPointF(s * 0.8, s * 0.22), s * 0.2);
        sparkle(QPointF(s * 0.82, s * 0.78), s * 0.14);
    });
}

}  // namespace PreflightGlyph
