#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QWidget>

// A small indeterminate progress indicator: a ring of ticks whose bright end turns while the
// spinner is on screen.
class ActivitySpinner : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 16;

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
