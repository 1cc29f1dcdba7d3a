/*
 * Draws the bursts as a pure function of clock time: bursts() derives place, radius and fade from
 * the seconds alone, and paintEvent() renders what it returns. No animation state passes from
 * frame to frame, so a late frame makes the motion coarser but not slower. The timer only asks for
 * repaints, and runs from the show event to the hide event.
 */
#include "Features/Shell/FireworksOverlay.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// Uses floor, not truncation, so negative input also lands from 0 up to 1: -0.25 gives 0.75.
double fract(double v) { return v - std::floor(v); }

}  // namespace

FireworksOverlay::FireworksOverlay(QList<QColor> colors, QWidget* parent)
    : QWidget(parent), m_colors(std::move(colors))
{
    // Checks the member, since the parameter has already been moved from.
    Q_ASSERT(!m_colors.isEmpty());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

QList<FireworksOverlay::Burst> FireworksOverlay::bursts(double seconds, QSizeF size, const QList<QColor>& colors)
{
    QList<Burst> result;
    // The assertion in the constructor vanishes in release builds; this keeps the modulo below
    // from dividing by zero.
    if (colors.isEmpty())
        return result;
    const double w = size.width(), h = size.height();
    const double maxRadius = 0.16 * std::min(w, h);
    for (int i = 0; i < burstCount; ++i) {
        // The whole part counts cycles and the fraction is the progress within one. At 3.4 seconds
        // burst 1 has phase 1.25: cycle 1, a quarter done.
        const double phase = seconds / cycleSeconds + 0.25 * i;
        const double cycle = std::floor(phase);
        const double progress = phase - cycle;
        if (progress <= 0.02)
            continue;
        const double life = 1 - progress;
        // A sine hash of burst and cycle number: the place holds still within a cycle and jumps at
        // the next. Centres stay between 6% and 61% of the height.
        const QPointF centre(w * fract(std::sin(12.9898 * i + 7.13 * cycle) * 43758.5453),
                             0.06 * h + 0.55 * h * fract(std::sin(12.9898 * i + 3.71 * cycle + 1) * 24634.6345));
        // The radius grows fast, then slows: halfway through, life is 0.5 and the radius is
        // already 0.75 of the maximum.
        result.append({centre, maxRadius * (1 - life * life), life, colors[i % colors.size()]});
    }
    return result;
}

void FireworksOverlay::setClock(std::shared_ptr<Clock> clock) { m_clock = std::move(clock); }

void FireworksOverlay::paintEvent(QPaintEvent*)
{
    const double seconds = double(m_clock->now().toMSecsSinceEpoch()) / 1000.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.45);
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    for (const Burst& burst : bursts(seconds, size(), m_colors)) {
        QColor ray = burst.color;
        ray.setAlphaF(float(0.7 * burst.life));
        QColor spark = burst.color;
        spark.setAlphaF(float(burst.life));
        QPen pen(ray, 1.4);
        pen.setCapStyle(Qt::FlatCap);
        for (int j = 0; j < rayCount; ++j) {
            const double angle = 2 * std::numbers::pi * j / rayCount;
            const QPointF end = burst.centre + QPointF(std::cos(angle), std::sin(angle)) * burst.radius;
            // Set again for each ray, because drawing the spark below turns the pen off.
            painter.setPen(pen);
            painter.drawLine(burst.centre, end);
            painter.setPen(Qt::NoPen);
            painter.setBrush(spark);
            painter.drawEllipse(end, 1.6, 1.6);
        }
    }
}

void FireworksOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void FireworksOverlay::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}
