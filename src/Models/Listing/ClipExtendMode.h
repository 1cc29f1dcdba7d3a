#pragma once

#include "Platform/EnumTable.h"

// What a video clip does when its slot in the film is longer than the clip.
enum class ClipExtendMode { none, loop, pingPong };

template <>
struct EnumTraits<ClipExtendMode> {
    static constexpr EnumEntry<ClipExtendMode> entries[] = {
        {ClipExtendMode::none, "none", "Off"},
        {ClipExtendMode::loop, "loop", "Loop"},
        {ClipExtendMode::pingPong, "pingPong", "Ping-pong"},
    };
};
