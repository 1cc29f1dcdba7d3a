#include "Models/Listing/ClipTiming.h"

#include <algorithm>
#include <cmath>

namespace ClipTiming {

double onScreen(double windowStart, double windowEnd, const std::optional<SpeedRamp>& ramp,
                std::optional<double> speed, std::optional<double> freezeSec)
{
    const double length = windowEnd - windowStart;
    const double base = ramp && ramp->isActive() ? ramp->clipOnScreen(windowStart, windowEnd) : (length > 0 ? length : 0);
    // A speed that is not a number plays at normal speed rather than making the clip's length NaN.
    const double factor = speed && !std::isnan(*speed) ? std::clamp(*speed, 0.25, 4.0) : 1.0;
    const double freeze = freezeSec && *freezeSec >= 0 ? *freezeSec : 0;
    return freeze + base / factor;
}

}  // namespace ClipTiming
