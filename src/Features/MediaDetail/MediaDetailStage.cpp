/*
 * Draws the still through the shared zoom state and turns input into calls on it. Each change of
 * scale repaints the stage and then calls m_changed, so the owner can update its readouts; a pan
 * only repaints. The stage keeps a reference to the zoom, which must outlive its use here, and
 * m_changed must hold a function, as it is called unchecked.
 */
#include "Features/MediaDetail/MediaDetailStage.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

MediaDetailStage::MediaDetailStage(DetailZoom& zoom, std::function<void()> changed, QWidget* parent)
    : QWidget(parent), m_zoom(zoom), m_changed(std::move(changed))
{
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setMinimumSize(200, 150);
    grabGesture(Qt::PinchGesture);
}

void MediaDetailStage::setImage(const QImage& image)
{
    m_image = image;
    setAccessibleName(QStringLiteral("Photo"));
    update();
}

void MediaDetailStage::setPlaceholder(const QString& text)
{
    m_placeholder = text;
    update();
}

void MediaDetailStage::resizeEvent(QResizeEvent*)
{
    m_zoom.setViewSize(size());
}

void MediaDetailStage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_image.isNull()) {
        p.setPen(QColor(255, 255, 255, 140));
        p.drawText(rect(), Qt::AlignCenter, m_placeholder);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The fitted size is worked out at each paint, so a resize needs no other step. A 3000 by 2000
    // image on a 1000 by 700 stage at scale 2 is drawn 2000 by about 1333.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio) * m_zoom.scale();
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + m_zoom.offset();
    p.drawImage(QRectF(centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), m_image);
}

void MediaDetailStage::wheelEvent(QWheelEvent* event)
{
    const bool precise = !event->pixelDelta().isNull();
    // A trackpad reports pixels; a plain wheel reports angles, where 120 units make one notch.
    const double delta = precise ? event->pixelDelta().y() : event->angleDelta().y() / 120.0;
    if (delta == 0) {
        event->ignore();
        return;
    }
    m_zoom.wheel(delta, precise);
    event->accept();
    update();
    m_changed();
}

bool MediaDetailStage::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture && !m_image.isNull()) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            // The start must be recorded before pinchChanged(), which multiplies that starting
            // scale by the total factor. A cancelled pinch ends like a finished one and keeps the
            // scale it reached.
            if (pinch->state() == Qt::GestureStarted)
                m_zoom.pinchBegan();
            m_zoom.pinchChanged(pinch->totalScaleFactor());
            if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled)
                m_zoom.pinchEnded();
            update();
            m_changed();
            return true;
        }
    }
    return QWidget::event(event);
}

void MediaDetailStage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_press = event->position();
}

void MediaDetailStage::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press || m_image.isNull())
        return;
    const QPointF moved = event->position() - *m_press;
    // A press becomes a drag after 10 points, so a shaky click doesn't move the picture: (6, 7) is
    // about 9.2 and is ignored, (6, 8) is 10 and starts. Once panning, smaller distances count
    // too, so the picture can be dragged back to where it began.
    if (!m_panning && std::hypot(moved.x(), moved.y()) < 10)
        return;
    m_panning = true;
    m_zoom.panChanged(moved);
    update();
}

void MediaDetailStage::mouseReleaseEvent(QMouseEvent*)
{
    if (m_panning)
        m_zoom.panEnded();
    m_press.reset();
    m_panning = false;
}

// The second press of a double click arrives here instead of in mousePressEvent, so m_press stays
// empty and moving before the release doesn't pan.
void MediaDetailStage::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_image.isNull())
        return;
    m_zoom.toggle();
    update();
    m_changed();
}
