#pragma once

#include "Platform/EnumTable.h"

// How a still becomes motion: animated by the application itself, or made into an AI clip
// (alone or travelling towards a partner still).
enum class MotionEngine { studioMotion, aiCinematic };

template <>
struct EnumTraits<MotionEngine> {
    static constexpr EnumEntry<MotionEngine> entries[] = {
        {MotionEngine::studioMotion, "studioMotion", "Zivado Veziva"},
        {MotionEngine::aiCinematic, "aiCinematic", "AI Cinematic"},
    };
};
