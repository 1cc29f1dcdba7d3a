#pragma once

#include "Platform/EnumTable.h"

// How the AI-disclosure seal shows its text: standard opens the text beside the seal and then
// settles back to the seal alone; prominent keeps the text open for the whole film. An unknown
// stored text names no case.
enum class DisclosureProminence { standard, prominent };

template <>
struct EnumTraits<DisclosureProminence> {
    static constexpr EnumEntry<DisclosureProminence> entries[] = {
        {DisclosureProminence::standard, "standard", "Standard"},
        {DisclosureProminence::prominent, "prominent", "Prominent"},
    };
};
