#pragma once

#include "Platform/EnumTable.h"

#include <optional>

// The single-valued engine field older listings, media items and presets still carry. It
// chooses nothing; it only travels with its record, so any stored text reads as its one case.
enum class AnimationEngine { kenBurns };

template <>
struct EnumTraits<AnimationEngine> {
    static constexpr EnumEntry<AnimationEngine> entries[] = {
        {AnimationEngine::kenBurns, "kenBurns", "Ken Burns"},
    };
    static constexpr std::optional<AnimationEngine> fallback = AnimationEngine::kenBurns;
};
