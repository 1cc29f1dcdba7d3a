/*
 * Draws a ring of fading ticks that turns while the widget is visible. Showing the widget starts a
 * timer, each tick of it advances m_step and requests a repaint, and hiding stops it. The drawing
 * itself takes painter, centre, colour and step as arguments.
 */
#include "Features/Shared/ActivitySpinner.h"

#include <QPainter>
#include <QTimerEvent>

ActivitySpinner::ActivitySpinner(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("In progress"));
}

void ActivitySpinner::paint(QPainter& painter, QPointF centre, QColor color, int step)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    for (int i = 0; i < ticks; ++i) {
        // The tick the turn has reached is brightest; those behind it fade.
        const int behind = (step - i + ticks) % ticks;
        // Adding the tick count before the remainder keeps the distance from going negative when i
        // is past the step. Opacity runs from 1.0 at distance 0 to 0.2 at the farthest tick.
        color.setAlphaF(1.0 - 0.8 * behind / (ticks - 1));
        painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.44));
        painter.rotate(360.0 / ticks);
    }
    painter.restore();
}

void ActivitySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QPointF(width() / 2.0, height() / 2.0), palette().color(QPalette::WindowText), m_step);
}

void ActivitySpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start(100, this);
}

void ActivitySpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void ActivitySpinner::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    // Wraps to 0 after the last tick, so the step stays within the range paint() counts on.
    m_step = (m_step + 1) % ticks;
    update();
}
