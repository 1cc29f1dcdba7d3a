#pragma once

#include "Platform/EnumTable.h"

#include <optional>

// Who a paid call went to. Older spend files name video services that are no longer offered;
// they read as `fal`, the one that replaced them.
enum class SpendProvider { elevenLabs, anthropic, fal };

template <>
struct EnumTraits<SpendProvider> {
    static constexpr EnumEntry<SpendProvider> entries[] = {
        {SpendProvider::elevenLabs, "elevenLabs", "ElevenLabs"},
        {SpendProvider::anthropic, "anthropic", "Claude"},
        {SpendProvider::fal, "fal", "Kling"},
    };
    static constexpr std::optional<SpendProvider> fallback = SpendProvider::fal;
};
