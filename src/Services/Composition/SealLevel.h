#pragma once

#include "Platform/EnumTable.h"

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
