#pragma once

#include "Platform/EnumTable.h"

// How one shot of a film hands over to the next.
enum class TransitionStyle { crossfade, cut, dipToBlack, flash };

template <>
struct EnumTraits<TransitionStyle> {
    static constexpr EnumEntry<TransitionStyle> entries[] = {
        {TransitionStyle::crossfade, "crossfade", "Crossfade"},
        {TransitionStyle::cut, "cut", "Hard cut"},
        {TransitionStyle::dipToBlack, "dipToBlack", "Dip to black"},
        {TransitionStyle::flash, "flash", "Flash"},
    };
};
