#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <optional>

class TrimSheetModel;

// The pan strip of a vertical trim sheet: the clip's poster as the sheet shows it, with the 9:16
// window at the pan's start (solid) and, when the window moves, at its end (dashed). It has no
// gestures. Main thread.
class TrimPanStrip : public QWidget {
    Q_OBJECT
public:
    explicit TrimPanStrip(const TrimSheetModel& model, QWidget* parent = nullptr);

    // Where a picture of displayed aspect `aspect` sits, fitted and centred, in `size`; none
    // unless the aspect is positive.
    static std::optional<QRectF> fittedFrame(QSizeF size, double aspect);
    // The 9:16 window over the picture rectangle `picture` at `center` (0…1), kept inside it.
    static QRectF window(const QRectF& picture, double center, double aspect);

    QSize sizeHint() const override { return {240, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TrimSheetModel& m_model;
};
