/*
 * Paints a style as a rounded box with two centred lines, the name above the kind. The constructor
 * copies what it needs from the style and nothing changes it later, so a new selection needs a new
 * card. `sizeHint` and `paintEvent` share the two font helpers, which keeps measured and drawn
 * text in step.
 */
#include "Features/Inspector/Style/RirivStyleCard.h"

#include "Features/Inspector/Style/RirivCards.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QFont nameFont(const QFont& base, bool selected)
{
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(selected ? QFont::Bold : QFont::Medium);
    return font;
}

QFont kindFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(10);
    return font;
}

}  // namespace

RirivStyleCard::RirivStyleCard(const RirivStyle& style, bool selected, QColor fill, QColor accent, QWidget* parent)
    : QAbstractButton(parent)
    , m_id(style.id)
    , m_name(style.name)
    , m_kind(RirivCards::kindText(style))
    , m_selected(selected)
    , m_fill(fill)
    , m_accent(accent)
{
    setAccessibleName(RirivCards::accessibleName(style, selected));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The height is both lines, a gap of 2, and 8 above and below: line heights of 16 and 12 give 46.
QSize RirivStyleCard::sizeHint() const
{
    const QFontMetrics name(nameFont(font(), m_selected));
    const QFontMetrics kind(kindFont(font()));
    return {std::max(name.horizontalAdvance(m_name), kind.horizontalAdvance(m_kind)) + 8,
            8 + name.height() + 2 + kind.height() + 8};
}

// Lets a card shrink well below its text width, where painting elides the name; the height stays
// that of the full hint.
QSize RirivStyleCard::minimumSizeHint() const { return {24, sizeHint().height()}; }

void RirivStyleCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the pen width of 1.5 or 1, so the outline stays inside the widget instead of being
    // clipped at its edge.
    const qreal inset = m_selected ? 0.75 : 0.5;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 9, 9);
    QColor fill = m_selected ? m_fill : QColor(Qt::white);
    // Replaces any alpha the passed fill colour came with.
    fill.setAlphaF(m_selected ? 0.3f : 0.05f);
    painter.fillPath(shape, fill);
    QColor border = m_selected ? m_accent : QColor(255, 255, 255, 31);
    painter.setPen(QPen(border, m_selected ? 1.5 : 1));
    painter.drawPath(shape);

    const QColor text = palette().color(QPalette::WindowText);
    const QFont name = nameFont(font(), m_selected);
    const QFont kind = kindFont(font());
    const int nameHeight = QFontMetrics(name).height();
    const int kindHeight = QFontMetrics(kind).height();
    // Centres the two lines as one block: at height 60 with lines of 16 and 12, top is (60 - 30) /
    // 2 = 15.
    const int top = (height() - nameHeight - 2 - kindHeight) / 2;
    painter.setFont(name);
    painter.setPen(text);
    const QRect nameRect(2, top, width() - 4, nameHeight);
    painter.drawText(nameRect, Qt::AlignCenter,
                     QFontMetrics(name).elidedText(m_name, Qt::ElideRight, nameRect.width()));
    QColor kindColor = text;
    kindColor.setAlphaF(m_selected ? 0.75f : 0.55f);
    painter.setFont(kind);
    painter.setPen(kindColor);
    painter.drawText(QRect(2, top + nameHeight + 2, width() - 4, kindHeight), Qt::AlignCenter, m_kind);
}
