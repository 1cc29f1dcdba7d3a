/*
 * Paints small symbols in code, so they can be had in any size and colour without image files.
 * Both public functions take a transparent canvas, draw on it in logical points and return the
 * pixmap. The shapes are given as fractions of the side, which lets one description serve a 16
 * point list mark and a 56 point page picture. Each call uses a painter of its own, so pen and
 * brush changes made for one symbol never reach the next.
 */
#include "Features/Settings/SettingsGlyph.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace SettingsGlyph {
namespace {

// Holds twice as many pixels as points each way: side 16 gives 32 by 32 pixels, while painters
// still use coordinates from 0 to 16. This keeps lines sharp on dense screens.
QPixmap canvas(int side)
{
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so it must be cleared before anything is drawn over it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void draw(QPainter& p, Symbol symbol, const QRectF& r, const QColor& color)
{
    const qreal s = r.width();
    // The stroke grows with the symbol, 1.28 at side 16 and 4.48 at side 56, but stays at 1 below
    // side 12.5 so that small symbols do not fade.
    QPen pen(color, std::max(1.0, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    switch (symbol) {
    case Symbol::film: {
        const QRectF back = r.adjusted(s * 0.22, s * 0.08, -s * 0.22, -s * 0.7);
        p.drawLine(back.bottomLeft(), back.bottomRight());
        const QRectF front = r.adjusted(s * 0.1, s * 0.3, -s * 0.1, -s * 0.1);
        p.drawRoundedRect(front, s * 0.08, s * 0.08);
        p.setBrush(color);
        // The triangle is placed around the middle of the front frame, which lies at 0.6 of the
        // height, not around the centre of the whole symbol.
        QPolygonF play({QPointF(c.x() - s * 0.08, front.center().y() - s * 0.12),
                        QPointF(c.x() - s * 0.08, front.center().y() + s * 0.12),
                        QPointF(c.x() + s * 0.13, front.center().y())});
        p.drawPolygon(play);
        break;
    }
    case Symbol::key: {
        p.drawEllipse(QPointF(r.left() + s * 0.3, c.y()), s * 0.18, s * 0.18);
        p.drawLine(QPointF(r.left() + s * 0.48, c.y()), QPointF(r.right() - s * 0.08, c.y()));
        p.drawLine(QPointF(r.right() - s * 0.2, c.y()), QPointF(r.right() - s * 0.2, c.y() + s * 0.16));
        break;
    }
    case Symbol::lock: {
        p.drawRoundedRect(r.adjusted(s * 0.18, s * 0.45, -s * 0.18, -s * 0.08), s * 0.06, s * 0.06);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this is the upper half of the ellipse. It ends at 0.35 of the height, where the two
        // straight lines take over down to the body at 0.45.
        p.drawArc(QRectF(c.x() - s * 0.2, r.top() + s * 0.1, s * 0.4, s * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(c.x() - s * 0.2, r.top() + s * 0.35), QPointF(c.x() - s * 0.2, r.top() + s * 0.45));
        p.drawLine(QPointF(c.x() + s * 0.2, r.top() + s * 0.35), QPointF(c.x() + s * 0.2, r.top() + s * 0.45));
        break;
    }
    case Symbol::cycle: {
        const QRectF ring = r.adjusted(s * 0.15, s * 0.15, -s * 0.15, -s * 0.15);
        // The arcs cover 30 to 180 and 210 to 360 degrees, which leaves two opposite gaps of 30
        // degrees.
        p.drawArc(ring, 30 * 16, 150 * 16);
        p.drawArc(ring, 210 * 16, 150 * 16);
        break;
    }
    case Symbol::seal: {
        QPainterPath star;
        const int points = 12;
        for (int i = 0; i < points * 2; ++i) {
            // Twelve points need 24 corners, 15 degrees apart, that alternate between an outer and
            // an inner radius: 26.88 and 22.4 at side 56.
            const qreal radius = (i % 2 ? 0.4 : 0.48) * s;
            const qreal angle = M_PI * i / points;
            const QPointF at(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
            i == 0 ? star.moveTo(at) : star.lineTo(at);
        }
        star.closeSubpath();
        p.fillPath(star, color);
        // The tick is white whatever colour was asked for, and must come after the fill, which
        // would otherwise cover it.
        p.setPen(QPen(Qt::white, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(c.x() - s * 0.17, c.y()), QPointF(c.x() - s * 0.04, c.y() + s * 0.13),
                                  QPointF(c.x() + s * 0.18, c.y() - s * 0.13)}));
        break;
    }
    case Symbol::person:
        p.drawEllipse(r.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
        p.drawEllipse(QPointF(c.x(), c.y() - s * 0.1), s * 0.13, s * 0.13);
        p.drawArc(QRectF(c.x() - s * 0.26, c.y() + s * 0.1, s * 0.52, s * 0.4), 20 * 16, 140 * 16);
        break;
    case Symbol::gear:
        p.drawEllipse(c, s * 0.14, s * 0.14);
        for (int i = 0; i < 8; ++i) {
            const qreal angle = M_PI * i / 4;
            // Eight teeth, 45 degrees apart, run from 0.26 to 0.42 of the side and so cross the
            // ring of radius 0.3 drawn next. The ring has no fill and leaves them visible.
            p.drawLine(QPointF(c.x() + s * 0.26 * std::cos(angle), c.y() + s * 0.26 * std::sin(angle)),
                       QPointF(c.x() + s * 0.42 * std::cos(angle), c.y() + s * 0.42 * std::sin(angle)));
        }
        p.drawEllipse(c, s * 0.3, s * 0.3);
        break;
    case Symbol::sparkles: {
        QPainterPath spark;
        spark.moveTo(c.x(), r.top() + s * 0.08);
        // With the centre as control point, each side bends inward, which makes a four-pointed
        // star instead of a diamond.
        spark.quadTo(c, QPointF(r.right() - s * 0.08, c.y()));
        spark.quadTo(c, QPointF(c.x(), r.bottom() - s * 0.08));
        spark.quadTo(c, QPointF(r.left() + s * 0.08, c.y()));
        spark.quadTo(c, QPointF(c.x(), r.top() + s * 0.08));
        p.fillPath(spark, color);
        break;
    }
    case Symbol::switches:
        p.drawRoundedRect(QRectF(r.left() + s * 0.1, r.top() + s * 0.14, s * 0.8, s * 0.3), s * 0.15, s * 0.15);
        p.drawRoundedRect(QRectF(r.left() + s * 0.1, r.top() + s * 0.56, s * 0.8, s * 0.3), s * 0.15, s * 0.15);
        // The fill is set only after both tracks are drawn, so they stay hollow and just the knobs
        // are solid. The upper knob sits right and the lower one left, each at mid-height of its
        // track.
        p.setBrush(color);
        p.drawEllipse(QPointF(r.left() + s * 0.72, r.top() + s * 0.29), s * 0.09, s * 0.09);
        p.drawEllipse(QPointF(r.left() + s * 0.28, r.top() + s * 0.71), s * 0.09, s * 0.09);
        break;
    case Symbol::sliders:
        for (int i = 0; i < 3; ++i) {
            const qreal y = r.top() + s * (0.22 + 0.28 * i);
            p.drawLine(QPointF(r.left() + s * 0.1, y), QPointF(r.right() - s * 0.1, y));
            p.setBrush(color);
            // The lines lie at 0.22, 0.5 and 0.78 of the height, and their knobs move right with
            // them, at 0.3, 0.5 and 0.7 of the width.
            p.drawEllipse(QPointF(r.left() + s * (0.3 + 0.2 * i), y), s * 0.08, s * 0.08);
        }
        break;
    case Symbol::warning: {
        QPolygonF triangle({QPointF(c.x(), r.top() + s * 0.1), QPointF(r.right() - s * 0.06, r.bottom() - s * 0.12),
                            QPointF(r.left() + s * 0.06, r.bottom() - s * 0.12)});
        p.drawPolygon(triangle);
        p.drawLine(QPointF(c.x(), c.y() - s * 0.12), QPointF(c.x(), c.y() + s * 0.1));
        // A point drawn with a round-capped pen is a dot as wide as the stroke, which makes the
        // foot of the exclamation mark.
        p.drawPoint(QPointF(c.x(), c.y() + s * 0.24));
        break;
    }
    case Symbol::checkCircle:
        p.setBrush(color);
        p.drawEllipse(r.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
        // The tick is black on the filled disc, independent of the colour passed in.
        p.setPen(QPen(Qt::black, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(c.x() - s * 0.2, c.y()), QPointF(c.x() - s * 0.05, c.y() + s * 0.15),
                                  QPointF(c.x() + s * 0.2, c.y() - s * 0.15)}));
        break;
    }
}

}  // namespace

QPixmap symbol(Symbol symbol, int side, const QColor& color)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, symbol, QRectF(0, 0, side, side), color);
    return pixmap;
}

QPixmap numbered(int number, int side, const QColor& color)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, side, side);
    painter.setPen(QPen(color, std::max(1.0, side * 0.08)));
    painter.drawEllipse(r.adjusted(side * 0.08, side * 0.08, -side * 0.08, -side * 0.08));
    QFont font = QGuiApplication::font();
    // The digit's height follows the side, cut to a whole number: side 16 gives 8.8 and so 8. Very
    // small sides stop at 6.
    font.setPixelSize(std::max(6, int(side * 0.55)));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(r, Qt::AlignCenter, QString::number(number));
    return pixmap;
}

}  // namespace SettingsGlyph
