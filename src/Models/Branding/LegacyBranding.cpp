/*
 * Gathers branding from the keys of a listing's own JSON object. The outcome is an error, nothing,
 * or a filled LegacyBranding.
 */
#include "Models/Branding/LegacyBranding.h"

#include "Models/Common/RecordHash.h"

std::expected<std::optional<LegacyBranding>, JsonError> LegacyBranding::fromListingKeys(const QJsonValue& listing)
{
    JsonObjectReader r(listing);
    LegacyBranding b;
    r.withDefault(QStringLiteral("agentName"), b.agentName, QString());
    r.withDefault(QStringLiteral("brokerage"), b.brokerage, QString());
    r.withDefault(QStringLiteral("phone"), b.phone, QString());
    r.withDefault(QStringLiteral("agentEmail"), b.email, QString());
    r.optional(QStringLiteral("logoRef"), b.logoRef);
    // The plain path is a fallback, consulted only when logoRef gave no logo.
    if (!b.logoRef)
        if (auto path = r.value<QString>(QStringLiteral("logoPath")))
            b.logoRef = FileRef{*path, std::nullopt, std::nullopt};
    r.optional(QStringLiteral("agentPhotoRef"), b.agentPhotoRef);
    // Kept optional until the end, so that a listing with a stored theme can be told from one that
    // merely gets the default.
    const auto theme = r.value<BrandingTheme>(QStringLiteral("theme"));
    if (!r.ok())
        return std::unexpected(*r.error());
    b.theme = theme.value_or(BrandingTheme{});

    // A stored theme or a single photo is enough to count as branding; empty texts are not.
    const bool anyText = !b.agentName.isEmpty() || !b.brokerage.isEmpty() || !b.phone.isEmpty() || !b.email.isEmpty();
    if (!anyText && !b.logoRef && !b.agentPhotoRef && !theme)
        return std::optional<LegacyBranding>();
    return std::optional<LegacyBranding>(std::move(b));
}

size_t qHash(const LegacyBranding& b, size_t seed)
{
    return RecordHash::combine(seed, b.agentName, b.brokerage, b.phone, b.email, b.logoRef, b.agentPhotoRef, b.theme);
}
