#pragma once

#include "Platform/EnumTable.h"

// The two halves of the application, in the order of the sidebar's switch.
enum class AppSection { listings, branding };

template <>
struct EnumTraits<AppSection> {
    static constexpr EnumEntry<AppSection> entries[] = {
        {AppSection::listings, "listings", "Listings"},
        {AppSection::branding, "branding", "Branding"},
    };
};
