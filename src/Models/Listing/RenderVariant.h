#pragma once

#include "Platform/EnumTable.h"

// Whether a film carries the intro and outro cards and the agent's and brokerage's branding.
enum class RenderVariant { branded, unbranded };

template <>
struct EnumTraits<RenderVariant> {
    static constexpr EnumEntry<RenderVariant> entries[] = {
        {RenderVariant::branded, "branded", "Branded"},
        {RenderVariant::unbranded, "unbranded", "Unbranded"},
    };
};
