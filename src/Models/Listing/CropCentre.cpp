/*
 * Rescales a crop centre from the picture's width to the room a window has to travel.
 */
#include "Models/Listing/CropCentre.h"

#include <algorithm>
#include <cmath>

namespace CropCentre {

double moveCentre(double centre, double halfWindow)
{
    const double room = 1 - 2 * halfWindow;
    if (!(room > 0) || !(halfWindow >= 0) || !std::isfinite(centre))
        return 0.5;
    // With the default window, a centre of 0.25 gives (0.25 − 0.158) / 0.684, about 0.134; a
    // centre of 0.1 is first raised to 0.158 and gives 0.
    const double kept = std::min(std::max(centre, halfWindow), 1 - halfWindow);
    return std::clamp((kept - halfWindow) / room, 0.0, 1.0);
}

}  // namespace CropCentre
