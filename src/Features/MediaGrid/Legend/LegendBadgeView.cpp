/*
 * Draws one badge with its short meaning beside it on a single line. The text is worked out once
 * at construction. sizeHint() and paintEvent() then each measure the art, the gap and the font
 * anew, so a change to the layout of one must be matched in the other.
 */
#include "Features/MediaGrid/Legend/LegendBadgeView.h"

#include "Features/Shell/Holidays.h"
#include "Features/MediaGrid/Legend/BadgeArt.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kSpacing = 5;

QFont textFont() { return Fonts::system(11, QFont::Normal); }

}  // namespace

// The meaning is read from m_entry, not from the parameter, which has been moved from by then;
// m_entry must stay declared before m_text.
LegendBadgeView::LegendBadgeView(ReferenceCard::GlyphEntry entry, QWidget* parent)
    : QWidget(parent), m_entry(std::move(entry)), m_text(BadgeArt::shortMeaning(m_entry.meaning))
{
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LegendBadgeView::sizeHint() const
{
    const QSizeF art = BadgeArt::size(m_entry.art);
    const QFontMetricsF metrics(textFont());
    // Rounded up so the text is not cut: 14.5 of art, 5 of gap and 40.2 of text make 59.7, so 60.
    return {int(std::ceil(art.width() + kSpacing + metrics.horizontalAdvance(m_text))),
            int(std::ceil(std::max(art.height(), metrics.height())))};
}

void LegendBadgeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF art = BadgeArt::size(m_entry.art);
    const QColor secondary = TextTone::of(this, TextTone::secondary);
    BadgeArt::paint(painter, QPointF(0, (height() - art.height()) / 2), m_entry.art,
                    {Holidays::currentAccent(), secondary, palette().color(QPalette::Window)});
    const qreal x = art.width() + kSpacing;
    painter.setFont(textFont());
    painter.setPen(secondary);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     m_text);
}
