#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

class CameraMoveEditorModel;

// The stage of the camera-move sheet: the still fitted whole and centred, the edited move's
// windows over it (dimmed around the start window; the end window dashed where it differs), or
// in preview the one window at the preview position. A drag anywhere on it moves the edited
// window. A spinner stands in while there is no picture. Main thread.
class CameraMotionStage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 320;

    CameraMotionStage(CameraMoveEditorModel& model, std::function<void()> edited, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CameraMoveEditorModel& m_model;
    std::function<void()> m_edited;
    QImage m_image;
    std::optional<QPointF> m_press;
};
