/*
 * Lays a child widget over the drop target and keeps it the target's size by filtering the
 * target's resize events. Showing and hiding are left to the owner.
 */
#include "Features/Shared/DropHighlight.h"

#include "Features/Shell/AppStyle.h"

#include <QEvent>
#include <QPainter>

DropHighlight::DropHighlight(QWidget* target)
    : QWidget(target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(target->rect());
    target->installEventFilter(this);
    hide();
}

bool DropHighlight::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is passed on, so the target still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void DropHighlight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = AppStyle::accent();
    QColor fill = accent;
    fill.setAlphaF(0.1);
    // Stroked inside the edge: the line's outer side lies on the inset rectangle.
    const QRectF edge = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal half = lineWidth / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(edge, cornerRadius, cornerRadius);
    // The pen's centre runs 5.5 px in, so the line covers 4 to 7 px; a radius of 6.5 there keeps
    // its outer curve on the fill's 8.
    painter.setPen(QPen(accent, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(edge.adjusted(half, half, -half, -half), cornerRadius - half, cornerRadius - half);
}
