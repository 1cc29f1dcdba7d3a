/*
 * Picks what a listing shows or says from a brokerage and a national brand, either of which may be
 * absent. Logos are searched in a fixed order per slot, going through the whole brokerage list
 * before the national one, while voices are merged rather than chosen.
 */
#include "Models/Branding/BrandCascade.h"

#include <span>

namespace {

// A candidate is a variant of the logo set, or (null) the brokerage's main logo.
using Candidate = std::optional<FileRef> LogoSet::*;

// The order is the preference. A brokerage with a main logo and a square variant gets the main
// logo in the wide slot but the square in the vertical one.
constexpr Candidate kWide[] = {&LogoSet::landscape, nullptr, &LogoSet::square};
constexpr Candidate kVertical[] = {&LogoSet::square, &LogoSet::landscape, nullptr};
constexpr Candidate kWatermark[] = {&LogoSet::square, &LogoSet::reversed, &LogoSet::landscape, nullptr};

std::span<const Candidate> candidates(LogoSlot slot)
{
    switch (slot) {
    case LogoSlot::wide: return kWide;
    case LogoSlot::vertical: return kVertical;
    case LogoSlot::watermark: return kWatermark;
    }
    // An empty list makes the search below find nothing.
    return {};
}

// A national brand has no main logo, so its candidates are the same list without it.
std::optional<FileRef> firstPresent(const std::optional<LogoSet>& logos, const std::optional<FileRef>& mainLogo,
                                    LogoSlot slot)
{
    for (Candidate c : candidates(slot)) {
        if (!c) {
            if (mainLogo)
                return mainLogo;
        } else if (logos && (*logos).*c) {
            return (*logos).*c;
        }
    }
    return std::nullopt;
}

}  // namespace

namespace BrandCascade {

std::optional<FileRef> logo(const std::optional<NationalBrand>& national,
                            const std::optional<BrokerageProfile>& brokerage, LogoSlot slot)
{
    if (brokerage)
        if (auto found = firstPresent(brokerage->logos, brokerage->logoRef, slot))
            return found;
    // Reached also when the brokerage exists but has nothing for the slot: with only a reversed
    // variant, a wide slot falls through to here.
    if (national)
        return firstPresent(national->logos, std::nullopt, slot);
    return std::nullopt;
}

BrandVoice voice(const std::optional<NationalBrand>& national, const std::optional<BrokerageProfile>& brokerage)
{
    // Without a national brand the base is a blank voice, so the brokerage's voice is laid over
    // nothing.
    const BrandVoice base = national ? national->voice : BrandVoice{};
    if (brokerage && brokerage->voice)
        return base.merging(*brokerage->voice);
    return base;
}

QString requiredDisclaimer(const std::optional<NationalBrand>& national, const std::optional<BrokerageProfile>&)
{
    return national ? national->requiredDisclaimer : QString();
}

}  // namespace BrandCascade
