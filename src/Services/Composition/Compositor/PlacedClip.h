#pragma once

#include "Platform/Media/MediaCompositionTime.h"

#include <QTransform>

// Film time in ticks of 1/600 s, as the media layer's compositions count it.
using CompositionTimeRange = MediaTimeRange;

// A clip once laid on the film's timeline: which of the two alternating tracks holds it, where
// it shows (freeze tail included), where its moving part runs, and its framing at both ends of
// the moving part, from the source's stored pixels into the render area (origin top left, y
// down).
struct PlacedClip {
    int track = 0;  // 0 or 1
    CompositionTimeRange timeRange;
    CompositionTimeRange motionRange;
    QTransform startTransform;
    QTransform endTransform;

    bool operator==(const PlacedClip&) const = default;
};
