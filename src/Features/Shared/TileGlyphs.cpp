/*
 * Draws small symbols from a table that maps each name to a drawing function. paint() looks the
 * name up, maps the box to a unit square, sets a pen and brush in the one colour and runs the
 * function; names missing from the table go to EditorGlyph. Circle marks need two colours, so
 * paintCircleMark() has its own branches and does not consult the table. Both save the painter
 * first and restore it after, so drawings may change pen, brush and transform freely.
 */
#include "Features/Shared/TileGlyphs.h"

#include "Features/Shared/EditorGlyph.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace TileGlyphs {

namespace {

// Each drawing works in a box of 0…1 on both axes, the painter already scaled, its pen set and
// its brush the pen's colour (strokes that should not fill draw with NoBrush themselves).
using Draw = std::function<void(QPainter&)>;

// Sets no brush of its own, so the caller decides between a filled and an outlined camera.
void camera(QPainter& p)
{
    p.drawRoundedRect(QRectF(0.05, 0.25, 0.6, 0.5), 0.08, 0.08);
    p.drawPolygon(QPolygonF({{0.68, 0.5}, {0.95, 0.3}, {0.95, 0.7}}));
}

// The two points must differ, since their distance is the divisor that makes the direction a unit
// vector. From (0.1, 0.5) to (0.9, 0.5) the direction is (1, 0), and the head's ends fall at
// (0.62, 0.75) and (0.62, 0.25).
void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.setBrush(Qt::NoBrush);
    p.drawLine(from, to);
    const QPointF along = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF across(-along.y(), along.x());
    p.drawPolyline(QPolygonF({to - along * 0.28 + across * 0.25, to, to - along * 0.28 - across * 0.25}));
}

void magnifier(QPainter& p, bool plus)
{
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(0.08, 0.08, 0.6, 0.6));
    // The handle starts just inside the ring's bounding corner, where it meets the curve; the bars
    // cross at the ring's centre, (0.38, 0.38).
    p.drawLine(QPointF(0.6, 0.6), QPointF(0.92, 0.92));
    p.drawLine(QPointF(0.24, 0.38), QPointF(0.52, 0.38));
    if (plus)
        p.drawLine(QPointF(0.38, 0.24), QPointF(0.38, 0.52));
}

void turn(QPainter& p, bool clockwise)
{
    p.setBrush(Qt::NoBrush);
    const QRectF ring(0.15, 0.15, 0.7, 0.7);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
    // clockwise arrow's arc runs from 120° through 270° to 30°, leaving the gap at the upper
    // right.
    p.drawArc(ring, clockwise ? 120 * 16 : 60 * 16, clockwise ? 270 * 16 : -270 * 16);
    // The head sits where the arc starts: 120° on a radius of 0.35 round the centre is about
    // (0.32, 0.2). The other direction is its mirror image, so a change to the ring needs new tips
    // too.
    const QPointF tip = clockwise ? QPointF(0.32, 0.2) : QPointF(0.68, 0.2);
    const double side = clockwise ? -1 : 1;
    p.drawPolyline(QPolygonF({tip + QPointF(side * 0.02, -0.15), tip, tip + QPointF(side * 0.17, 0.06)}));
}

// Takes the direction as given, so it must be of unit length; arrow() works its own out from two
// points. The brush should already be off, as this does not set it.
void arrowHead(QPainter& p, QPointF tip, QPointF along)
{
    const QPointF across(-along.y(), along.x());
    p.drawPolyline(QPolygonF({tip - along * 0.25 + across * 0.22, tip, tip - along * 0.25 - across * 0.22}));
}

void keyboard(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.04, 0.2, 0.92, 0.6), 0.1, 0.1);
    // Five keys a row, at x = 0.22, 0.36, 0.5, 0.64 and 0.78; the next, 0.92, is past the limit. A
    // point shows as a round dot because of the pen's round cap.
    for (double y : {0.38, 0.52})
        for (double x = 0.22; x < 0.85; x += 0.14)
            p.drawPoint(QPointF(x, y));
    p.drawLine(QPointF(0.32, 0.66), QPointF(0.68, 0.66));
}

