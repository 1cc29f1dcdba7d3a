#pragma once

#include "Models/Listing/CameraMove.h"
#include "Models/Listing/TransitionStyle.h"
#include "Services/Composition/Job/FrameSource.h"
#include "Services/Composition/Job/KineticCaption.h"
#include "Services/Composition/Job/StillPicture.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One stretch of a film's picture: a still travelled by a camera move, or a frame source
// (animated cards, depth-parallax stills), with the caption shown over it.
struct RenderSegment {
    QImage image;  // null for a segment that has a frame source or a still
    // Decoded while the segment is on screen; drawn instead of `image` when set.
    std::shared_ptr<const StillPicture> still;
    double duration = 0;
    std::optional<CameraMove> cameraMove;  // none: CameraMove::still()
    QImage overlay;
    std::optional<QString> overlayKey;  // neighbours with the same key share one caption
    std::optional<KineticCaption> overlayKinetic;
    FrameSource frameSource;  // takes precedence over image
    // Lets go of what drawing the frame source keeps (a card's layers) once the film has passed
    // the segment.
    std::function<void()> releaseFrameSource;
    double startTime = 0;     // set by the timeline; builders leave it 0
};

// The segments of a film laid end to end, overlapping by the transition: what is visible at any
// moment and how opaque, the white flashes, and which captions span which seconds. Built once
// per film and then only read, from any number of threads.
class RenderTimeline {
public:
    struct OverlaySpan {
        QImage image;
        double start = 0;
        double end = 0;
        std::optional<KineticCaption> kinetic;
    };

    struct Visible {
        int index = 0;  // into segments()
        double alpha = 1;

        bool operator==(const Visible&) const = default;
    };

    RenderTimeline() = default;
    // `crossfade` is the requested overlap; cut and flash overlap by nothing.
    RenderTimeline(QList<RenderSegment> segments, double crossfade, TransitionStyle style);

    const QList<RenderSegment>& segments() const { return m_segments; }
    double crossfade() const { return m_crossfade; }
    TransitionStyle style() const { return m_style; }
    double totalDuration() const { return m_totalDuration; }
    double flashWidth() const { return m_flashWidth; }

    // In segment order, so a later segment is painted over an earlier one.
    QList<Visible> visibleSegments(double time) const;
    double whiteFlashAlpha(double time) const;
    QList<OverlaySpan> overlaySpans() const;

private:
    QList<RenderSegment> m_segments;
    double m_crossfade = 0;
    TransitionStyle m_style = TransitionStyle::crossfade;
    double m_totalDuration = 0;
    double m_flashWidth = 0;
};
