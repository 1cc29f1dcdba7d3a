#pragma once

#include "Models/Listing/CoverPattern.h"

#include <QList>
#include <QString>

#include <optional>

// Standard covers, or the luxury tier whose classic layout sets a quieter headline and a smaller
// agent disc. Never stored: read from the price each time a cover is drawn.
enum class ThumbnailTier { standard, luxury };

// The small decisions about a listing's covers that depend only on its texts. Pure; any thread.
namespace CoverRules {

// The layouts a user may choose, in the order offered. The clean layout is the unbranded copy's.
const QList<CoverPattern>& pickable();

// The stored pattern when it names one exactly (case-sensitive), else the automatic layout of
// the price: a price banner when the price holds anything but spaces and tabs.
CoverPattern resolve(const std::optional<QString>& stored, const QString& price);

// Luxury from 1,250,000 up. Every numeric character is kept and the rest dropped; the kept text
// must then read as a 64-bit integer of ASCII digits, so "$899,000.00" reads 89,900,000 and a
// price with a fraction sign or another script's digits is standard.
ThumbnailTier tier(const QString& price);

// The first of the fair-housing phrases contained in the lower-cased headline (plain substring
// search, no word boundaries), spelled as listed; none when the headline holds none of them.
std::optional<QString> fairHousingFlag(const QString& headline);

}  // namespace CoverRules
