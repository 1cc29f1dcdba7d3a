#pragma once

#include <QPointF>
#include <QSizeF>

// The zoom and pan of a still in the media detail viewer: `scale` over the fitted size (1 fit,
// 8 the most), the pan offset in stage points, and the "100%" factor at which one decoded pixel
// covers one point. A pinch scales from the scale it began at, so its steps never compound.
// Plain state; main thread.
class DetailZoom {
public:
    static constexpr double kMinScale = 1.0;
    static constexpr double kMaxScale = 8.0;

    double scale() const { return m_scale; }
    QPointF offset() const { return m_offset; }
    void setImagePixels(const QSizeF& size) { m_image = size; }
    void setViewSize(const QSizeF& size) { m_view = size; }

    double zoom100() const;
    int zoomPercent() const;

    // Back to fit and centred (a page turn).
    void reset();
    // One wheel or trackpad step; precise deltas are a trackpad's.
    void wheel(double delta, bool precise);
    void pinchBegan();
    // The pinch's total magnification since it began.
    void pinchChanged(double magnification);
    void pinchEnded();
    // A drag's translation since it began; moves only while zoomed in.
    void panChanged(const QPointF& translation);
    void panEnded();
    // A double click: fit when zoomed in, else "100%".
    void toggle();
    void fit();
    void actualSize();
    // The slider sets the scale directly; its release at exactly 1 clears the pan.
    void setSliderScale(double scale);
    void sliderReleased();

private:
    void setScale(double scale);
    void clearPanNearFit(double limit);

    double m_scale = 1.0;
    double m_pinchStart = 1.0;
    QPointF m_offset;
    QPointF m_lastOffset;
    QSizeF m_image;
    QSizeF m_view;
};
