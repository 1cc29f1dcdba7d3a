#pragma once

#include <QtGlobal>

#include <cmath>

// Film time on a composition's clock: whole ticks of 1/600 s, so that sums of placed lengths
// never drift. 600 is a multiple of every common frame rate's denominator (24, 25, 30, 60).
struct MediaTimeRange {
    static constexpr qint64 ticksPerSecond = 600;

    qint64 start = 0;     // ticks
    qint64 duration = 0;  // ticks

    qint64 end() const { return start + duration; }
    double startSeconds() const { return double(start) / ticksPerSecond; }
    double durationSeconds() const { return double(duration) / ticksPerSecond; }
    double endSeconds() const { return double(end()) / ticksPerSecond; }
    bool contains(qint64 tick) const { return tick >= start && tick < end(); }

    // Seconds to the nearest tick.
    static qint64 ticks(double seconds) { return std::isfinite(seconds) ? qint64(std::llround(seconds * ticksPerSecond)) : 0; }
    static double seconds(qint64 ticks) { return double(ticks) / ticksPerSecond; }

    bool operator==(const MediaTimeRange&) const = default;
};
