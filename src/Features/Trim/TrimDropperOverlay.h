#pragma once

#include <QImage>
#include <QWidget>

class TrimSheetModel;

// The white-balance eyedropper over the whole trim sheet: the frame at the playhead, dimmed
// around, to be clicked where it should be white or grey. A click on the picture samples the
// neutral there; a click beside it, Cancel or Escape closes it without sampling. Main thread.
class TrimDropperOverlay : public QWidget {
    Q_OBJECT
public:
    TrimDropperOverlay(TrimSheetModel& model, QWidget* parent);

    // Shows the model's dropper frame, or hides when there is none.
    void follow();
    // Where the frame is drawn, in the overlay's coordinates.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRectF pictureBox() const;

    TrimSheetModel& m_model;
    QImage m_frame;
    QWidget* m_cancel = nullptr;
};
