#pragma once

#include "Platform/EnumTable.h"

#include <QString>

#include <algorithm>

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

// The layout for covers whose settings name none: a price banner when the listing has a price,
// that is when anything but spaces and tabs is left of it (a line break counts). The one rule of
// everything that draws or names the automatic layout.
inline CoverPattern autoCoverPattern(const QString& price)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    return std::ranges::all_of(price, blank) ? CoverPattern::detailPunch : CoverPattern::priceBanner;
}
