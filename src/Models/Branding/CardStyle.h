#pragma once

#include "Platform/EnumTable.h"

// The two looks of the title cards.
enum class CardStyle { elegant, bold };

template <>
struct EnumTraits<CardStyle> {
    static constexpr EnumEntry<CardStyle> entries[] = {
        {CardStyle::elegant, "elegant", "Elegant"},
        {CardStyle::bold, "bold", "Bold"},
    };
};
