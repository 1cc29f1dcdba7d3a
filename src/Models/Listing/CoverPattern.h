#pragma once

#include "Platform/EnumTable.h"

#include <QString>

// The cover layouts. Cover settings keep the raw text, and the cover renderer decides what an
// unknown text means.
enum class CoverPattern { classic, priceBanner, detailPunch, minimal, clean };

template <>
struct EnumTraits<CoverPattern> {
    static constexpr EnumEntry<CoverPattern> entries[] = {
        {CoverPattern::classic, "classic", "Classic"},
        {CoverPattern::priceBanner, "priceBanner", "Price Banner"},
        {CoverPattern::detailPunch, "detailPunch", "Detail Punch"},
        {CoverPattern::minimal, "minimal", "Minimal"},
        {CoverPattern::clean, "clean", "Clean"},
    };
};

// The layout for covers whose settings name none: a price banner when the listing has a price.
inline CoverPattern autoCoverPattern(const QString& price)
{
    return price.trimmed().isEmpty() ? CoverPattern::detailPunch : CoverPattern::priceBanner;
}
