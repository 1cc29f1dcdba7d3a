#pragma once

#include "Platform/Clock.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include <memory>

// Fireworks drawn over the project editor on New Year's Day and Independence Day. Four bursts a
// quarter cycle apart each repeat every 3.4 seconds at a new place; the overlay only adds light
// to what lies beneath and lets every click through. It redraws about 60 times a second while
// shown and does no work while hidden.
class FireworksOverlay : public QWidget {
public:
    // Colours must not be empty; the holiday themes always give three.
    explicit FireworksOverlay(QList<QColor> colors, QWidget* parent = nullptr);

    struct Burst {
        QPointF centre;
        double radius = 0;
        double life = 0;  // 1 when it starts, falling to 0 at the end of its cycle
        QColor color;
    };
    static constexpr int burstCount = 4;
    static constexpr int rayCount = 16;
    static constexpr double cycleSeconds = 3.4;

    // The bursts visible at t seconds on a canvas of the given size; a burst at the very start
    // of its cycle is left out.
    static QList<Burst> bursts(double seconds, QSizeF size, const QList<QColor>& colors);

    void setClock(std::shared_ptr<Clock> clock);
    bool isAnimating() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QList<QColor> m_colors;
    std::shared_ptr<Clock> m_clock = Clock::system();
    QTimer m_timer;
};
