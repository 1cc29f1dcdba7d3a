#pragma once

#include <QString>

#include <optional>

// A colour written as "#RRGGBB" in a brand's settings, as sRGB components from 0 to 1. The
// cards and lower thirds read every colour through here, so one text always means one colour.
struct HexColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    // Trims white space and line breaks, drops one leading '#', then wants exactly six hex
    // digits; anything else ("#FFF", "0xFFFFFF", a stray letter) is none.
    static std::optional<HexColor> parse(const QString& text);

    // "#RRGGBB" with upper-case digits, each component rounded to the nearest of 0…255 (and
    // held to that range); a component that is not a number gives "#000000".
    QString hexString() const;

    // 0.299 r + 0.587 g + 0.114 b on the encoded components, without linearising: the
    // brightness the card rules compare against their thresholds.
    double relativeLuminance() const;

    bool operator==(const HexColor&) const = default;
};