void tag(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({{0.1, 0.1}, {0.5, 0.1}, {0.92, 0.52}, {0.52, 0.92}, {0.1, 0.5}}));
    // The hole is visible only because the tag is outlined: in a filled one it would have the same
    // colour as its surroundings.
    p.drawPoint(QPointF(0.3, 0.3));
}

void wind(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // Three gusts, the middle one longest, each ending in a curl.
    QPainterPath path;
    path.moveTo(0.06, 0.32);
    path.lineTo(0.62, 0.32);
    path.cubicTo(0.8, 0.32, 0.8, 0.1, 0.64, 0.12);
    path.moveTo(0.06, 0.52);
    path.lineTo(0.78, 0.52);
    path.cubicTo(0.96, 0.52, 0.96, 0.76, 0.8, 0.76);
    path.moveTo(0.06, 0.72);
    path.lineTo(0.44, 0.72);
    path.cubicTo(0.6, 0.72, 0.6, 0.92, 0.46, 0.92);
    p.drawPath(path);
}

const QHash<QString, Draw>& drawings()
{
    // Built at the first call and constant afterwards, so an iterator into it stays good.
    static const QHash<QString, Draw> table = {
        {QStringLiteral("video.fill"), camera},
        {QStringLiteral("video.slash"),
         [](QPainter& p) {
             // With the body filled, the slash would vanish where it crosses it, both being of one
             // colour.
             p.setBrush(Qt::NoBrush);
             camera(p);
             p.drawLine(QPointF(0.1, 0.1), QPointF(0.9, 0.9));
         }},
        {QStringLiteral("tray.fill"),
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{0.05, 0.55}, {0.2, 0.15}, {0.8, 0.15}, {0.95, 0.55}, {0.95, 0.88}, {0.05, 0.88}}));
         }},
        {QStringLiteral("arrow.right"), [](QPainter& p) { arrow(p, {0.1, 0.5}, {0.9, 0.5}); }},
        {QStringLiteral("arrow.left"), [](QPainter& p) { arrow(p, {0.9, 0.5}, {0.1, 0.5}); }},
        {QStringLiteral("arrow.up"), [](QPainter& p) { arrow(p, {0.5, 0.9}, {0.5, 0.1}); }},
        {QStringLiteral("arrow.down"), [](QPainter& p) { arrow(p, {0.5, 0.1}, {0.5, 0.9}); }},
        {QStringLiteral("arrow.left.and.right"),
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawLine(QPointF(0.08, 0.5), QPointF(0.92, 0.5));
             arrowHead(p, {0.08, 0.5}, {-1, 0});
             arrowHead(p, {0.92, 0.5}, {1, 0});
         }},
        {QStringLiteral("keyboard"), keyboard},
        {QStringLiteral("tag"), tag},
        {QStringLiteral("wind"), wind},
        {QStringLiteral("arrow.up.to.line"),
         [](QPainter& p) {
             // Stops at 0.25, short of the line at 0.08, so that tip and line stay apart.
             arrow(p, {0.5, 0.95}, {0.5, 0.25});
             p.drawLine(QPointF(0.15, 0.08), QPointF(0.85, 0.08));
         }},
        {QStringLiteral("arrow.down.to.line"),
         [](QPainter& p) {
             arrow(p, {0.5, 0.05}, {0.5, 0.75});
             p.drawLine(QPointF(0.15, 0.92), QPointF(0.85, 0.92));
         }},
        {QStringLiteral("arrow.clockwise"), [](QPainter& p) { turn(p, true); }},
        {QStringLiteral("arrow.counterclockwise"), [](QPainter& p) { turn(p, false); }},
        {QStringLiteral("plus.magnifyingglass"), [](QPainter& p) { magnifier(p, true); }},
        {QStringLiteral("minus.magnifyingglass"), [](QPainter& p) { magnifier(p, false); }},
        {QStringLiteral("viewfinder"),
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             for (QPointF corner : {QPointF(0.1, 0.1), QPointF(0.9, 0.1), QPointF(0.9, 0.9), QPointF(0.1, 0.9)}) {
                 // Both arms point inward from their corner: at (0.9, 0.1) they reach (0.65, 0.1)
                 // and (0.9, 0.35).
                 const double dx = corner.x() < 0.5 ? 0.25 : -0.25;
                 const double dy = corner.y() < 0.5 ? 0.25 : -0.25;
                 p.drawPolyline(QPolygonF({corner + QPointF(dx, 0), corner, corner + QPointF(0, dy)}));
             }
             p.drawEllipse(QPointF(0.5, 0.5), 0.06, 0.06);
         }},
        {QStringLiteral("link"),
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.save();
             p.translate(0.5, 0.5);
             // The two links are laid out level round the origin, overlapping by 0.1 in the
             // middle, and tilted together to rise to the right.
             p.rotate(-45);
             p.drawRoundedRect(QRectF(-0.45, -0.15, 0.5, 0.3), 0.15, 0.15);
             p.drawRoundedRect(QRectF(-0.05, -0.15, 0.5, 0.3), 0.15, 0.15);
             p.restore();
         }},
    };
    return table;
}

