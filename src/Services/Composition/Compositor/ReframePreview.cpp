#include "Services/Composition/Compositor/ReframePreview.h"

#include "Platform/Media/MediaComposition.h"
#include "Platform/Media/MediaProbe.h"
#include "Services/Composition/Compositor/CompositionPlan.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The upright rectangle of a stored picture: where the preferred transform puts it.
QRectF orientedRect(const QSizeF& natural, const QTransform& preferred)
{
    QRectF rect = preferred.mapRect(QRectF(QPointF(0, 0), natural)).normalized();
    if (rect.width() <= 0)
        rect.setWidth(natural.width());
    if (rect.height() <= 0)
        rect.setHeight(natural.height());
    return rect;
}

double usable(double centre)
{
    return std::isfinite(centre) ? centre : 0.5;
}

// Turns the upright rectangle into the frame: scaled to fill it, the point at `centre` of its
// width in the frame's middle unless that would uncover an edge, vertically centred likewise.
QTransform fill(const QRectF& oriented, QSize renderSize, double centre)
{
    const double w = renderSize.width();
    const double h = renderSize.height();
    const double k = std::max(w / oriented.width(), h / oriented.height());
    const double tx = std::min(std::max(w / 2 - centre * oriented.width() * k, w - oriented.width() * k), 0.0);
    const double ty = std::min(std::max(h / 2 - oriented.height() * k / 2, h - oriented.height() * k), 0.0);
    return QTransform::fromTranslate(-oriented.x(), -oriented.y()) * QTransform::fromScale(k, k)
        * QTransform::fromTranslate(tx, ty);
}

}  // namespace

ReframePreview ReframePreview::plan(const ReframeSource& source, double centerA, double centerB, QSize renderSize)
{
    ReframePreview preview;
    preview.m_renderSize = renderSize;
    preview.m_naturalSize = source.naturalSize;
    preview.m_preferred = source.preferredTransform;
    preview.m_duration = source.durationSeconds;
    const QRectF oriented = orientedRect(source.naturalSize, source.preferredTransform);
    const double a = usable(centerA);
    const double b = usable(centerB);
    preview.m_pans = std::abs(a - b) >= 0.001;
    preview.m_start = source.preferredTransform * fill(oriented, renderSize, a);
    preview.m_end = preview.m_pans ? source.preferredTransform * fill(oriented, renderSize, b) : preview.m_start;
    return preview;
}

std::optional<ReframeSource> ReframePreview::load(const QString& path)
{
    const std::expected<MediaInfo, MediaError> info = Media::probe(path);
    if (!info)
        return std::nullopt;
    return sourceOf(*info);
}

std::optional<ReframeSource> ReframePreview::sourceOf(const MediaInfo& info)
{
    const MediaStreamInfo* video = info.firstVideo();
    if (!video)
        return std::nullopt;
    // The same facts the composed film is framed by, so the preview shows what will be rendered.
    ReframeSource source;
    if (!video->naturalSize.isEmpty())
        source.naturalSize = video->naturalSize;
    source.preferredTransform = video->displayMatrix;
    const double duration = ClipFacts::pictureSeconds(info, *video);
    if (duration > 0 && std::isfinite(duration))
        source.durationSeconds = duration;
    return source;
}

QTransform ReframePreview::transformAt(double seconds) const
{
    if (!m_pans)
        return m_start;
    if (m_duration <= 0)
        return seconds <= 0 ? m_start : m_end;
    return Media::interpolate(m_start, m_end, std::clamp(seconds / m_duration, 0.0, 1.0));
}

QImage ReframePreview::frameAt(const QImage& picture, double seconds) const
{
    QImage frame(m_renderSize, QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull())
        return frame;
    QPainter painter(&frame);
    draw(painter, picture, seconds);
    return frame;
}

void ReframePreview::draw(QPainter& painter, const QImage& picture, double seconds) const
{
    const QRect area(QPoint(0, 0), m_renderSize);
    painter.save();
    painter.fillRect(area, Qt::black);
    if (!picture.isNull()) {
        QTransform transform = transformAt(seconds);
        // A picture already turned upright skips the turn; a size that fits neither is taken as
        // stored and stretched to the stored size.
        const QRectF upright = orientedRect(m_naturalSize, m_preferred);
        const bool turned = !m_preferred.isIdentity() && picture.size() != m_naturalSize.toSize()
            && picture.size() == upright.size().toSize();
        if (turned)
            transform = QTransform::fromTranslate(upright.x(), upright.y()) * m_preferred.inverted() * transform;
        painter.setClipRect(area, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(transform, true);
        painter.drawImage(QRectF(QPointF(0, 0), turned ? upright.size() : m_naturalSize), picture);
    }
    painter.restore();
}
