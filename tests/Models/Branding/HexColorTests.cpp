/*
 * Checks colour parsing, printing and luminance, and then the dark-background decision of the
 * theme, which rests on them. Text becomes three components from 0 to 1, which are weighted into
 * one luminance and compared with a threshold when the theme is in brand mode. Text that does not
 * parse yields no colour, and the theme then counts as dark.
 */
#include "Models/Branding/BrandingTheme.h"
#include "Models/Branding/HexColor.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(HexColorTest, parsesSixHexDigitsAfterTrimmingAndOneHashAndNothingElse)
{
    // Written as byte / 255.0 because the rows compare colours for equality: 0xCB is 203, so red
    // is 203 / 255.
    const HexColor gold{0xCB / 255.0, 0xA1 / 255.0, 0x5B / 255.0};
    // Outer whitespace and at most one hash are removed, and exactly six hex digits must remain.
    // "0xA15B" and "+CBA15" are six characters long, so length alone is not enough: a prefix or
    // sign that a number parser might accept must be refused.
    const struct {
        const char* text;
        std::optional<HexColor> color;
    } cases[] = {
        {"#CBA15B", gold},
        {"CBA15B", gold},
        {"#cba15b", gold},
        {"  #CBA15B\n", gold},
        {"\t\r\nCBA15B  ", gold},
        {"#000000", HexColor{0, 0, 0}},
        {"#FFFFFF", HexColor{1, 1, 1}},
        {"#FFF", std::nullopt},
        {"#CBA15B0", std::nullopt},
        {"#CBA15B00", std::nullopt},
        {"##CBA15B", std::nullopt},
        {"#CBA1 5B", std::nullopt},
        {"#CBA15G", std::nullopt},
        {"0xCBA15B", std::nullopt},
        {"0xA15B", std::nullopt},
        {"+CBA15", std::nullopt},
        {"-CBA15", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"#ＣBA15B", std::nullopt},  // a full-width letter is no hex digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexColor::parse(QString::fromUtf8(c.text)), c.color) << c.text;
}

TEST(HexColorTest, printsUpperCaseAndRoundsEachComponentToTheNearestByte)
{
    EXPECT_EQ(HexColor::parse(QStringLiteral("#CBA15B"))->hexString(), QStringLiteral("#CBA15B"));
    EXPECT_EQ(HexColor::parse(QStringLiteral("0a0b0c"))->hexString(), QStringLiteral("#0A0B0C"));
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex; 0.2 and 0.7 of a byte step give 00
    // and 01.
    EXPECT_EQ((HexColor{0.5, 0.2 / 255, 0.7 / 255}).hexString(), QStringLiteral("#800001"));
    // Components out of range are clamped: 1.5 prints as FF and -0.2 as 00.
    EXPECT_EQ((HexColor{1.5, -0.2, 1}).hexString(), QStringLiteral("#FF00FF"));
    // One NaN turns the whole colour black, although the other two components are 1.
    EXPECT_EQ((HexColor{NAN, 1, 1}).hexString(), QStringLiteral("#000000"));
}

TEST(HexColorTest, luminanceWeighsTheEncodedComponents)
{
    EXPECT_DOUBLE_EQ((HexColor{1, 0, 0}).relativeLuminance(), 0.299);
    EXPECT_DOUBLE_EQ((HexColor{0, 1, 0}).relativeLuminance(), 0.587);
    EXPECT_DOUBLE_EQ((HexColor{0, 0, 1}).relativeLuminance(), 0.114);
    EXPECT_DOUBLE_EQ((HexColor{1, 1, 1}).relativeLuminance(), 1);
    // No linearisation: mid grey stays at one half.
    EXPECT_DOUBLE_EQ(HexColor::parse(QStringLiteral("#808080"))->relativeLuminance(), 128 / 255.0);
    // (0.299 * 203 + 0.587 * 161 + 0.114 * 91) / 255 is about 0.6493.
    EXPECT_NEAR(HexColor::parse(QStringLiteral("#CBA15B"))->relativeLuminance(), 0.6493, 1e-4);
}

TEST(BrandingThemeDarknessTest, blackAndWhiteModesDecideAloneAndABrandPrimaryIsDarkUpToLuminanceSixTenths)
{
    // #999999 has a luminance of exactly 0.6 in double arithmetic; #9A9A9A is just above.
    ASSERT_EQ(HexColor::parse(QStringLiteral("#999999"))->relativeLuminance(), 0.6);
    // Black and white modes ignore the primary, so they are paired with the colour that would give
    // the opposite answer. In brand mode 0.6 itself is still dark, while #9A9A9A, at 154 / 255 or
    // about 0.604, is light.
    const struct {
        CardBackgroundMode mode;
        const char* primary;
        bool dark;
    } cases[] = {
        {CardBackgroundMode::black, "#FFFFFF", true},
        {CardBackgroundMode::white, "#000000", false},
        {CardBackgroundMode::brand, "#FFFFFF", false},
        {CardBackgroundMode::brand, "#101114", true},
        {CardBackgroundMode::brand, "#999999", true},
        {CardBackgroundMode::brand, "#9A9A9A", false},
        {CardBackgroundMode::brand, "#CBA15B", false},
        {CardBackgroundMode::brand, "not a colour", true},
        {CardBackgroundMode::brand, "", true},
    };
    for (const auto& c : cases) {
        BrandingTheme theme;
        theme.backgroundMode = c.mode;
        theme.primaryColorHex = QString::fromUtf8(c.primary);
        EXPECT_EQ(theme.isDarkBackground(), c.dark) << enumStored(c.mode).toStdString() << " " << c.primary;
    }
}
