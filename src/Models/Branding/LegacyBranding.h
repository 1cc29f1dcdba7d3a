#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Platform/FileRef.h"

#include <QString>

#include <optional>

// The branding that older listing records carried on the listing itself. Kept in memory only,
// until it is split into an agent and a brokerage link; never written back.
struct LegacyBranding {
    QString agentName;
    QString brokerage;
    QString phone;
    QString email;
    std::optional<FileRef> logoRef;
    std::optional<FileRef> agentPhotoRef;
    BrandingTheme theme;

    bool operator==(const LegacyBranding&) const = default;

    // Gathers the flat keys of an older listing object: "agentName", "brokerage", "phone",
    // "agentEmail", "logoRef" (else "logoPath"), "agentPhotoRef" and "theme". None when the
    // listing carries no branding at all. A present key of the wrong type fails, as it fails
    // the listing. Whether a listing that already links profiles keeps it is the listing's call.
    static std::expected<std::optional<LegacyBranding>, JsonError> fromListingKeys(const QJsonValue& listing);
};

size_t qHash(const LegacyBranding& branding, size_t seed = 0);
