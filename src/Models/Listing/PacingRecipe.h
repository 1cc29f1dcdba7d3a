/*
 * Declares the two pacing choices and ties each to a stable key and a display name.
 */
#pragma once

#include "Platform/EnumTable.h"

// Ordinary cutting, or the beat-cut montage.
enum class PacingRecipe { standard, ririv };

template <>
struct EnumTraits<PacingRecipe> {
    static constexpr EnumEntry<PacingRecipe> entries[] = {
        {PacingRecipe::standard, "standard", "Standard"},
        {PacingRecipe::ririv, "ririv", "Ririv"},
    };
};
