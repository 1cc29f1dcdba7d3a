#pragma once

#include "Platform/EnumTable.h"

#include <initializer_list>
#include <optional>
#include <span>

// How far a published asset departs from what a camera saw at the property, from A (faithful:
// exposure, white balance, HDR only) to D (content invented by generation). Levels compare in
// that order; a stored text other than the four capitals names no level.
enum class SealLevel { A, B, C, D };

template <>
struct EnumTraits<SealLevel> {
    static constexpr EnumEntry<SealLevel> entries[] = {
        {SealLevel::A, "A", "A"},
        {SealLevel::B, "B", "B"},
        {SealLevel::C, "C", "C"},
        {SealLevel::D, "D", "D"},
    };
};

// 0 for A up to 3 for D.
constexpr int severity(SealLevel level)
{
    switch (level) {
    case SealLevel::A: return 0;
    case SealLevel::B: return 1;
    case SealLevel::C: return 2;
    case SealLevel::D: return 3;
    }
    return 0;
}

// The most severe of the levels that are present; A when none is (an empty list included), as
// an asset nobody has touched is faithful.
constexpr SealLevel max(std::span<const std::optional<SealLevel>> levels)
{
    SealLevel most = SealLevel::A;
    for (const auto& level : levels)
        if (level && severity(*level) > severity(most))
            most = *level;
    return most;
}

constexpr SealLevel max(std::initializer_list<std::optional<SealLevel>> levels)
{
    return max(std::span<const std::optional<SealLevel>>(levels.begin(), levels.size()));
}
