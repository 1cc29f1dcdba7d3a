#pragma once

#include <QTransform>

// Film time on the composition's clock: whole ticks of 1/600 s, so that sums of placed lengths
// never drift.
struct CompositionTimeRange {
    static constexpr qint64 ticksPerSecond = 600;

    qint64 start = 0;     // ticks
    qint64 duration = 0;  // ticks

    qint64 end() const { return start + duration; }
    double startSeconds() const { return double(start) / ticksPerSecond; }
    double durationSeconds() const { return double(duration) / ticksPerSecond; }
    double endSeconds() const { return double(end()) / ticksPerSecond; }

    bool operator==(const CompositionTimeRange&) const = default;
};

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
