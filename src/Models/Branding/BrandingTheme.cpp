/*
 * Decides whether a theme's background counts as dark, and reads, writes and hashes the theme.
 * Reading fills gaps from a default-constructed theme, so the header's initial values double as
 * the defaults for stored records.
 */
#include "Models/Branding/BrandingTheme.h"

#include "Models/Branding/HexColor.h"
#include "Models/Common/RecordHash.h"

bool BrandingTheme::isDarkBackground() const
{
    // The fixed modes answer without looking at the primary colour; only brand goes on to the
    // luminance test.
    switch (backgroundMode) {
    case CardBackgroundMode::black: return true;
    case CardBackgroundMode::white: return false;
    case CardBackgroundMode::brand: break;
    }
    // The default "#101114" is close to black and so counts as dark, while "#FFFFFF" has luminance
    // 1 and counts as light. Exactly 0.6 is still dark.
    return HexColor::parse(primaryColorHex).value_or(HexColor{}).relativeLuminance() <= 0.6;
}

std::expected<BrandingTheme, JsonError> BrandingTheme::fromJson(const QJsonValue& value)
{
    const BrandingTheme neutral;
    JsonObjectReader r(value);
    BrandingTheme t;
    r.withDefault(QStringLiteral("primaryColorHex"), t.primaryColorHex, neutral.primaryColorHex);
    r.withDefault(QStringLiteral("accentColorHex"), t.accentColorHex, neutral.accentColorHex);
    // No default is supplied here because an absent font has a meaning of its own.
    r.optional(QStringLiteral("fontName"), t.fontName);
    r.withDefault(QStringLiteral("background"), t.background, neutral.background);
    r.withDefault(QStringLiteral("backgroundMode"), t.backgroundMode, neutral.backgroundMode);
    r.withDefault(QStringLiteral("trimColorHex"), t.trimColorHex, neutral.trimColorHex);
    return r.finish(std::move(t));
}

QJsonObject toJson(const BrandingTheme& t)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("primaryColorHex"), t.primaryColorHex);
    Json::put(o, QStringLiteral("accentColorHex"), t.accentColorHex);
    Json::put(o, QStringLiteral("fontName"), t.fontName);
    Json::put(o, QStringLiteral("background"), t.background);
    Json::put(o, QStringLiteral("backgroundMode"), t.backgroundMode);
    Json::put(o, QStringLiteral("trimColorHex"), t.trimColorHex);
    return o;
}

size_t qHash(const BrandingTheme& t, size_t seed)
{
    return RecordHash::combine(seed, t.primaryColorHex, t.accentColorHex, t.fontName, t.background, t.backgroundMode,
                               t.trimColorHex);
}
