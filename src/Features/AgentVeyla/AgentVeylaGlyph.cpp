/*
 * Draws each symbol as vector strokes and fills scaled to the requested side. icon() picks a
 * branch by name and sets up the pen and an empty brush; the helpers above it inherit that painter
 * state and change it just where a shape needs a fill or a contrasting stroke. One name is passed
 * on to EditorGlyph instead.
 */
#include "Features/AgentVeyla/AgentVeylaGlyph.h"

#include "Features/Shared/EditorGlyph.h"
#include "Features/Shared/GlyphIcon.h"

#include <QPainterPath>

namespace {

// Draws a four-pointed star with r as the distance from centre to tip. Each side is a quadratic
// curve whose control point is the centre, which pulls it inward: with c at (8, 8) and r 4, the
// side from (8, 4) to (12, 8) passes through (9, 7), where a straight edge would pass through (10,
// 6).
void star(QPainter& p, QPointF c, double r)
{
    QPainterPath path;
    path.moveTo(c.x(), c.y() - r);
    path.quadTo(c, QPointF(c.x() + r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() + r));
    path.quadTo(c, QPointF(c.x() - r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() - r));
    p.drawPath(path);
}

void chevron(QPainter& p, const QRectF& b, bool left)
{
    // x0 holds the two open ends and x1 the tip; swapping the fractions mirrors the shape. In a
    // box 16 wide, the left chevron has its ends at 9.92 and its tip at 6.08.
    const double x0 = b.left() + b.width() * (left ? 0.62 : 0.38);
    const double x1 = b.left() + b.width() * (left ? 0.38 : 0.62);
    p.drawPolyline(QPolygonF{{x0, b.top() + b.height() * 0.22}, {x1, b.center().y()}, {x0, b.top() + b.height() * 0.78}});
}

void circleArrow(QPainter& p, const QRectF& b, QColor color, bool filled)
{
    const QRectF disc = b.adjusted(1, 1, -1, -1);
    if (filled) {
        p.setBrush(color);
        p.drawEllipse(disc);
        // The arrow lies on a disc of the symbol's own colour here, so it needs a different pen to
        // be visible; the outlined form keeps the caller's pen for both.
        p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        p.drawEllipse(disc);
    }
    const QPointF c = b.center();
    // Half the shaft's length, which also scales the head: a box 16 high gives 4.16, so a shaft of
    // 8.32 with head ends 3.33 to either side.
    const double h = b.height() * 0.26;
    p.drawLine(QPointF(c.x(), c.y() + h), QPointF(c.x(), c.y() - h));
    p.drawPolyline(QPolygonF{{c.x() - h * 0.8, c.y() - h * 0.1}, {c.x(), c.y() - h}, {c.x() + h * 0.8, c.y() - h * 0.1}});
}

void speaker(QPainter& p, const QRectF& b, QColor color, bool on)
{
    // One sixteenth of the width, so the coordinates below read as positions on a 16 by 16 grid,
    // whatever the real size; the box is taken to be square.
    const double u = b.width() / 16.0;
    QPainterPath body;
    body.moveTo(b.left() + 2 * u, b.top() + 6 * u);
    body.lineTo(b.left() + 5 * u, b.top() + 6 * u);
    body.lineTo(b.left() + 9 * u, b.top() + 2.5 * u);
    body.lineTo(b.left() + 9 * u, b.top() + 13.5 * u);
    body.lineTo(b.left() + 5 * u, b.top() + 10 * u);
    body.lineTo(b.left() + 2 * u, b.top() + 10 * u);
    body.closeSubpath();
    p.save();
    p.setBrush(color);
    p.drawPath(body);
    p.restore();
    if (on) {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -60 and spanning 120 degrees gives a wave that bulges to the right, away
        // from the speaker's body.
        p.drawArc(QRectF(b.left() + 7 * u, b.top() + 5 * u, 5 * u, 6 * u), -60 * 16, 120 * 16);
        p.drawArc(QRectF(b.left() + 6 * u, b.top() + 2.5 * u, 9 * u, 11 * u), -60 * 16, 120 * 16);
    } else {
        p.drawLine(QPointF(b.left() + 1.5 * u, b.top() + 1.5 * u), QPointF(b.right() - 1.5 * u, b.bottom() - 1.5 * u));
    }
}

}  // namespace

