#pragma once

#include "Features/MediaDetail/DetailZoom.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

// The black stage of the media detail viewer for a still: the picture fitted, magnified by the
// zoom about its centre and moved by the pan. Wheel, pinch, drag and double click over the stage
// alone change the zoom. Main thread.
class MediaDetailStage : public QWidget {
    Q_OBJECT
public:
    MediaDetailStage(DetailZoom& zoom, std::function<void()> changed, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    // What the stage shows while there is no picture: "Loading…" or the placeholder.
    void setPlaceholder(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    DetailZoom& m_zoom;
    std::function<void()> m_changed;
    QImage m_image;
    QString m_placeholder;
    std::optional<QPointF> m_press;
    bool m_panning = false;
};
