/*
 * Holds the arithmetic behind the viewer's zoom and pan. Scale changes from wheel, pinch, slider
 * and buttons pass through setScale() or set exactly 1, which keeps the scale within its limits. A
 * drag moves m_offset from m_lastOffset, and panEnded() makes the result the start of the next
 * drag.
 */
#include "Features/MediaDetail/DetailZoom.h"

#include <algorithm>
#include <cmath>

double DetailZoom::zoom100() const
{
    if (m_image.width() <= 0 || m_image.height() <= 0 || m_view.width() <= 0 || m_view.height() <= 0)
        return 2.5;
    const double imageAspect = m_image.width() / m_image.height();
    const double stageAspect = m_view.width() / m_view.height();
    // The picture's width at fit. A 3000 by 2000 image on a 1000 by 700 stage is limited by width,
    // giving 1000 and a factor of 3; a 2000 by 3000 one on 900 by 600 is limited by height, giving
    // 400 and a factor of 5.
    const double fitted = imageAspect > stageAspect ? m_view.width() : imageAspect * m_view.height();
    if (fitted <= 0)
        return 2.5;
    return std::clamp(m_image.width() / fitted, kMinScale, kMaxScale);
}

int DetailZoom::zoomPercent() const
{
    return int(std::trunc(m_scale / std::max(zoom100(), 0.0001) * 100));
}

void DetailZoom::setScale(double scale)
{
    // NaN would pass through clamp unchanged, so it is caught first.
    m_scale = std::isfinite(scale) ? std::clamp(scale, kMinScale, kMaxScale) : kMinScale;
}

void DetailZoom::clearPanNearFit(double limit)
{
    if (m_scale <= limit) {
        m_offset = {};
        m_lastOffset = {};
    }
}

void DetailZoom::reset()
{
    m_scale = 1.0;
    m_offset = {};
    m_lastOffset = {};
    m_image = {};
}

void DetailZoom::wheel(double delta, bool precise)
{
    if (delta == 0)
        return;
    // One wheel notch at scale 2 gives 2 * 1.06 = 2.12.
    setScale((delta * (precise ? 0.004 : 0.06) + 1) * m_scale);
    clearPanNearFit(1.001);
}

void DetailZoom::pinchBegan()
{
    m_pinchStart = m_scale;
}

void DetailZoom::pinchChanged(double magnification)
{
    setScale(m_pinchStart * magnification);
}

void DetailZoom::pinchEnded()
{
    clearPanNearFit(1.0);
}

void DetailZoom::panChanged(const QPointF& translation)
{
    if (m_scale > 1)
        m_offset = m_lastOffset + translation;
}

void DetailZoom::panEnded()
{
    m_lastOffset = m_offset;
}

void DetailZoom::toggle()
{
    setScale(m_scale > 1.001 ? 1.0 : zoom100());
    clearPanNearFit(1.001);
}

void DetailZoom::fit()
{
    m_scale = 1.0;
    m_offset = {};
    m_lastOffset = {};
}

void DetailZoom::actualSize()
{
    setScale(zoom100());
    m_offset = {};
    m_lastOffset = {};
}

void DetailZoom::setSliderScale(double scale)
{
    setScale(scale);
}

void DetailZoom::sliderReleased()
{
    if (m_scale == 1.0) {
        m_offset = {};
        m_lastOffset = {};
    }
}
