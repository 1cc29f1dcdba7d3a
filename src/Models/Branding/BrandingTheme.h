#pragma once

#include "Platform/Json.h"

#include <QString>

#include <optional>

// The animated background of the branded cards.
enum class CardBackground { gradientDrift, softGlow, sweep, minimal, spotlight, mesh, bokeh, aurora };

template <>
struct EnumTraits<CardBackground> {
    static constexpr EnumEntry<CardBackground> entries[] = {
        {CardBackground::gradientDrift, "gradientDrift", "Gradient drift"},
        {CardBackground::softGlow, "softGlow", "Soft glow"},
        {CardBackground::sweep, "sweep", "Light sweep"},
        {CardBackground::minimal, "minimal", "Minimal + grain"},
        {CardBackground::spotlight, "spotlight", "Spotlight"},
        {CardBackground::mesh, "mesh", "Mesh gradient"},
        {CardBackground::bokeh, "bokeh", "Bokeh lights"},
        {CardBackground::aurora, "aurora", "Aurora"},
    };
};

// Where a card's background colour comes from.
enum class CardBackgroundMode { brand, black, white };

template <>
struct EnumTraits<CardBackgroundMode> {
    static constexpr EnumEntry<CardBackgroundMode> entries[] = {
        {CardBackgroundMode::brand, "brand", "Brand"},
        {CardBackgroundMode::black, "black", "Pure black"},
        {CardBackgroundMode::white, "white", "Pure white"},
    };
};

// The look of a brand's cards. Colour and font texts are kept exactly as entered; the cards
// decide what to do with a text they cannot read. A default-constructed theme is the neutral one.
struct BrandingTheme {
    QString primaryColorHex = QStringLiteral("#101114");
    QString accentColorHex = QStringLiteral("#C9A227");
    std::optional<QString> fontName;  // none: the system font
    CardBackground background = CardBackground::gradientDrift;
    CardBackgroundMode backgroundMode = CardBackgroundMode::brand;
    QString trimColorHex;  // empty: the cards choose

    bool operator==(const BrandingTheme&) const = default;

    // Black is dark and white light; a brand background is dark when its primary colour (black
    // when the text is no colour) has a luminance of at most 0.6.
    bool isDarkBackground() const;

    // Every key may be missing, so {} reads as the neutral theme.
    static std::expected<BrandingTheme, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const BrandingTheme& theme);
size_t qHash(const BrandingTheme& theme, size_t seed = 0);
