/*
 * Draws the glyphs with QPainter, in proportions of a square box, so one routine serves both the
 * widget and the icons. paint() derives a pen width and an inner box from the box it is given, and
 * nearly all other measures follow from those two. The widget keeps a kind and a color and
 * repaints when either changes, while icon() runs the same drawing through glyphIcon without a
 * widget.
 */
#include "Features/ProjectLibrary/LibraryGlyph.h"

#include "Features/Shared/GlyphIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// A picture frame with a hill and a sun, in the square box.
void drawPicture(QPainter& painter, const QRectF& frame, QColor color, qreal pen)
{
    painter.setPen(QPen(color, pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, pen * 1.5, pen * 1.5);
    // The points are fractions of the frame. In a frame 100 wide and 80 high the main peak is at
    // (40, 36), the dip at (65, 56) and the lower peak at (78, 46.4). The base stays one pen
    // inside the frame line.
    QPainterPath hill;
    hill.moveTo(frame.left() + pen, frame.bottom() - pen);
    hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.45);
    hill.lineTo(frame.left() + frame.width() * 0.65, frame.top() + frame.height() * 0.7);
    hill.lineTo(frame.left() + frame.width() * 0.78, frame.top() + frame.height() * 0.58);
    hill.lineTo(frame.right() - pen, frame.bottom() - pen);
    hill.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(hill);
    // Both radii come from the width, which keeps the sun round in a frame that is not square.
    const qreal sun = frame.width() * 0.11;
    painter.drawEllipse(QPointF(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.3), sun, sun);
}

}  // namespace

LibraryGlyph::LibraryGlyph(Kind kind, QColor color, QSize size, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_color(color)
{
    setFixedSize(size);
}

void LibraryGlyph::setKind(Kind kind, QColor color)
{
    // Setting the same look again costs no repaint.
    if (kind == m_kind && color == m_color)
        return;
    m_kind = kind;
    m_color = color;
    update();
}

void LibraryGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The widget may be oblong: the glyph takes the largest centered square, so 30 by 20 gives a
    // side of 20, starting 5 from the left.
    const qreal side = std::min(width(), height());
    paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_kind, m_color);
}

QIcon LibraryGlyph::icon(Kind kind, QColor color, int side)
{
    return glyphIcon(side, [&](QPainter& painter, const QRectF& box) { paint(painter, box, kind, color); });
}

void LibraryGlyph::paint(QPainter& painter, const QRectF& box, Kind kind, QColor color)
{
    // The painter belongs to the caller, so its pen, brush, font and hints are put back at the
    // end. A case must leave by break, not return, to reach the restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A twelfth of the box, but at least 1.2 so that small glyphs stay visible: a 16 box gives
    // about 1.33, and any box under 14.4 gets 1.2.
    const qreal pen = std::max<qreal>(1.2, box.width() / 12);
    // A stroke lies half on each side of its path, so a whole pen of inset keeps outlines within
    // the box.
    const QRectF inner = box.adjusted(pen, pen, -pen, -pen);
    switch (kind) {
    case Kind::photo:
        drawPicture(painter, inner.adjusted(0, inner.height() * 0.1, 0, -inner.height() * 0.1), color, pen);
        break;
    case Kind::video: {
        const QRectF body(inner.left(), inner.top() + inner.height() * 0.2, inner.width() * 0.68, inner.height() * 0.6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(body, pen * 1.5, pen * 1.5);
        QPainterPath lens;
        lens.moveTo(body.right() + pen * 0.6, body.center().y());
        lens.lineTo(inner.right(), body.top() + pen);
        lens.lineTo(inner.right(), body.bottom() - pen);
        lens.closeSubpath();
        painter.drawPath(lens);
        break;
    }
    case Kind::photoStack: {
        // Card and picture are both a fifth smaller than the inner box; the card sits at the top
        // right, the picture at the bottom left.
        const qreal shift = inner.width() * 0.2;
        const QRectF back(inner.left() + shift, inner.top(), inner.width() - shift, inner.height() - shift);
        painter.setPen(QPen(color, pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(back, pen * 1.5, pen * 1.5);
        drawPicture(painter, QRectF(inner.left(), inner.top() + shift, inner.width() - shift, inner.height() - shift),
                    color, pen);
        break;
    }
    case Kind::emptySquare: {
        QPen dashed(color, pen);
        // Qt counts dash lengths in pen widths, so the dashes grow with the glyph.
        dashed.setDashPattern({2, 1.5});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, pen * 2, pen * 2);
        QFont font = painter.font();
        // The floor of 6 keeps the font size valid in a tiny box, where the product could truncate
        // to 0.
        font.setPixelSize(std::max(6, int(inner.height() * 0.7)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(inner, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Kind::plusCircle:
        painter.setPen(QPen(color, pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(inner);
        [[fallthrough]];
    case Kind::plus: {
        // A bare plus spans the whole inner box, while the one in the circle stops short of the
        // ring. With a 16 box, inner is about 13.3 wide and the arms are about 6.7 and 3.7 long.
        const qreal arm = kind == Kind::plus ? inner.width() / 2 : inner.width() * 0.28;
        painter.setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = inner.center();
        painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
        break;
    }
    case Kind::archiveBox: {
        painter.setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        const QRectF lid(inner.left(), inner.top() + inner.height() * 0.12, inner.width(), inner.height() * 0.24);
        painter.drawRoundedRect(lid, pen, pen);
        const qreal inset = inner.width() * 0.08;
        painter.drawRoundedRect(QRectF(inner.left() + inset, lid.bottom(), inner.width() - 2 * inset,
                                       inner.bottom() - lid.bottom() - inner.height() * 0.04),
                                pen, pen);
        // The lid ends at 36% of the inner height and the body at 96%, so the slot, at 54%, falls
        // in the upper part of the body.
        const qreal slot = lid.bottom() + inner.height() * 0.18;
        painter.drawLine(QPointF(inner.center().x() - inner.width() * 0.14, slot),
                         QPointF(inner.center().x() + inner.width() * 0.14, slot));
        break;
    }
    }
    painter.restore();
}
