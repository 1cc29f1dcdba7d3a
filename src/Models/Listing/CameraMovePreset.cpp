/*
 * Builds the start crop, end crop and easing of a named move. Subject position and energy are
 * first turned into shared distances and zooms, which the cases of the switch then combine.
 */
#include "Models/Listing/CameraMovePreset.h"

#include <algorithm>

namespace CameraMovePresets {

CameraMove move(CameraMovePreset preset, double subjectX, MotionEnergy energy)
{
    const double x = !(subjectX > 0) ? 0.0 : std::min(subjectX, 1.0);
    const double e = energyFactor(energy);
    const double push = 1 + 0.12 * e;
    const double sweep = 1 + 0.16 * e;
    // Pans run at a slight zoom so there is slack to travel in.
    const double panZoom = 1.05;
    // Near an edge the pan gets shorter instead of shifting: with e = 1 and x = 0.95 it runs from
    // 0.83 to 1.0.
    const double panLow = std::min(std::max(x - 0.12 * e, 0.0), 1.0);
    const double panHigh = std::min(x + 0.12 * e, 1.0);

    switch (preset) {
    case CameraMovePreset::staticHold:
        return CameraMove::still();
    case CameraMovePreset::pushIn:
        return {{x, 0.5, 1.0}, {x, 0.5, push}, MoveEasing::smooth};
    case CameraMovePreset::pullBack:
        return {{x, 0.5, push}, {x, 0.5, 1.0}, MoveEasing::smooth};
    case CameraMovePreset::panRight:
        return {{panLow, 0.5, panZoom}, {panHigh, 0.5, panZoom}, MoveEasing::smooth};
    case CameraMovePreset::panLeft:
        return {{panHigh, 0.5, panZoom}, {panLow, 0.5, panZoom}, MoveEasing::smooth};
    case CameraMovePreset::rise:
        // cy = 1 is the bottom of the slack, so the window climbs from there to the top at a
        // constant zoom.
        return {{x, 1.0, sweep}, {x, 0.0, sweep}, MoveEasing::smooth};
    case CameraMovePreset::drop:
        return {{x, 0.0, sweep}, {x, 1.0, sweep}, MoveEasing::smooth};
    case CameraMovePreset::establishSettle:
        // Ends deeper than a push in: with e = 1 the zoom reaches 1.156 instead of 1.12.
        return {{0.5, 0.5, 1.0}, {x, 0.5, 1 + 0.12 * e * 1.3}, MoveEasing::settle};
    }
    return CameraMove::still();
}

}  // namespace CameraMovePresets
