#pragma once

#include <QString>

// One caption phrase on a timeline: its words joined by single spaces, shown from start to end
// (seconds).
struct TimedTextSpan {
    QString text;
    double start = 0;
    double end = 0;

    bool operator==(const TimedTextSpan&) const = default;
};
