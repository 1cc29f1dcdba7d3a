/*
 * Draws a named symbol as line art centred in a box. Names the editor's glyphs know are passed on
 * to EditorGlyph; the rest are drawn here in fractions of a square, so one set of coordinates
 * serves every size.
 */
#include "Features/ReferenceCard/CanvasSymbols.h"

#include "Features/Shared/EditorGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace CanvasSymbols {

void paint(QPainter& painter, const QRectF& box, const QString& symbol, QColor color)
{
    if (EditorGlyph::knows(symbol)) {
        EditorGlyph::paint(painter, box, symbol, color);
        return;
    }
    const qreal side = std::min(box.width(), box.height());
    // The largest square that fits, centred, so a wide or tall box does not stretch the picture.
    const QRectF r(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // The line grows with the picture but never drops below 1: a side of 22 gives 2, a side of 5
    // still gives 1.
    const qreal pen = std::max<qreal>(1, side / 11);
    // Pairs with the restore() at the end, so a branch added below must not return early, or the
    // pen and brush would leak to the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Maps fractions to the square: (0, 0) is its top left corner and (1, 1) its bottom right.
    const auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * side, r.top() + y * side); };
    if (symbol == QLatin1String("keyboard")) {
        painter.drawRoundedRect(QRectF(at(0.05, 0.22), at(0.95, 0.78)), pen * 1.5, pen * 1.5);
        // Each key is a single point, which the round cap turns into a dot as wide as the pen.
        for (int row = 0; row < 2; ++row)
            for (int key = 0; key < 5; ++key)
                painter.drawPoint(at(0.2 + key * 0.15, 0.38 + row * 0.14));
        painter.drawLine(at(0.3, 0.66), at(0.7, 0.66));
    } else if (symbol == QLatin1String("macwindow") || symbol == QLatin1String("sidebar.left")) {
        painter.drawRoundedRect(QRectF(at(0.05, 0.15), at(0.95, 0.85)), pen * 1.5, pen * 1.5);
        if (symbol == QLatin1String("macwindow"))
            painter.drawLine(at(0.05, 0.33), at(0.95, 0.33));
        else
            painter.drawLine(at(0.36, 0.15), at(0.36, 0.85));
    } else if (symbol == QLatin1String("square.grid.3x3")) {
        // Cells start at 0.08, 0.38 and 0.68 and are 0.24 wide, so the gaps are 0.06 and the last
        // one ends at 0.92, matching the left margin.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                painter.drawRect(QRectF(at(0.08 + column * 0.3, 0.08 + row * 0.3), QSizeF(side * 0.24, side * 0.24)));
    } else if (symbol == QLatin1String("waveform")) {
        // The loop bound below must match the number of heights. Bars are centred on the middle
        // line: 0.7 runs from 0.15 to 0.85.
        const qreal heights[] = {0.2, 0.45, 0.7, 0.35, 0.6, 0.25};
        for (int bar = 0; bar < 6; ++bar) {
            const qreal x = 0.12 + bar * 0.15;
            painter.drawLine(at(x, 0.5 - heights[bar] / 2), at(x, 0.5 + heights[bar] / 2));
        }
    } else if (symbol == QLatin1String("number")) {
        painter.drawLine(at(0.38, 0.12), at(0.3, 0.88));
        painter.drawLine(at(0.7, 0.12), at(0.62, 0.88));
        painter.drawLine(at(0.12, 0.36), at(0.9, 0.36));
        painter.drawLine(at(0.1, 0.64), at(0.88, 0.64));
    } else if (symbol == QLatin1String("arrow.down.doc")) {
        QPainterPath page;
        page.moveTo(at(0.2, 0.08));
        page.lineTo(at(0.6, 0.08));
        page.lineTo(at(0.8, 0.28));
        page.lineTo(at(0.8, 0.92));
        page.lineTo(at(0.2, 0.92));
        page.closeSubpath();
        painter.drawPath(page);
        painter.drawLine(at(0.5, 0.35), at(0.5, 0.75));
        painter.drawPolyline(QPolygonF({at(0.36, 0.62), at(0.5, 0.76), at(0.64, 0.62)}));
    } else if (symbol == QLatin1String("cursorarrow.click.2")) {
        QPainterPath arrow;
        arrow.moveTo(at(0.35, 0.3));
        arrow.lineTo(at(0.35, 0.92));
        arrow.lineTo(at(0.5, 0.76));
        arrow.lineTo(at(0.62, 0.95));
        arrow.lineTo(at(0.7, 0.9));
        arrow.lineTo(at(0.58, 0.72));
        arrow.lineTo(at(0.8, 0.7));
        arrow.closeSubpath();
        painter.drawPath(arrow);
        painter.drawLine(at(0.35, 0.05), at(0.35, 0.17));
        painter.drawLine(at(0.12, 0.3), at(0.22, 0.3));
        painter.drawLine(at(0.16, 0.12), at(0.24, 0.2));
        painter.drawLine(at(0.54, 0.12), at(0.46, 0.2));
    } else {
        // An unknown name still leaves a mark: a ring 0.4 of the side across, 8 for a side of 20.
        painter.drawEllipse(r.adjusted(side * 0.3, side * 0.3, -side * 0.3, -side * 0.3));
    }
    painter.restore();
}

}  // namespace CanvasSymbols
