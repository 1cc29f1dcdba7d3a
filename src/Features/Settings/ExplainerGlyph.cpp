/*
 * Looks up a symbol name in a table of small drawing functions and strokes the match into the
 * caller's box. paint() sets the pen and scales the box to the 16 by 16 units the drawings count
 * in, so they hold coordinates only; icon() wraps paint(), and knows() asks the same table. A new
 * picture needs a drawing function and a table entry.
 */
#include "Features/Settings/ExplainerGlyph.h"

#include "Features/Shared/GlyphIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Each drawing works in a 16 by 16 box with a pen already set.
using Drawing = std::function<void(QPainter&)>;

void key(QPainter& p)
{
    p.drawEllipse(QPointF(5, 8), 3, 3);
    p.drawLine(QPointF(8, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(12.5, 8), QPointF(12.5, 10.5));
    p.drawLine(QPointF(14.5, 8), QPointF(14.5, 10.5));
}

void cpu(QPainter& p)
{
    p.drawRoundedRect(QRectF(4, 4, 8, 8), 1.5, 1.5);
    p.drawRect(QRectF(6.5, 6.5, 3, 3));
    // Three pins on each side, twelve in all, running from the body's edge at 4 or 12 out to 1.5
    // or 14.5.
    for (const double at : {6.0, 8.0, 10.0}) {
        p.drawLine(QPointF(at, 1.5), QPointF(at, 4));
        p.drawLine(QPointF(at, 12), QPointF(at, 14.5));
        p.drawLine(QPointF(1.5, at), QPointF(4, at));
        p.drawLine(QPointF(12, at), QPointF(14.5, at));
    }
}

void desktop(QPainter& p)
{
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 1.5, 1.5);
    p.drawLine(QPointF(8, 11.5), QPointF(8, 14));
    p.drawLine(QPointF(5, 14), QPointF(11, 14));
}

void circleArrows(QPainter& p)
{
    const QRectF ring(2.5, 2.5, 11, 11);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
    // arcs run from 20 to 160 and from 200 to 340 degrees, which leaves two gaps of 40.
    p.drawArc(ring, 20 * 16, 140 * 16);
    p.drawArc(ring, 200 * 16, 140 * 16);
    // Heads at the arcs' ends, turning the same way round.
    const auto head = [&](double degrees, double turn) {
        const double r = 5.5;
        const double a = degrees * M_PI / 180.0;
        // The point on the ring at this angle, 5.5 being half the ring's 11. The sine is
        // subtracted because y grows downwards: 20 degrees gives about (13.2, 6.1).
        const QPointF tip(8 + r * std::cos(a), 8 - r * std::sin(a));
        const QPointF along(std::sin(a) * turn, std::cos(a) * turn);
        const QPointF out(std::cos(a), -std::sin(a));
        p.drawLine(tip, tip - along * 2.5 + out * 2.0);
        p.drawLine(tip, tip - along * 2.5 - out * 2.0);
    };
    head(20, -1);
    head(200, -1);
}

void shield(QPainter& p)
{
    QPainterPath path;
    path.moveTo(8, 1.5);
    path.lineTo(13.5, 3.5);
    path.cubicTo(13.5, 9.5, 11, 12.5, 8, 14.5);
    path.cubicTo(5, 12.5, 2.5, 9.5, 2.5, 3.5);
    path.closeSubpath();
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(5.5, 8), QPointF(7.3, 9.8), QPointF(10.8, 6)}));
}

void eye(QPainter& p)
{
    QPainterPath path;
    path.moveTo(1.5, 8);
    // A quadratic curve gets only halfway to its control point, so the lid peaks at y 4.75, clear
    // of the circle, which starts at 5.8.
    path.quadTo(8, 1.5, 14.5, 8);
    path.quadTo(8, 14.5, 1.5, 8);
    p.drawPath(path);
    p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
}

void trash(QPainter& p)
{
    p.drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
    p.drawPolyline(QPolygonF({QPointF(6, 4), QPointF(6, 2), QPointF(10, 2), QPointF(10, 4)}));
    p.drawPolyline(QPolygonF({QPointF(4, 4), QPointF(4.8, 14.5), QPointF(11.2, 14.5), QPointF(12, 4)}));
    p.drawLine(QPointF(6.8, 6.5), QPointF(6.8, 12));
    p.drawLine(QPointF(9.2, 6.5), QPointF(9.2, 12));
}

const std::map<QString, Drawing>& drawings()
{
    // Built on the first call and only read after that, so paint() can look names up from several
    // threads.
    static const std::map<QString, Drawing> table{
        {QStringLiteral("key"), key},
        {QStringLiteral("cpu"), cpu},
        {QStringLiteral("desktopcomputer"), desktop},
        {QStringLiteral("arrow.triangle.2.circlepath"), circleArrows},
        {QStringLiteral("checkmark.shield"), shield},
        {QStringLiteral("eye"), eye},
        {QStringLiteral("trash"), trash},
    };
    return table;
}

}  // namespace

namespace ExplainerGlyph {

void paint(QPainter& painter, const QRectF& box, const QString& symbol, QColor color)
{
    const auto found = drawings().find(symbol);
    // Returns before save(), so an unknown name leaves the painter as it was.
    if (found == drawings().end())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 16.0, box.height() / 16.0);
    // The pen is set in drawing units and grows with the box: 1.3 at side 16 is 2.6 at side 32.
    QPen pen(color, 1.3);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    found->second(painter);
    painter.restore();
}

QIcon icon(const QString& symbol, QColor color, int side)
{
    // symbol and color are captured by value, so the drawing does not depend on the caller's
    // arguments staying alive.
    return glyphIcon(side, [symbol, color](QPainter& painter, const QRectF& box) { paint(painter, box, symbol, color); });
}

bool knows(const QString& symbol)
{
    return drawings().contains(symbol);
}

}  // namespace ExplainerGlyph