namespace AgentVeylaGlyph {

QIcon icon(const QString& symbol, QColor color, int side)
{
    if (symbol == u"bolt.badge.automatic")
        return EditorGlyph::icon(QStringLiteral("bolt"), color, side);
    // Symbol and colour are captured by value, so the drawing function does not depend on the
    // caller's arguments staying alive.
    return glyphIcon(side, [symbol, color](QPainter& p, const QRectF& b) {
        p.setRenderHint(QPainter::Antialiasing);
        // The stroke grows with the icon: about 1.45 at a width of 16.
        p.setPen(QPen(color, b.width() / 11.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const double w = b.width();
        if (symbol == u"sparkles") {
            p.setBrush(color);
            star(p, b.topLeft() + QPointF(w * 0.42, w * 0.55), w * 0.36);
            star(p, b.topLeft() + QPointF(w * 0.8, w * 0.2), w * 0.16);
            star(p, b.topLeft() + QPointF(w * 0.8, w * 0.84), w * 0.12);
        } else if (symbol == u"chevron.left" || symbol == u"chevron.right") {
            chevron(p, b, symbol == u"chevron.left");
        } else if (symbol == u"xmark.circle.fill") {
            p.setBrush(color);
            // Without a pen the disc is fill alone and keeps to its rectangle; a stroke would
            // widen it by half the pen's width.
            p.setPen(Qt::NoPen);
            p.drawEllipse(b.adjusted(1, 1, -1, -1));
            p.setPen(QPen(Qt::black, w / 10.0, Qt::SolidLine, Qt::RoundCap));
            // The cross spans the middle 34 percent: in a 16 wide box it is inset by 5.28 on each
            // side, leaving 5.44.
            const QRectF x = b.adjusted(w * 0.33, w * 0.33, -w * 0.33, -w * 0.33);
            p.drawLine(x.topLeft(), x.bottomRight());
            p.drawLine(x.topRight(), x.bottomLeft());
        } else if (symbol == u"magnifyingglass") {
            p.drawEllipse(QRectF(b.left() + w * 0.12, b.top() + w * 0.12, w * 0.52, w * 0.52));
            p.drawLine(QPointF(b.left() + w * 0.58, b.top() + w * 0.58), QPointF(b.right() - w * 0.12, b.bottom() - w * 0.12));
        } else if (symbol == u"speaker.wave.2.fill" || symbol == u"speaker.slash.fill") {
            speaker(p, b, color, symbol == u"speaker.wave.2.fill");
        } else if (symbol == u"square.and.pencil") {
            p.drawRoundedRect(QRectF(b.left() + w * 0.12, b.top() + w * 0.25, w * 0.62, w * 0.62), w * 0.1, w * 0.1);
            p.drawLine(QPointF(b.left() + w * 0.45, b.top() + w * 0.55), QPointF(b.right() - w * 0.1, b.top() + w * 0.1));
        } else if (symbol == u"arrow.up.circle" || symbol == u"arrow.up.circle.fill") {
            circleArrow(p, b, color, symbol == u"arrow.up.circle.fill");
        } else if (symbol == u"exclamationmark.triangle") {
            p.drawPolygon(QPolygonF{{b.center().x(), b.top() + w * 0.1}, {b.right() - w * 0.06, b.bottom() - w * 0.12},
                                    {b.left() + w * 0.06, b.bottom() - w * 0.12}});
            p.drawLine(QPointF(b.center().x(), b.top() + w * 0.4), QPointF(b.center().x(), b.top() + w * 0.6));
            // With the round cap set above, a single point comes out as a dot one stroke wide.
            p.drawPoint(QPointF(b.center().x(), b.top() + w * 0.74));
        } else if (symbol == u"person.crop.circle.badge.checkmark") {
            p.drawEllipse(b.adjusted(1, 1, -w * 0.2, -w * 0.2));
            p.drawEllipse(QRectF(b.left() + w * 0.3, b.top() + w * 0.2, w * 0.2, w * 0.2));
            p.drawPolyline(QPolygonF{{b.left() + w * 0.62, b.top() + w * 0.8}, {b.left() + w * 0.74, b.top() + w * 0.92},
                                     {b.right() - w * 0.02, b.top() + w * 0.64}});
        }
    });
}

}  // namespace AgentVeylaGlyph
