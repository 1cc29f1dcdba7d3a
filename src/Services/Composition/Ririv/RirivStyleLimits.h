#pragma once

#include "Models/Presets/RirivStyle.h"

// A Ririv style as the films use it. Styles come from packs anyone can write, and a pack asking
// for a million frames a still, beats of a day or an intro of an hour would hang or exhaust a
// render: every count and length a film reads is held to a range no real style leaves.
namespace RirivStyleLimits {

inline constexpr qint64 kMostFramesPerPhoto = 6;
inline constexpr qint64 kMostBeats = 16;  // any one hold, ramp, hit extra or sting
inline constexpr double kLongestIntro = 10;
inline constexpr double kLongestTransition = 2;
inline constexpr double kMostTravelPct = 100;  // doubles the zoom

// `value` held to low…high; not-a-number counts as `low`.
inline double within(double value, double low, double high)
{
    return value >= low ? (value < high ? value : high) : low;
}

// The style with those values held to their ranges (and the hold pattern's entries to 1…16);
// everything else as it was.
RirivStyle usable(const RirivStyle& style);

}  // namespace RirivStyleLimits
