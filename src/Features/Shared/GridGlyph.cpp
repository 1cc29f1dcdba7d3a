/*
 * Makes icons for a short list of symbols of its own and leaves other names to EditorGlyph. Its
 * own symbols are drawn by one function passed to glyphIcon, which picks a branch by name, and the
 * filled discs get their marks by erasing.
 */
#include "Features/Shared/GridGlyph.h"

#include "Features/Shared/EditorGlyph.h"
#include "Features/Shared/GlyphIcon.h"

#include <QPainter>

namespace GridGlyph {

namespace {

void squares(QPainter& p, const QRectF& box, int per)
{
    // The gap and side come from the width alone, so the box is taken to be square. At width 100
    // with 3 per row, the gaps are 10 and each side is (100 - 20) / 3, about 26.7.
    const double gap = box.width() * 0.1;
    const double side = (box.width() - gap * (per - 1)) / per;
    for (int row = 0; row < per; ++row)
        for (int column = 0; column < per; ++column)
            p.drawRoundedRect(QRectF(box.left() + column * (side + gap), box.top() + row * (side + gap), side, side),
                              side * 0.2, side * 0.2);
}

}  // namespace

QIcon icon(const QString& symbol, QColor color, int side)
{
    // The drawing's last branch takes whatever the named ones do not, so a symbol added here
    // without its own branch would come out as the 2x2 grid.
    static const QStringList own = {QStringLiteral("circle"),          QStringLiteral("checkmark.circle.fill"),
                                    QStringLiteral("info.circle.fill"), QStringLiteral("square.grid.3x3.fill"),
                                    QStringLiteral("square.grid.2x2.fill"), QStringLiteral("rectangle.grid.1x2")};
    if (!own.contains(symbol))
        return EditorGlyph::icon(symbol, color, side);
    return glyphIcon(side, [symbol, color](QPainter& p, const QRectF& box) {
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the outline, half of which falls outside its path: at side 16
        // the inset is 1.28 and a pen of 1.28 reaches out 0.64.
        const QRectF inner = box.adjusted(box.width() * 0.08, box.height() * 0.08, -box.width() * 0.08,
                                          -box.height() * 0.08);
        QPen pen(color, std::max(1.0, box.width() * 0.08));
        if (symbol == QLatin1String("circle")) {
            p.setPen(pen);
            p.drawEllipse(inner);
        } else if (symbol == QLatin1String("checkmark.circle.fill")) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(inner);
            // Clear mode makes the pixels it covers transparent, so the tick is a hole that shows
            // whatever lies behind the icon. The disc must be drawn first, and the black of the
            // pen does not appear.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.setPen(QPen(Qt::black, box.width() * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({inner.topLeft() + QPointF(inner.width() * 0.28, inner.height() * 0.52),
                                      inner.topLeft() + QPointF(inner.width() * 0.45, inner.height() * 0.68),
                                      inner.topLeft() + QPointF(inner.width() * 0.72, inner.height() * 0.34)}));
        } else if (symbol == QLatin1String("info.circle.fill")) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(inner);
            // The stem and dot are cut out of the disc in the same way, both measured from the
            // stem's width so they keep their proportions at any size.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.setBrush(Qt::black);
            const double w = inner.width() * 0.12;
            p.drawRect(QRectF(inner.center().x() - w / 2, inner.top() + inner.height() * 0.44, w, inner.height() * 0.34));
            p.drawEllipse(QPointF(inner.center().x(), inner.top() + inner.height() * 0.3), w * 0.7, w * 0.7);
        } else if (symbol == QLatin1String("rectangle.grid.1x2")) {
            // Two bars of 44% each leave a gap of 12% between them.
            p.setPen(pen);
            p.drawRoundedRect(QRectF(inner.left(), inner.top(), inner.width(), inner.height() * 0.44), 2, 2);
            p.drawRoundedRect(QRectF(inner.left(), inner.top() + inner.height() * 0.56, inner.width(), inner.height() * 0.44),
                              2, 2);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            squares(p, inner, symbol == QLatin1String("square.grid.3x3.fill") ? 3 : 2);
        }
    });
}

}  // namespace GridGlyph
