/*
 * Draws small line icons looked up by symbol name in a table of drawing functions. paint() moves
 * and scales the painter so that each drawing can use coordinates from 0 to 1, and sets one pen
 * and no brush for all of them. icon() goes through paint() too, so an icon and a directly painted
 * glyph look alike. A new glyph needs one more table entry that keeps to the unit box.
 */
#include "Features/Shared/EditorGlyph.h"

#include "Features/Shared/GlyphIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace EditorGlyph {

namespace {

// Each drawing works in a box of 0…1 on both axes, the painter already scaled and its pen set.
using Draw = std::function<void(QPainter&)>;

// The hill's points are fractions of the frame, so it fits frames of different sizes: in the
// "photo" frame the first peak lies at (0.41, 0.5).
void frameWithHill(QPainter& p, const QRectF& frame)
{
    p.drawRoundedRect(frame, 0.08, 0.08);
    QPainterPath hill;
    hill.moveTo(frame.left(), frame.bottom());
    hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.5);
    hill.lineTo(frame.left() + frame.width() * 0.65, frame.top() + frame.height() * 0.75);
    hill.lineTo(frame.right(), frame.top() + frame.height() * 0.55);
    p.drawPath(hill);
}

// The two shorter lines above the frame stand for films behind it; the upright lines run from its
// top at 0.3 to its bottom at 0.9.
void filmStack(QPainter& p)
{
    p.drawRoundedRect(QRectF(0.1, 0.3, 0.8, 0.6), 0.08, 0.08);
    p.drawLine(QPointF(0.2, 0.2), QPointF(0.8, 0.2));
    p.drawLine(QPointF(0.3, 0.1), QPointF(0.7, 0.1));
    for (double x : {0.3, 0.7})
        p.drawLine(QPointF(x, 0.3), QPointF(x, 0.9));
}

