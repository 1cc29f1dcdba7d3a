#pragma once

#include "Services/Composition/ClipQueue/ClipRenderQueue.h"

#include <QBasicTimer>
#include <QWidget>

// The state of a unit's AI clip as one small glyph: a dashed circle (pending), an orange clock
// (queued), a turning spinner (rendering), a green tick (ready), a red warning (failed). No
// label, no tooltip. Main thread.
class ClipStatusDot : public QWidget {
    Q_OBJECT
public:
    using Status = ClipRenderQueue::Status;
    static constexpr int side = 14;

    explicit ClipStatusDot(Status status, QWidget* parent = nullptr);
    void setStatus(Status status);
    Status status() const { return m_status; }

    // Draws a status into a box; the spinner at its step.
    static void paint(QPainter& painter, const QRectF& box, Status status, QColor secondary, int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followTimer();

    Status m_status;
    int m_step = 0;
    QBasicTimer m_timer;
};
