/*
 * Works on a copy of the style and pulls its counts and lengths into range, so the caller's style
 * is untouched.
 */
#include "Services/Composition/Ririv/RirivStyleLimits.h"

#include <algorithm>

namespace RirivStyleLimits {

RirivStyle usable(const RirivStyle& style)
{
    RirivStyle s = style;
    // Zero and below keep their meaning (one frame a still), so they are left alone.
    s.maxFramesPerPhoto = std::min(s.maxFramesPerPhoto, kMostFramesPerPhoto);
    // Entries are clamped in place, 0 to 1 and 40 to 16; an empty pattern stays empty.
    for (qint64& hold : s.holdPattern)
        hold = std::clamp<qint64>(hold, 1, kMostBeats);
    s.rampHoldBeats = std::clamp<qint64>(s.rampHoldBeats, 1, kMostBeats);
    // Fractional values go through within because std::clamp would let not-a-number through.
    s.rampFraction = within(s.rampFraction, 0, 1);
    s.introSeconds = within(s.introSeconds, 0, kLongestIntro);
    s.transitionSeconds = within(s.transitionSeconds, 0, kLongestTransition);
    s.stingBeats = std::clamp<qint64>(s.stingBeats, 1, kMostBeats);
    s.hitExtraBeats = std::clamp<qint64>(s.hitExtraBeats, 1, kMostBeats);
    s.motion.travelPct = within(s.motion.travelPct, 0, kMostTravelPct);
    s.motion.punchPct = within(s.motion.punchPct, 0, kMostTravelPct);
    return s;
}

}  // namespace RirivStyleLimits