// The painter scaled to a unit box centred in `box`; answers the side in pixels.
qreal enterUnitBox(QPainter& painter, const QRectF& box)
{
    // The shorter side decides, so a glyph is never stretched: a 20×12 box gives a 12 square
    // starting 4 in from the left. The painter is left changed, so callers save it before and
    // restore it after.
    const qreal side = std::min(box.width(), box.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side, side);
    return side;
}

}  // namespace

bool knows(const QString& symbol)
{
    // The circle marks' names are not in this table, so it does not answer for them itself.
    return drawings().contains(symbol) || EditorGlyph::knows(symbol);
}

void paint(QPainter& painter, const QRectF& box, const QString& symbol, QColor color)
{
    const auto found = drawings().constFind(symbol);
    if (found == drawings().constEnd()) {
        EditorGlyph::paint(painter, box, symbol, color);
        return;
    }
    painter.save();
    const qreal side = enterUnitBox(painter, box);
    // The width is divided by the side because the painter is scaled by it. Strokes are a tenth of
    // the side but at least 1.2 units before that scaling: a side of 30 gives 3, a side of 10
    // gives 1.2 rather than 1.
    QPen pen(color, std::max<qreal>(1.2, side / 10) / side);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(color);
    (*found)(painter);
    painter.restore();
}

void paintCircleMark(QPainter& painter, const QRectF& box, const QString& symbol, QColor circle, QColor mark)
{
    painter.save();
    const qreal side = enterUnitBox(painter, box);
    const QRectF disc(0.04, 0.04, 0.92, 0.92);
    QPen pen(mark, std::max<qreal>(1.4, side / 9) / side);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // The disc is filled without a pen, so that the mark's colour does not edge it; the pen comes
    // back for the mark.
    painter.setPen(Qt::NoPen);
    painter.setBrush(circle);
    painter.drawEllipse(disc);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A name that matches no branch leaves the plain disc.
    if (symbol == QLatin1String("circle.fill")) {
        painter.drawEllipse(disc);
    } else if (symbol == QLatin1String("checkmark.circle.fill")) {
        painter.drawPolyline(QPolygonF({{0.28, 0.52}, {0.43, 0.67}, {0.72, 0.36}}));
    } else if (symbol == QLatin1String("plus.circle.fill")) {
        painter.drawLine(QPointF(0.5, 0.27), QPointF(0.5, 0.73));
        painter.drawLine(QPointF(0.27, 0.5), QPointF(0.73, 0.5));
    }
    painter.restore();
}

}  // namespace TileGlyphs
