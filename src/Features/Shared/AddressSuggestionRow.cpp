/*
 * Lays out and paints one suggestion as a title line with an optional smaller subtitle line under
 * it. The size hint and the paint code work out the same line heights, gap and padding separately,
 * so a change to one must be made in the other. Enter and leave events keep a hover flag and ask
 * for a repaint.
 */
#include "Features/Shared/AddressSuggestionRow.h"

#include "Features/Shared/TextTone.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int rowPadH = 6;
constexpr int rowPadV = 4;

QFont subtitleFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(10);
    return font;
}

}  // namespace

AddressSuggestionRow::AddressSuggestionRow(const AddressSuggestion& suggestion, QWidget* parent)
    : QAbstractButton(parent)
    , m_suggestion(suggestion)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setText(suggestion.title);
    setAccessibleName(suggestion.subtitle.isEmpty() ? suggestion.title
                                                    : suggestion.title + QStringLiteral(", ") + suggestion.subtitle);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize AddressSuggestionRow::sizeHint() const
{
    int height = fontMetrics().height();
    if (!m_suggestion.subtitle.isEmpty())
        height += 1 + QFontMetrics(subtitleFont(font())).height();
    return {200, height + 2 * rowPadV};
}

void AddressSuggestionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Pressed wins over hovered and gets the stronger wash; a row that is neither fills nothing.
    if (m_hovered || isDown())
        painter.fillRect(rect(), QColor(255, 255, 255, isDown() ? 30 : 18));
    const QRect inner = rect().adjusted(rowPadH, rowPadV, -rowPadH, -rowPadV);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics titleMetrics = fontMetrics();
    painter.drawText(QRect(inner.left(), inner.top(), inner.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_suggestion.title, Qt::ElideRight, inner.width()));
    if (m_suggestion.subtitle.isEmpty())
        return;
    const QFont small = subtitleFont(font());
    const QFontMetrics smallMetrics(small);
    painter.setFont(small);
    painter.setPen(TextTone::of(this, TextTone::secondary));
    // Starts 1 pixel below the title line, the gap the size hint reserves.
    painter.drawText(QRect(inner.left(), inner.top() + titleMetrics.height() + 1, inner.width(), smallMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     smallMetrics.elidedText(m_suggestion.subtitle, Qt::ElideRight, inner.width()));
}

void AddressSuggestionRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AddressSuggestionRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
