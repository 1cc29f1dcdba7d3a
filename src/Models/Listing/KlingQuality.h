#pragma once

#include "Platform/EnumTable.h"

// The quality tier of an AI clip; only the 4K tier yields 4K pixels, and a clip records the
// stored text of the tier it was made at.
enum class KlingQuality { standard, pro, ultra4K };

template <>
struct EnumTraits<KlingQuality> {
    static constexpr EnumEntry<KlingQuality> entries[] = {
        {KlingQuality::standard, "standard", "Standard"},
        {KlingQuality::pro, "pro", "Pro"},
        {KlingQuality::ultra4K, "4k", "4K"},
    };
};