const QHash<QString, Draw>& drawings()
{
    // Built on the first call and kept for the rest of the run, so the references and iterators
    // handed out stay valid.
    static const QHash<QString, Draw> table = {
        {QStringLiteral("square.grid.2x2"),
         [](QPainter& p) {
             for (double x : {0.1, 0.56})
                 for (double y : {0.1, 0.56})
                     p.drawRoundedRect(QRectF(x, y, 0.34, 0.34), 0.06, 0.06);
         }},
        {QStringLiteral("film.stack"), filmStack},
        {QStringLiteral("rectangle"),
         [](QPainter& p) { p.drawRoundedRect(QRectF(0.05, 0.22, 0.9, 0.56), 0.08, 0.08); }},
        {QStringLiteral("rectangle.portrait"),
         [](QPainter& p) { p.drawRoundedRect(QRectF(0.24, 0.05, 0.52, 0.9), 0.08, 0.08); }},
        {QStringLiteral("waveform.path.ecg"),
         [](QPainter& p) {
             p.drawPolyline(QPolygonF({{0.0, 0.55}, {0.25, 0.55}, {0.35, 0.25}, {0.5, 0.85}, {0.62, 0.4}, {0.7, 0.55},
                                       {1.0, 0.55}}));
         }},
        {QStringLiteral("house"),
         [](QPainter& p) {
             p.drawPolyline(QPolygonF({{0.05, 0.5}, {0.5, 0.1}, {0.95, 0.5}}));
             // The walls start just under the roof, which is at about 0.37 where x is 0.2.
             p.drawPolyline(QPolygonF({{0.2, 0.38}, {0.2, 0.9}, {0.8, 0.9}, {0.8, 0.38}}));
             p.drawRect(QRectF(0.42, 0.62, 0.16, 0.28));
         }},
        {QStringLiteral("paintpalette"),
         [](QPainter& p) {
             QPainterPath palette;
             palette.moveTo(0.5, 0.1);
             palette.cubicTo(0.95, 0.1, 0.98, 0.5, 0.85, 0.6);
             palette.cubicTo(0.7, 0.7, 0.55, 0.62, 0.55, 0.78);
             palette.cubicTo(0.55, 0.92, 0.4, 0.92, 0.3, 0.88);
             // The last curve ends where the path began, which closes the outline without
             // closeSubpath().
             palette.cubicTo(0.0, 0.75, 0.05, 0.1, 0.5, 0.1);
             p.drawPath(palette);
             // With no brush set, the dots come out as small rings.
             for (QPointF dot : {QPointF(0.3, 0.4), QPointF(0.5, 0.27), QPointF(0.7, 0.38)})
                 p.drawEllipse(dot, 0.05, 0.05);
         }},
        {QStringLiteral("photo"), [](QPainter& p) { frameWithHill(p, QRectF(0.05, 0.15, 0.9, 0.7)); }},
        {QStringLiteral("photo.on.rectangle.angled"),
         [](QPainter& p) {
             // Moving the origin to the middle makes the back picture tilt about the box's centre;
             // the restore keeps the front frame upright.
             p.save();
             p.translate(0.5, 0.5);
             p.rotate(-10);
             p.drawRoundedRect(QRectF(-0.38, -0.38, 0.76, 0.6), 0.06, 0.06);
             p.restore();
             frameWithHill(p, QRectF(0.2, 0.3, 0.75, 0.6));
         }},
        {QStringLiteral("wand.and.stars"),
         [](QPainter& p) {
             p.drawLine(QPointF(0.1, 0.9), QPointF(0.6, 0.4));
             for (QPointF star : {QPointF(0.75, 0.2), QPointF(0.4, 0.15), QPointF(0.85, 0.55)}) {
                 // Each star is a plus sign with arms of 0.08 around its centre.
                 p.drawLine(star - QPointF(0.08, 0), star + QPointF(0.08, 0));
                 p.drawLine(star - QPointF(0, 0.08), star + QPointF(0, 0.08));
             }
         }},
        {QStringLiteral("music.note"),
         [](QPainter& p) {
             p.drawEllipse(QRectF(0.2, 0.65, 0.28, 0.22));
             // The stem starts at the right edge of the note's head (0.2 + 0.28) and at its mid
             // height (0.65 + 0.11).
             p.drawLine(QPointF(0.48, 0.76), QPointF(0.48, 0.1));
             p.drawLine(QPointF(0.48, 0.1), QPointF(0.8, 0.25));
         }},
        {QStringLiteral("mic"),
         [](QPainter& p) {
             p.drawRoundedRect(QRectF(0.36, 0.05, 0.28, 0.5), 0.14, 0.14);
             // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
             // o'clock, so this is the lower half of the ellipse. It ends lowest at 0.75, where
             // the stand begins.
             p.drawArc(QRectF(0.22, 0.25, 0.56, 0.5), 180 * 16, 180 * 16);
             p.drawLine(QPointF(0.5, 0.75), QPointF(0.5, 0.95));
         }},
        {QStringLiteral("captions.bubble"),
         [](QPainter& p) {
             QPainterPath bubble;
             bubble.addRoundedRect(QRectF(0.05, 0.12, 0.9, 0.6), 0.12, 0.12);
             p.drawPath(bubble);
             // The tail starts and ends on the bubble's lower edge, 0.12 + 0.6 = 0.72.
             p.drawPolyline(QPolygonF({{0.3, 0.72}, {0.25, 0.92}, {0.5, 0.72}}));
             p.drawLine(QPointF(0.2, 0.35), QPointF(0.8, 0.35));
             p.drawLine(QPointF(0.2, 0.5), QPointF(0.6, 0.5));
         }},
        {QStringLiteral("bolt"),
         [](QPainter& p) {
             // drawPolygon joins the last point to the first; the folder below uses drawPolyline
             // and so repeats its first point.
             p.drawPolygon(QPolygonF({{0.6, 0.02}, {0.2, 0.55}, {0.48, 0.55}, {0.4, 0.98}, {0.8, 0.42}, {0.52, 0.42}}));
         }},
        {QStringLiteral("plus.rectangle.on.folder"),
         [](QPainter& p) {
             p.drawPolyline(QPolygonF({{0.05, 0.85}, {0.05, 0.2}, {0.35, 0.2}, {0.45, 0.3}, {0.95, 0.3}, {0.95, 0.85},
                                       {0.05, 0.85}}));
             p.drawLine(QPointF(0.5, 0.42), QPointF(0.5, 0.75));
             p.drawLine(QPointF(0.34, 0.58), QPointF(0.66, 0.58));
         }},
        {QStringLiteral("arrow.up.arrow.down"),
         [](QPainter& p) {
             p.drawLine(QPointF(0.3, 0.9), QPointF(0.3, 0.1));
             p.drawPolyline(QPolygonF({{0.12, 0.28}, {0.3, 0.1}, {0.48, 0.28}}));
             p.drawLine(QPointF(0.7, 0.1), QPointF(0.7, 0.9));
             p.drawPolyline(QPolygonF({{0.52, 0.72}, {0.7, 0.9}, {0.88, 0.72}}));
         }},
        {QStringLiteral("slider.horizontal.3"),
         [](QPainter& p) {
             const double knobs[] = {0.65, 0.3, 0.55};
             for (int i = 0; i < 3; ++i) {
                 // The three tracks lie at 0.2, 0.5 and 0.8, each with its own knob position.
                 const double y = 0.2 + 0.3 * i;
                 p.drawLine(QPointF(0.05, y), QPointF(0.95, y));
                 p.drawEllipse(QPointF(knobs[i], y), 0.08, 0.08);
             }
         }},
        {QStringLiteral("checkmark.seal"),
         [](QPainter& p) {
             QPolygonF seal;
             for (int i = 0; i < 24; ++i) {
                 // The radius alternates over 24 points set 15 degrees apart, which gives a rim of
                 // 12 teeth.
                 const double radius = i % 2 ? 0.4 : 0.47;
                 const double angle = i * M_PI / 12;
                 seal.append(QPointF(0.5 + radius * std::cos(angle), 0.5 + radius * std::sin(angle)));
             }
             p.drawPolygon(seal);
             p.drawPolyline(QPolygonF({{0.32, 0.5}, {0.45, 0.63}, {0.68, 0.38}}));
         }},
        {QStringLiteral("film"),
         [](QPainter& p) {
             p.drawRoundedRect(QRectF(0.1, 0.1, 0.8, 0.8), 0.08, 0.08);
             for (double x : {0.3, 0.7})
                 p.drawLine(QPointF(x, 0.1), QPointF(x, 0.9));
             for (double y : {0.35, 0.65}) {
                 // The short lines stay within the side strips, so the middle of the film is left
                 // open.
                 p.drawLine(QPointF(0.1, y), QPointF(0.3, y));
                 p.drawLine(QPointF(0.7, y), QPointF(0.9, y));
             }
         }},
        {QStringLiteral("info.circle"),
         [](QPainter& p) {
             p.drawEllipse(QRectF(0.05, 0.05, 0.9, 0.9));
             p.drawLine(QPointF(0.5, 0.45), QPointF(0.5, 0.75));
             // A point takes the pen's width and round cap, so it shows as a dot.
             p.drawPoint(QPointF(0.5, 0.3));
         }},
        {QStringLiteral("xmark"),
         [](QPainter& p) {
             p.drawLine(QPointF(0.2, 0.2), QPointF(0.8, 0.8));
             p.drawLine(QPointF(0.8, 0.2), QPointF(0.2, 0.8));
         }},
    };
    return table;
}

}  // namespace

bool knows(const QString& symbol) { return drawings().contains(symbol); }

void paint(QPainter& painter, const QRectF& box, const QString& symbol, QColor color)
{
    const auto found = drawings().constFind(symbol);
    // An unknown symbol draws nothing and leaves the painter untouched; knows() tells beforehand.
    if (found == drawings().constEnd())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The glyph takes the largest centred square: a 40 x 20 box at the origin gives side 20,
    // starting at (10, 0).
    const qreal side = std::min(box.width(), box.height());
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side, side);
    // The pen is scaled along with the drawing, so its width is divided by the side. At side 22
    // the line is 2 units wide before scaling down (2 / 22); below about 14.3 the floor of 1.3
    // holds, so small glyphs do not fade.
    QPen pen(color, std::max<qreal>(1.3, side / 11) / side);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    (*found)(painter);
    // Undoes the scale, pen and brush, so the caller can go on painting in its own coordinates.
    painter.restore();
}

QIcon icon(const QString& symbol, QColor color, int side)
{
    return glyphIcon(side, [&](QPainter& painter, const QRectF& box) { paint(painter, box, symbol, color); });
}

}  // namespace EditorGlyph
