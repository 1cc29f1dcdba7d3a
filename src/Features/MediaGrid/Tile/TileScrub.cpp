/*
 * Turns a pointer's x over a tile into a line position and a frame number, both held within the
 * box.
 */
#include "Features/MediaGrid/Tile/TileScrub.h"

#include <algorithm>
#include <cmath>

namespace TileScrub {

double lineX(double x, double width)
{
    return std::max(0.0, std::min(x, width));
}

std::optional<int> frameIndex(double x, double width, int frameCount)
{
    // Written as !(width > 0) so that a NaN width is turned away too.
    if (frameCount <= 0 || !(width > 0) || !std::isfinite(x))
        return std::nullopt;
    const double fraction = std::clamp(x / width, 0.0, 1.0);
    return int(std::round(fraction * (frameCount - 1)));
}

}  // namespace TileScrub
