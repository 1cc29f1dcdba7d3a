#pragma once

#include "Platform/EnumTable.h"

// How strongly stills move: scales the camera-move presets.
enum class MotionEnergy { calm, moderate, energetic };

template <>
struct EnumTraits<MotionEnergy> {
    static constexpr EnumEntry<MotionEnergy> entries[] = {
        {MotionEnergy::calm, "calm", "Calm"},
        {MotionEnergy::moderate, "moderate", "Moderate"},
        {MotionEnergy::energetic, "energetic", "Energetic"},
    };
};

// 1.0, 1.3 or 1.6.
double energyFactor(MotionEnergy energy);
