#pragma once

#include "Platform/EnumTable.h"

// A part of a still that may move in its AI clip while the rest of the room stays rigid.
enum class LivingElement { water, fireplace };

template <>
struct EnumTraits<LivingElement> {
    static constexpr EnumEntry<LivingElement> entries[] = {
        {LivingElement::water, "water", "Water"},
        {LivingElement::fireplace, "fireplace", "Fireplace"},
    };
};
