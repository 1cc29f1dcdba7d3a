#pragma once

#include "Platform/EnumTable.h"

// The intro as a card between clips, or floating over the footage.
enum class IntroPresentation { card, overTitle };

template <>
struct EnumTraits<IntroPresentation> {
    static constexpr EnumEntry<IntroPresentation> entries[] = {
        {IntroPresentation::card, "card", "Card"},
        {IntroPresentation::overTitle, "overTitle", "Over title"},
    };
};
