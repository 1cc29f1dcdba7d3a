#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;

// The picture of the trim sheet: the frame at the playhead, fitted, with the clip's quarter turns,
// mirror and punch-in; a vertical sheet shows the 9:16 crop of a wider frame at its centre. It
// reports drags and pinches (touchpad pinch or Ctrl + wheel) and leaves their meaning to the
// sheet. Main thread.
class TrimStage : public QWidget {
    Q_OBJECT
public:
    explicit TrimStage(QWidget* parent = nullptr);

    void setFrame(const QImage& frame);
    const QImage& frame() const { return m_frame; }
    // None: the whole frame; else the 9:16 crop around this fraction of the width.
    void setVerticalCrop(std::optional<double> center);
    void setTurns(int quarterTurns, bool mirrored);
    // Scale 1 to 1.5 about an anchor given as fractions of the picture.
    void setPunch(double scale, QPointF anchor);
    // Shown, and told to a screen reader, while there is no frame; empty shows nothing.
    void setPlaceholder(const QString& text);
    QLabel* placeholderLabel() const { return m_notice; }
    // The picture's rectangle on the stage; empty without a frame.
    QRectF pictureRect() const;

signals:
    // The translation since the drag began, in points, and the size of the picture.
    void dragged(QPointF translation, QSizeF picture);
    void dragEnded();
    // The scale since the pinch began.
    void pinched(double magnification);
    void pinchEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage shownImage() const;

    QImage m_frame;
    std::optional<double> m_crop;
    int m_turns = 0;
    bool m_mirrored = false;
    double m_punch = 1;
    QPointF m_anchor{0.5, 0.5};
    QLabel* m_notice;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    double m_pinch = 1;
    bool m_pinching = false;
};
