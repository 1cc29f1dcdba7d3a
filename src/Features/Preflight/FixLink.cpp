/*
 * Draws a button as wrapped link text and tells layouts how tall that text is at a given width.
 * Measuring and painting use the same font, flags and margin, which must stay in step or the last
 * line would be cut off. Mouse clicks and Space are left to QAbstractButton; Return and Enter are
 * added here.
 */
#include "Features/Preflight/FixLink.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

constexpr int linkMargin = 2;  // room for the focus ring around the words
constexpr int linkFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

FixLink::FixLink(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRect FixLink::textRect(int width) const
{
    // A width of 104 leaves 100 for the words. The floor of 1 keeps the box valid when the widget
    // is narrower than its margins, and the huge height sets no limit on the lines.
    const int inner = std::max(1, width - 2 * linkMargin);
    return fontMetrics().boundingRect(QRect(0, 0, inner, 100000), linkFlags, text());
}

QSize FixLink::sizeHint() const
{
    // So wide a box practically never wraps, so the preferred size is the text unwrapped.
    const QRect line = fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), linkFlags, text());
    return {line.width() + 2 * linkMargin, line.height() + 2 * linkMargin};
}

QSize FixLink::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 8, fontMetrics().height() + 2 * linkMargin};
}

int FixLink::heightForWidth(int width) const
{
    return textRect(width).height() + 2 * linkMargin;
}

void FixLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font = this->font();
    // Underlined while it can be pressed at once: under the pointer or holding the keys.
    font.setUnderline(underMouse() || hasFocus());
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(linkMargin, linkMargin, -linkMargin, -linkMargin), linkFlags, text());
    if (hasFocus()) {
        QStyleOptionFocusRect ring;
        ring.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &ring, &painter, this);
    }
}

void FixLink::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat is left out so that holding the key clicks once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
