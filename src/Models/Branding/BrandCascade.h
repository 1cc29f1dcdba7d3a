#pragma once

#include "Models/Branding/BrandVoice.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/LogoSet.h"
#include "Models/Branding/NationalBrand.h"
#include "Platform/FileRef.h"

#include <optional>

// What a listing uses of its brokerage and the brokerage's national brand: the brokerage's own
// material first, the national brand's where it has none. The caller pairs the two.
namespace BrandCascade {

// Any brokerage logo that fits the slot, its single main logo included, wins over every logo
// of the national brand. The reversed variant serves only the watermark.
std::optional<FileRef> logo(const std::optional<NationalBrand>& national,
                            const std::optional<BrokerageProfile>& brokerage, LogoSlot slot);

// The national voice with the brokerage's own voice laid over it field by field.
BrandVoice voice(const std::optional<NationalBrand>& national, const std::optional<BrokerageProfile>& brokerage);

// The wording a franchise must carry: the national brand's; a brokerage has none of its own to
// set against it, so nothing of the brokerage can drop it.
QString requiredDisclaimer(const std::optional<NationalBrand>& national, const std::optional<BrokerageProfile>& brokerage);

}  // namespace BrandCascade
