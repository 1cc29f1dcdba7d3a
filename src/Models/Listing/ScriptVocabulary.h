#pragma once

#include "Platform/EnumTable.h"

// The tone and language of generated scripts. Settings store them as their raw text, so an
// unknown text is kept there and only mapped here when someone needs the case.
enum class ScriptTone { warm, luxury, energetic, factual };
enum class ScriptLanguage { english, spanish };

template <>
struct EnumTraits<ScriptTone> {
    static constexpr EnumEntry<ScriptTone> entries[] = {
        {ScriptTone::warm, "warm", "Warm"},
        {ScriptTone::luxury, "luxury", "Luxury"},
        {ScriptTone::energetic, "energetic", "Energetic"},
        {ScriptTone::factual, "factual", "Factual"},
    };
};

template <>
struct EnumTraits<ScriptLanguage> {
    static constexpr EnumEntry<ScriptLanguage> entries[] = {
        {ScriptLanguage::english, "english", "English"},
        {ScriptLanguage::spanish, "spanish", "Spanish"},
    };
};
