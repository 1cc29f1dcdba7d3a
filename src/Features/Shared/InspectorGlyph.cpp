/*
 * Draws the inspector's pictures with painter strokes, choosing the shape by comparing the symbol
 * name. Coordinates are fractions of an inset box, so the shapes scale with the requested side
 * while the pen keeps its width. The public function only wraps the drawing in a closure and hands
 * it to the shared icon maker.
 */
#include "Features/Shared/InspectorGlyph.h"

#include "Features/Shared/GlyphIcon.h"

#include <QPainterPath>
#include <QtMath>

namespace {

// Ten points, 36 degrees apart, alternate between the outer radius and 0.45 of it. The first is at
// -90 degrees, which is straight up because y grows downwards. The radius comes from the width
// alone, so the star fits a square box.
QPainterPath star(const QRectF& box)
{
    QPainterPath path;
    const QPointF centre = box.center();
    const qreal outer = box.width() / 2;
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? inner : outer;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// Pen and brush are set up for an unfilled outline, and a branch that needs something else changes
// them itself. The painter's state is not restored afterwards.
void draw(QPainter& painter, const QRectF& area, const QString& symbol, const QColor& color)
{
    // The inset keeps strokes from being cut at the edge: half the pen is 0.7, less than the 1.5
    // left free. An area of 14 by 14 leaves a box of 11 by 11.
    const QRectF box = area.adjusted(1.5, 1.5, -1.5, -1.5);
    QPen pen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    const qreal w = box.width();
    const qreal h = box.height();
    if (symbol == u"globe") {
        painter.drawEllipse(box);
        painter.drawEllipse(QRectF(c.x() - w * 0.22, box.top(), w * 0.44, h));
        painter.drawLine(QPointF(box.left(), c.y()), QPointF(box.right(), c.y()));
    } else if (symbol == u"chevron.right") {
        painter.drawPolyline(QPolygonF{{c.x() - w * 0.15, box.top() + h * 0.2}, {c.x() + w * 0.15, c.y()},
                                       {c.x() - w * 0.15, box.bottom() - h * 0.2}});
    } else if (symbol == u"chevron.up.chevron.down") {
        painter.drawPolyline(QPolygonF{{c.x() - w * 0.2, c.y() - h * 0.1}, {c.x(), c.y() - h * 0.35},
                                       {c.x() + w * 0.2, c.y() - h * 0.1}});
        painter.drawPolyline(QPolygonF{{c.x() - w * 0.2, c.y() + h * 0.1}, {c.x(), c.y() + h * 0.35},
                                       {c.x() + w * 0.2, c.y() + h * 0.1}});
    } else if (symbol == u"magnifyingglass") {
        const QRectF lens(box.left(), box.top(), w * 0.65, h * 0.65);
        painter.drawEllipse(lens);
        // The handle starts on the rim of the lens: its radius is 0.325 of the width, and 0.23
        // across and down from the centre is about that far along the diagonal.
        painter.drawLine(lens.center() + QPointF(w * 0.23, h * 0.23), box.bottomRight());
    } else if (symbol == u"checkmark") {
        painter.drawPolyline(QPolygonF{{box.left() + w * 0.1, c.y()}, {box.left() + w * 0.4, box.bottom() - h * 0.15},
                                       {box.right() - w * 0.05, box.top() + h * 0.15}});
    } else if (symbol == u"star" || symbol == u"star.fill") {
        if (symbol == u"star.fill")
            painter.setBrush(color);
        painter.drawPath(star(box));
    } else if (symbol == u"plus.circle.fill") {
        painter.setBrush(color);
        // The disc is filled without an outline; the pen then returns in white, so the plus stands
        // out from the disc whose colour the caller chose.
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(box);
        painter.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(c.x() - w * 0.25, c.y()), QPointF(c.x() + w * 0.25, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - h * 0.25), QPointF(c.x(), c.y() + h * 0.25));
    } else if (symbol == u"shippingbox") {
        painter.drawRect(QRectF(box.left(), box.top() + h * 0.25, w, h * 0.75));
        painter.drawPolyline(QPolygonF{{box.left(), box.top() + h * 0.25}, {box.left() + w * 0.2, box.top()},
                                       {box.right() - w * 0.2, box.top()}, {box.right(), box.top() + h * 0.25}});
        painter.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), box.top() + h * 0.5));
    }
}

}  // namespace

namespace InspectorGlyph {

QIcon icon(const QString& symbol, const QColor& color, int side)
{
    // Symbol and colour are captured by value, so the closure does not depend on the caller's
    // references and stays valid after this function has returned.
    return glyphIcon(side, [symbol, color](QPainter& painter, const QRectF& box) {
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, box, symbol, color);
    });
}

}  // namespace InspectorGlyph
