#pragma once

#include "Models/Listing/SpeedSection.h"
#include "Models/Presets/RirivStyle.h"

#include <QList>

#include <optional>

// The timing of one clip of a Rush film: it fills a whole number of beats, crawling at the slow
// rate for all but one beat and whipping through that one at the fast rate, at its end or at its
// start; a window too short to whip is spread evenly over as many beats as it can fill. Pure.
namespace RushMath {

struct Plan {
    double windowStart = 0;   // source second playback starts at
    double sourceLength = 0;  // source seconds played from windowStart
    QList<SpeedSection> sections;  // first starts at windowStart
    double targetOnScreen = 0;     // seconds on screen: beats × the beat
    int beats = 0;

    bool operator==(const Plan&) const = default;
};

// None when the window is 0.05 s or shorter, or cannot fill one beat at the slow rate. The slow
// rate is used within 0.25…1, the fast within 1…8, the beat at least 0.1 s and at least one beat.
std::optional<Plan> plan(double windowStart, double windowLength, qint64 beats, double beatInterval,
                         const RushTiming& timing, bool whipFirst);

}  // namespace RushMath
