#pragma once

#include "Platform/Media/MediaDrawnSource.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Composition/KenBurns/FrameDrawer.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include <QSize>

#include <memory>
#include <mutex>
#include <optional>

// One segment (a still with its camera move or depth, a card) drawn for a composed film frame by
// frame, as the clip that the plain writer would make of it shows it: the same frames at 30 a
// second, nothing over them, but never encoded on their own and read back, so the film carries
// them at one generation. The segment's still is decoded when prepared and let go when released.
class SegmentClipSource final : public MediaDrawnSource {
public:
    // `standing`: every frame shows the same picture (a still without a move), made once and
    // kept until released.
    static std::shared_ptr<const SegmentClipSource> make(RenderSegment segment, QSize size, bool standing = false);

    SegmentClipSource(RenderSegment segment, QSize size, bool standing);
    SegmentClipSource(const SegmentClipSource&) = delete;
    SegmentClipSource& operator=(const SegmentClipSource&) = delete;

    QSize frameSize() const override { return m_look.renderSize; }
    // The whole frames a clip of the segment holds.
    double seconds() const override;
    std::expected<MediaDrawnPicture, MediaError> picture(double seconds,
                                                         const MediaCompositionPlanes* planes) const override;
    void prepare() const override;
    // Its still's picture, or nothing for a segment that decodes no still.
    qint64 preparedBytes() const override;
    void release() const override;

    // The frame index shown at `seconds`: the nearest, within the clip.
    qint64 frameAt(double seconds) const;

private:
    std::expected<MediaDrawnPicture, MediaError> made(double time, const MediaCompositionPlanes* planes) const;

    KenBurnsVideoWriter m_look;
    RenderTimeline m_timeline;
    FrameDrawer m_drawer;
    qint64 m_frames = 0;
    bool m_standing = false;
    mutable std::mutex m_lock;
    mutable std::optional<MediaVideoFrame> m_kept;  // a standing segment's one picture
};
