#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

// The inspected cover: its picture stretched to the format's proportions (never cropped, never
// letterboxed), fitted into the widget at most `maxHeight` high and centred in it, clipped to a
// rounded rectangle under a faint inside border. It grows as far as the sheet lets it. Main thread.
class CoverInspectorPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr double maxHeight = 740;
    static constexpr double cornerRadius = 10;

    // `aspect` is width over height.
    CoverInspectorPicture(const QImage& image, double aspect, QWidget* parent = nullptr);

    double aspect() const { return m_aspect; }
    // Where the picture is drawn, in the widget's coordinates.
    QRectF pictureRect() const;
    // The picture's height at a width, held to maxHeight.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    double m_aspect;
};
