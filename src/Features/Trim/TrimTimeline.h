#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

class TrimSheetModel;

// The clip timeline with its ruler: the filmstrip, the trim window with its two handles, the
// speed sections and their cuts, markers and the playhead; drags move the window, its edges, a
// cut or the playhead, a click seeks or cuts, the ruler scrubs. Its width is the visible width
// times the model's zoom. Main thread.
class TrimTimeline : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripHeight = 64;
    static constexpr int rulerHeight = 22;
    static constexpr int spacing = 4;

    explicit TrimTimeline(TrimSheetModel& model, QWidget* parent = nullptr);

    // Where a press at `point` lands, front to back.
    enum class Hit { none, playhead, cut, inHandle, outHandle, window, ruler };
    Hit hitAt(QPointF point, int* cutIndex = nullptr) const;
    double xOf(double seconds) const;
    double secondsAt(double x) const;
    QRectF windowRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintStrip(class QPainter& painter, double w);
    void paintRuler(class QPainter& painter, double w);

    TrimSheetModel& m_model;
    Hit m_pressed = Hit::none;
    int m_cut = 0;
    QPointF m_start;
    bool m_dragging = false;
};
