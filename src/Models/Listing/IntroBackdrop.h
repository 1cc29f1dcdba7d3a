#pragma once

#include "Platform/EnumTable.h"

// What lies behind a floating intro: a darkening scrim or a blurred frame.
enum class IntroBackdrop { scrim, blur };

template <>
struct EnumTraits<IntroBackdrop> {
    static constexpr EnumEntry<IntroBackdrop> entries[] = {
        {IntroBackdrop::scrim, "scrim", "Scrim"},
        {IntroBackdrop::blur, "blur", "Blur"},
    };
};
