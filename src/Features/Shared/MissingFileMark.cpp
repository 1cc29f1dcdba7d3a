/*
 * Draws the mark of a missing file: paint measures the words, picks the wide or the narrow capsule
 * by the room in the box, then draws the capsule, the triangle and, where they fit, the words.
 */
#include "Features/Shared/MissingFileMark.h"

#include "Features/Shared/MediaItemName.h"
#include "Platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace MissingFileMark {

namespace {

// The system orange of warnings.
const QColor kWarning(255, 159, 10);

void paintTriangle(QPainter& p, const QRectF& frame)
{
    QPainterPath triangle;
    triangle.moveTo(frame.center().x(), frame.top());
    triangle.lineTo(frame.right(), frame.bottom());
    triangle.lineTo(frame.left(), frame.bottom());
    triangle.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kWarning);
    p.drawPath(triangle);
    // The stroke grows with the triangle but never gets thinner than 1.2: a frame 9 wide gives
    // 1.2, one 18 wide gives 2.
    QPen ink(Qt::black, std::max(1.2, frame.width() / 9), Qt::SolidLine, Qt::RoundCap);
    p.setPen(ink);
    const qreal x = frame.center().x();
    p.drawLine(QPointF(x, frame.top() + frame.height() * 0.38), QPointF(x, frame.top() + frame.height() * 0.68));
    // The pen's round cap turns this single point into a dot as wide as the stroke.
    p.drawPoint(QPointF(x, frame.top() + frame.height() * 0.84));
}

}  // namespace

void paint(QPainter& p, const QRectF& box)
{
    const QFont font = Fonts::system(10, QFont::Bold);
    const QFontMetricsF metrics(font);
    const QString words = MediaItemName::missingMark();
    const qreal side = std::round(metrics.height() * 0.95);
    const qreal insetX = 6;
    const qreal height = metrics.height() + 6;
    const qreal withWords = insetX + side + 4 + metrics.horizontalAdvance(words) + insetX;
    // The capsule must leave 4 free on each side: in a box 100 wide the words show while it needs
    // at most 92.
    const bool showsWords = withWords <= box.width() - 8;
    const qreal width = showsWords ? withWords : side + 2 * insetX;
    const QRectF capsule(box.center().x() - width / 2, box.center().y() - height / 2, width, height);

    // The font, pens and brushes set from here on, those of paintTriangle included, must not reach
    // the caller's later drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 166));
    p.drawRoundedRect(capsule, height / 2, height / 2);
    paintTriangle(p, QRectF(capsule.left() + insetX, capsule.center().y() - side / 2, side, side));
    if (showsWords) {
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(capsule.left() + insetX + side + 4, capsule.top(), metrics.horizontalAdvance(words) + 1, height),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, words);
    }
    p.restore();
}

}  // namespace MissingFileMark
