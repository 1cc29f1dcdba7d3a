#pragma once

#include "Models/Listing/CameraMove.h"
#include "Models/Listing/MotionEnergy.h"
#include "Platform/EnumTable.h"

#include <array>

// The named moves from which the editors, the camera-move planner and the renderers derive a
// still's move. Never stored; the stored texts are the words the planner answers with.
enum class CameraMovePreset { staticHold, pushIn, pullBack, panRight, panLeft, rise, drop, establishSettle };

template <>
struct EnumTraits<CameraMovePreset> {
    static constexpr EnumEntry<CameraMovePreset> entries[] = {
        {CameraMovePreset::staticHold, "staticHold", "Static"},
        {CameraMovePreset::pushIn, "pushIn", "Push in"},
        {CameraMovePreset::pullBack, "pullBack", "Pull back"},
        {CameraMovePreset::panRight, "panRight", "Pan right"},
        {CameraMovePreset::panLeft, "panLeft", "Pan left"},
        {CameraMovePreset::rise, "rise", "Rise (reveal up)"},
        {CameraMovePreset::drop, "drop", "Drop (reveal down)"},
        {CameraMovePreset::establishSettle, "establishSettle", "Establish → settle"},
    };
};

namespace CameraMovePresets {

// The moves shots without one of their own take in turn, by their place in the film.
inline constexpr std::array<CameraMovePreset, 6> autoRotation = {
    CameraMovePreset::pushIn, CameraMovePreset::panRight, CameraMovePreset::rise,
    CameraMovePreset::pullBack, CameraMovePreset::panLeft, CameraMovePreset::establishSettle};

// subjectX is the subject's place across the photo, 0 left … 1 right; outside that range it is
// clamped, and NaN counts as 0.
CameraMove move(CameraMovePreset preset, double subjectX, MotionEnergy energy);

}  // namespace CameraMovePresets
