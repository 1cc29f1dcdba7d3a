/*
 * Draws a small mark for a clip's status and animates it while the clip renders. A status change
 * or a show event decides whether the timer runs; each tick advances a step and asks for a
 * repaint. paintEvent() then passes the status, colour and step to paint(), which draws from its
 * arguments alone.
 */
#include "Features/ClipSetup/ClipStatusDot.h"

#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/SignalColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

ClipStatusDot::ClipStatusDot(Status status, QWidget* parent) : QWidget(parent), m_status(status)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ClipStatusDot::setStatus(Status status)
{
    // An unchanged status returns early, so repeated updates neither restart the running timer
    // interval nor cause a repaint.
    if (status == m_status)
        return;
    m_status = status;
    followTimer();
    update();
}

// Ticks only while rendering and visible. A status set on a hidden dot starts no timer;
// showEvent() calls this again and picks it up.
void ClipStatusDot::followTimer()
{
    if (m_status == Status::rendering && isVisible())
        m_timer.start(100, this);
    else
        m_timer.stop();
}

void ClipStatusDot::showEvent(QShowEvent*) { followTimer(); }
void ClipStatusDot::hideEvent(QHideEvent*) { m_timer.stop(); }

void ClipStatusDot::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId())
        return;
    m_step = (m_step + 1) % ActivitySpinner::ticks;
    update();
}

void ClipStatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55f);
    paint(painter, QRectF(rect()), m_status, secondary, m_step);
}

void ClipStatusDot::paint(QPainter& painter, const QRectF& box, Status status, QColor secondary, int step)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset keeps strokes and smoothed edges from being clipped at the box.
    const QRectF r = box.adjusted(1, 1, -1, -1);
    switch (status) {
    case Status::pending: {
        QPen pen(secondary, 1.4);
        // Dash lengths count in pen widths: 1.6 × 1.4 gives dashes and gaps of about 2.2 units.
        pen.setDashPattern({1.6, 1.6});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    }
    case Status::queued: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(SignalColors::orange());
        painter.drawEllipse(r);
        QPen hands(QColor(0, 0, 0, 200), 1.4, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(hands);
        const QPointF c = r.center();
        painter.drawLine(c, c + QPointF(0, -r.height() * 0.32));
        painter.drawLine(c, c + QPointF(r.width() * 0.25, 0));
        break;
    }
    case Status::rendering:
        ActivitySpinner::paint(painter, box.center(), secondary, step);
        break;
    case Status::ready: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(SignalColors::green());
        painter.drawEllipse(r);
        QPen tick(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        painter.setBrush(Qt::NoBrush);
        // Both axes scale by the width, so the tick expects a square box: at w = 10 it runs (2.7,
        // 5.2), (4.4, 6.8), (7.4, 3.4) from the top left.
        const double w = r.width();
        QPainterPath path(r.topLeft() + QPointF(w * 0.27, w * 0.52));
        path.lineTo(r.topLeft() + QPointF(w * 0.44, w * 0.68));
        path.lineTo(r.topLeft() + QPointF(w * 0.74, w * 0.34));
        painter.drawPath(path);
        break;
    }
    case Status::failed: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(SignalColors::red());
        QPainterPath triangle(QPointF(r.center().x(), r.top()));
        triangle.lineTo(r.bottomRight());
        triangle.lineTo(r.bottomLeft());
        triangle.closeSubpath();
        painter.drawPath(triangle);
        painter.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
        const double x = r.center().x();
        painter.drawLine(QPointF(x, r.top() + r.height() * 0.38), QPointF(x, r.top() + r.height() * 0.66));
        // The round cap turns this single point into a dot as wide as the pen.
        painter.drawPoint(QPointF(x, r.top() + r.height() * 0.84));
        break;
    }
    }
    painter.restore();
}
