/*
 * Paints a symbol by looking its name up in a table of drawing functions, and hands names missing
 * from the table to EditorGlyph. The functions share one contract: paint has already mapped the
 * unit square onto the box and set a coloured pen with no brush, so they draw in fractions and
 * take their colour from the pen.
 */
#include "Features/Shared/FilmGlyph.h"

#include "Features/Shared/EditorGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Each drawing works in a box of 0…1 on both axes, the painter already scaled.
void camera(QPainter& p, bool filled)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(0.05, 0.25, 0.6, 0.5), 0.1, 0.1);
    QPainterPath lens;
    lens.moveTo(0.7, 0.45);
    lens.lineTo(0.95, 0.3);
    lens.lineTo(0.95, 0.7);
    lens.lineTo(0.7, 0.55);
    lens.closeSubpath();
    // The filled form takes the pen's colour because the painter arrives without a brush.
    if (filled) {
        p.fillPath(body, p.pen().color());
        p.fillPath(lens, p.pen().color());
    } else {
        p.drawPath(body);
        p.drawPath(lens);
    }
}

void crossDisc(QPainter& p)
{
    // Saved so that the coloured pen comes back for the cross, after the disc is drawn with no
    // outline in black at 60% opacity (153 of 255).
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 153));
    p.drawEllipse(QRectF(0.02, 0.02, 0.96, 0.96));
    p.restore();
    p.drawLine(QPointF(0.33, 0.33), QPointF(0.67, 0.67));
    p.drawLine(QPointF(0.67, 0.33), QPointF(0.33, 0.67));
}

void waveMic(QPainter& p)
{
    const double heights[] = {0.2, 0.45, 0.3, 0.6, 0.35};
    for (int i = 0; i < 5; ++i) {
        // The bars stand at 0.08 to 0.48, each centred on the middle line, which leaves the right
        // side to the microphone. The third, 0.3 high, runs from 0.35 to 0.65.
        const double x = 0.08 + i * 0.1;
        p.drawLine(QPointF(x, 0.5 - heights[i] / 2), QPointF(x, 0.5 + heights[i] / 2));
    }
    p.drawRoundedRect(QRectF(0.66, 0.15, 0.18, 0.42), 0.09, 0.09);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right: this starts at
    // the left and sweeps through the bottom, whose lowest point at 0.7 is where the stem begins.
    p.drawArc(QRectF(0.6, 0.3, 0.3, 0.4), 180 * 16, 180 * 16);
    p.drawLine(QPointF(0.75, 0.7), QPointF(0.75, 0.88));
}

void cardInset(QPainter& p)
{
    p.drawRoundedRect(QRectF(0.05, 0.2, 0.9, 0.6), 0.08, 0.08);
    p.fillRect(QRectF(0.3, 0.38, 0.4, 0.24), p.pen().color());
}

void textCursor(QPainter& p)
{
    p.drawLine(QPointF(0.5, 0.15), QPointF(0.5, 0.85));
    p.drawLine(QPointF(0.38, 0.15), QPointF(0.62, 0.15));
    p.drawLine(QPointF(0.38, 0.85), QPointF(0.62, 0.85));
}

void pencilRuler(QPainter& p)
{
    p.drawRect(QRectF(0.1, 0.55, 0.8, 0.25));
    for (double x : {0.3, 0.5, 0.7})
        p.drawLine(QPointF(x, 0.55), QPointF(x, 0.65));
    p.drawLine(QPointF(0.2, 0.45), QPointF(0.75, 0.1));
    p.drawLine(QPointF(0.3, 0.5), QPointF(0.85, 0.15));
}

}  // namespace

void FilmGlyph::paint(QPainter& painter, const QRectF& box, const QString& symbol, QColor color)
{
    using Draw = void (*)(QPainter&);
    static const QHash<QString, Draw> own{
        {QStringLiteral("video"), [](QPainter& p) { camera(p, false); }},
        {QStringLiteral("video.fill"), [](QPainter& p) { camera(p, true); }},
        {QStringLiteral("xmark.circle.fill"), crossDisc},
        {QStringLiteral("waveform.and.mic"), waveMic},
        {QStringLiteral("rectangle.center.inset.filled"), cardInset},
        {QStringLiteral("character.cursor.ibeam"), textCursor},
        {QStringLiteral("pencil.and.ruler"), pencilRuler},
    };
    const auto found = own.constFind(symbol);
    if (found == own.constEnd()) {
        // The painter is still untouched here, so the box is passed on in the caller's own
        // coordinates.
        EditorGlyph::paint(painter, box, symbol, color);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width(), box.height());
    // The scale multiplies the pen too, so its width is divided by the box's: for a box 16 wide,
    // 0.0875 times 16 gives 1.4 again. The lower limit of 1 keeps an empty box from dividing by
    // zero.
    QPen pen(color, 1.4 / std::max(1.0, box.width()));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    (*found)(painter);
    painter.restore();
}

QIcon FilmGlyph::icon(const QString& symbol, QColor color, int side)
{
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, side, side), symbol, color);
    painter.end();
    return QIcon(pixmap);
}
