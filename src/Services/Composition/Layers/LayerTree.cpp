/*
 * Paints the layers over a frame in list order, so later ones cover earlier ones. Each layer is
 * first evaluated at the given time; its y-up rectangles are then flipped for the painter, and
 * transform, opacity and clip are set before its background and image are drawn.
 */
#include "Services/Composition/Layers/LayerTree.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <optional>

namespace {

// A rectangle of y-up coordinates over a height as a painter rectangle.
QRectF toDevice(const QRectF& rect, double height)
{
    // Over a height of 1080, a rectangle at y 100 that is 50 high gets its top at 930.
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

void drawLayer(QPainter& painter, const Layer& layer, const LayerState& state, double height)
{
    const QRectF target = toDevice(state.frame, height);
    const QPointF centre = target.center();
    // Scale about the centre, then lift: y upwards is the painter's y downwards.
    const QTransform transform = QTransform::fromTranslate(-centre.x(), -centre.y())
        * QTransform::fromScale(state.scale, state.scale)
        * QTransform::fromTranslate(centre.x(), centre.y() - state.translationY);
    // The layers share one painter, so without save and restore one layer's clip and transform
    // would carry over to the next.
    painter.save();
    // Combined with the transform already there, so the scaling for a frame of another size still
    // applies.
    painter.setTransform(transform, true);
    painter.setOpacity(state.opacity);
    if (state.mask) {
        const QRectF local = toDevice(*state.mask, state.frame.height());
        // Set after the transform, so the mask scales and moves with its layer.
        painter.setClipRect(local.translated(target.topLeft()), Qt::IntersectClip);
    }
    if (layer.background.isValid() && layer.background.alpha() > 0) {
        const double radius = std::min({layer.cornerRadius, target.width() / 2, target.height() / 2});
        if (radius > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(layer.background);
            painter.drawRoundedRect(target, radius, radius);
        } else {
            painter.fillRect(target, layer.background);
        }
    }
    if (!layer.contents.isNull())
        painter.drawImage(target, layer.contents);
    painter.restore();
}

}  // namespace

void LayerTree::drawOver(QImage& frame, double seconds) const
{
    if (frame.isNull() || m_layers.isEmpty() || m_size.isEmpty())
        return;
    std::optional<QPainter> painter;
    for (const Layer& layer : m_layers) {
        const LayerState state = layer.stateAt(seconds);
        if (state.opacity <= 0 || state.scale == 0 || state.frame.isEmpty()
            || (state.mask && state.mask->isEmpty()))
            continue;
        // Opened at the first layer that shows, so a frame without one is left untouched.
        if (!painter) {
            painter.emplace(&frame);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->setRenderHint(QPainter::Antialiasing);
            if (frame.size() != m_size)
                painter->scale(double(frame.width()) / m_size.width(), double(frame.height()) / m_size.height());
        }
        drawLayer(*painter, layer, state, m_size.height());
    }
}
