/*
 * Paints a section's title, its tile count and a thin rule from left to right, each placed by the
 * measured width of what comes before it. set() stores the values and asks for a repaint, and
 * paintEvent() works the positions out afresh each time.
 */
#include "Features/MediaGrid/GridSectionHeader.h"

#include "Features/Shared/TextTone.h"

#include <QPainter>

GridSectionHeader::GridSectionHeader(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);  // presses here start a marquee like any gap
}

void GridSectionHeader::set(const QString& title, int count)
{
    m_title = title;
    m_count = count;
    setAccessibleName(QStringLiteral("%1, %2").arg(shownTitle()).arg(count));
    update();
}

void GridSectionHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF row = QRectF(rect()).adjusted(4, 8, -4, 0);

    QFont titleFont = font();
    titleFont.setPixelSize(11);
    titleFont.setWeight(QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    painter.setFont(titleFont);
    painter.setPen(TextTone::of(this, TextTone::secondary));
    const QString title = shownTitle();
    // Measured after setFont(), since the metrics follow the painter's current font and its letter
    // spacing.
    const qreal titleWidth = painter.fontMetrics().horizontalAdvance(title);
    painter.drawText(QRectF(row.left(), row.top(), titleWidth + 2, row.height()), Qt::AlignVCenter | Qt::AlignLeft, title);

    QFont countFont = font();
    countFont.setPixelSize(10);
    countFont.setStyleHint(QFont::Monospace);
    painter.setFont(countFont);
    painter.setPen(TextTone::of(this, TextTone::tertiary));
    const QString count = QString::number(m_count);
    const qreal countLeft = row.left() + titleWidth + 8;
    const qreal countWidth = painter.fontMetrics().horizontalAdvance(count);
    painter.drawText(QRectF(countLeft, row.top(), countWidth + 2, row.height()), Qt::AlignVCenter | Qt::AlignLeft, count);

    // In a header 300 wide with a title of 60 and a count of 12, the count starts at 4 + 60 + 8 =
    // 72 and the rule at 72 + 12 + 8 = 92, running to 296. A long title that leaves no room drops
    // the rule.
    const qreal ruleLeft = countLeft + countWidth + 8;
    if (ruleLeft < row.right())
        painter.fillRect(QRectF(ruleLeft, row.center().y(), row.right() - ruleLeft, 1), TextTone::of(this, 0.18));
}
