/*
 * Turns one render segment into frames that are asked for by time. The time is snapped to a whole
 * frame, and made() draws at that frame's own time, so requests that fall on one frame show the
 * same moment. Frames go straight onto the given planes where the drawer can do so, else through
 * an image that is converted. For a standing segment the first planes made are kept under m_lock
 * and shared with later calls until release().
 */
#include "Services/Composition/KenBurns/SegmentClipSource.h"

#include "Platform/Media/MediaCompositionPlanes.h"
#include "Services/Composition/Stills/StillSegments.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<const SegmentClipSource> SegmentClipSource::make(RenderSegment segment, QSize size, bool standing)
{
    return std::make_shared<const SegmentClipSource>(std::move(segment), size, standing);
}

// Members are initialised in the order they are declared, so m_look and m_timeline must stay
// declared ahead of m_drawer and m_frames, which are built from them.
SegmentClipSource::SegmentClipSource(RenderSegment segment, QSize size, bool standing)
    : m_look(StillSegments::plainWriter(size))
    , m_timeline({std::move(segment)}, 0, TransitionStyle::crossfade)
    , m_drawer(m_look, m_timeline)
    , m_frames(KenBurnsVideoWriter::frameCount(m_timeline, m_look.fps))
    , m_standing(standing)
{
}

double SegmentClipSource::seconds() const
{
    return double(m_frames) / m_look.fps;
}

qint64 SegmentClipSource::frameAt(double seconds) const
{
    // A time that is not finite counts as 0, and the range is cut before rounding because llround
    // has no defined result for a huge value. With 90 frames at 30 a second, 1.02 s gives 30.6 and
    // so frame 31, while 5 s gives 150, cut to 90 and then to 89.
    const double frame = std::isfinite(seconds) ? seconds * m_look.fps : 0;
    return std::clamp<qint64>(qint64(std::llround(std::clamp(frame, -1.0, double(m_frames)))), 0,
                              std::max<qint64>(m_frames - 1, 0));
}

std::expected<MediaDrawnPicture, MediaError> SegmentClipSource::picture(double seconds,
                                                                        const MediaCompositionPlanes* planes) const
{
    const double time = double(frameAt(seconds)) / m_look.fps;
    if (!m_standing || !planes)
        return made(time, planes);
    // Held through the drawing, so callers arriving together wait for one picture instead of each
    // making it. A failure leaves m_kept empty, and the next call tries again.
    std::lock_guard guard(m_lock);
    if (!m_kept) {
        // On a buffer of its own, not of the film's pool: it is kept for the whole shot.
        const MediaCompositionPlanes own(m_look.renderSize);
        auto picture = made(time, &own);
        if (!picture)
            return picture;
        m_kept = std::move(picture->planes);
        if (!m_kept)
            return std::unexpected(MediaError{MediaError::Code::invalidRequest, {}, QStringLiteral("out of memory")});
    }
    return MediaDrawnPicture{m_kept->sharedCopy(), {}};
}

// As the writer makes the frame of a clip: on the still's planes, a card as its own picture, or
// drawn; converted only when planes are wanted.
std::expected<MediaDrawnPicture, MediaError> SegmentClipSource::made(double time,
                                                                     const MediaCompositionPlanes* planes) const
{
    // A pool whose size differs from the render's is passed over: the frame is then drawn as an
    // image and converted with a null pool.
    const MediaFramePool* pool = planes && planes->pool().size() == m_look.renderSize ? &planes->pool() : nullptr;
    if (pool) {
        if (auto frame = m_drawer.onPlanes(time, *planes))
            return MediaDrawnPicture{std::move(*frame), {}};
    }
    QImage image = m_drawer.cardAlone(time);
    if (image.isNull()) {
        image = QImage(m_look.renderSize, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return std::unexpected(MediaError{MediaError::Code::invalidRequest, {}, QStringLiteral("out of memory")});
        m_drawer.draw(time, image);
        // A still that could not be decoded would leave its shot black: the film fails instead.
        const std::shared_ptr<const StillPicture>& still = m_timeline.segments().first().still;
        if (still && still->failed())
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, still->path(), still->failure()});
    }
    if (!planes)
        return MediaDrawnPicture{std::nullopt, std::move(image)};
    auto converted = MediaVideoFrame::fromImage(image, pool);
    if (!converted)
        return std::unexpected(converted.error());
    return MediaDrawnPicture{std::move(*converted), {}};
}

// Called for its effect alone: a failed decode is not reported here but by made(), once it has
// drawn.
void SegmentClipSource::prepare() const
{
    if (const std::shared_ptr<const StillPicture>& still = m_timeline.segments().first().still)
        (void)still->image();
}

qint64 SegmentClipSource::preparedBytes() const
{
    const std::shared_ptr<const StillPicture>& still = m_timeline.segments().first().still;
    return still ? still->preparedBytes() : 0;
}

void SegmentClipSource::release() const
{
    const RenderSegment& segment = m_timeline.segments().first();
    if (segment.still)
        segment.still->release();
    if (segment.releaseFrameSource)
        segment.releaseFrameSource();
    std::lock_guard guard(m_lock);
    m_kept.reset();
}
