#pragma once

#include "Platform/Media/MediaComposition.h"
#include "Services/Composition/Compositor/ClipSource.h"
#include "Services/Composition/Compositor/CompositorError.h"

#include <QSize>
#include <QString>

#include <expected>
#include <optional>

// Lays one clip's moving picture on a track: which stretch of the source plays, how often and
// how fast, as segments retimed onto the film; and how much freeze the clip still owes after
// it. No frame is read: only the source's length is needed.
namespace ClipPlacement {

// The window played backwards, for the backward passes of a ping-pong clip.
struct ReverseSource {
    QString path;
    double seconds = 0;

    bool operator==(const ReverseSource&) const = default;
};

struct Placement {
    qint64 motion = 0;      // ticks on screen of everything laid, from `at`
    double freezeOwed = 0;  // seconds of held last frame still to follow

    bool operator==(const Placement&) const = default;
};

// Lays `clip` on `track` from film tick `at`. `frameSize` is the source's stored frame, given to
// every segment so the clip's framing applies to each alike. Fails, laying nothing, when the
// source has no footage after the in-point.
std::expected<Placement, CompositorError> place(const ClipSource& clip, double sourceSeconds, QSize frameSize,
                                                const std::optional<ReverseSource>& reverse,
                                                MediaCompositionTrack& track, qint64 at);

}  // namespace ClipPlacement
