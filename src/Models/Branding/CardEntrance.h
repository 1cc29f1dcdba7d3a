/*
 * Lists the entrance styles and ties each to its texts through an EnumTraits table.
 */
#pragma once

#include "Platform/EnumTable.h"

// How a title card's text comes on screen.
enum class CardEntrance { fade, cascade, trackIn, writeOn };

template <>
struct EnumTraits<CardEntrance> {
    // A new style needs its own row here as well as its enumerator.
    static constexpr EnumEntry<CardEntrance> entries[] = {
        {CardEntrance::fade, "fade", "Fade"},
        {CardEntrance::cascade, "cascade", "Cascade"},
        {CardEntrance::trackIn, "trackIn", "Track in"},
        {CardEntrance::writeOn, "writeOn", "Write on"},
    };
};
