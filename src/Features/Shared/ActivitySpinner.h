#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QPointF>
#include <QWidget>

class QPainter;

// A small indeterminate progress indicator: a ring of ticks whose bright end turns while the
// spinner is on screen.
class ActivitySpinner : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 16;
    static constexpr int ticks = 8;

    // Draws the ring centred on `centre`, its brightest tick at `step` (0 to ticks - 1); for
    // views that paint a spinner themselves, as a list delegate does.
    static void paint(QPainter& painter, QPointF centre, QColor color, int step);

    explicit ActivitySpinner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_timer;
    int m_step = 0;
};
