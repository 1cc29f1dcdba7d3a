#pragma once

#include "Models/Listing/SpeedRamp.h"

#include <optional>

namespace ClipTiming {

// Seconds on screen of a trimmed clip: the window (through its ramp when one is active),
// divided by the clip speed (0.25 to 4), plus a freeze frame that the speed does not scale.
double onScreen(double windowStart, double windowEnd, const std::optional<SpeedRamp>& ramp = std::nullopt,
                std::optional<double> speed = std::nullopt, std::optional<double> freezeSec = std::nullopt);

}  // namespace ClipTiming
