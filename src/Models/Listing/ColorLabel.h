#pragma once

#include "Platform/EnumTable.h"

// A mark the user gives a media item; the grid can show the media of one label only.
enum class ColorLabel { red, yellow, green, blue, purple };

template <>
struct EnumTraits<ColorLabel> {
    static constexpr EnumEntry<ColorLabel> entries[] = {
        {ColorLabel::red, "red", "Red"},
        {ColorLabel::yellow, "yellow", "Yellow"},
        {ColorLabel::green, "green", "Green"},
        {ColorLabel::blue, "blue", "Blue"},
        {ColorLabel::purple, "purple", "Purple"},
    };
};
