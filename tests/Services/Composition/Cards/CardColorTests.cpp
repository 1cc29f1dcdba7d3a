/*
 * Checks colour parsing and printing and the luminance, brightness and alpha helpers against exact
 * values or narrow tolerances.
 */
#include "Services/Composition/Cards/CardColor.h"

#include <gtest/gtest.h>

namespace {

TEST(CardColorTest, readsSixHexDigitsOnly)
{
    const auto gold = CardColor::fromHex(QStringLiteral("#CBA15B"));
    ASSERT_TRUE(gold);
    EXPECT_EQ(*gold, QColor(0xCB, 0xA1, 0x5B));
    for (const char* same : {"  #CBA15B\n", "CBA15B", "#cba15b"})
        EXPECT_EQ(CardColor::fromHex(QString::fromUtf8(same)), gold) << same;
    // At most one leading # is dropped, and 0xCBA1 is six characters long, so it fails on the x
    // and not on its length.
    for (const char* bad : {"#FFF", "#CBA15B00", "#CBA1G5", "", "##CBA15B", "0xCBA1"})
        EXPECT_FALSE(CardColor::fromHex(QString::fromUtf8(bad))) << bad;
}

TEST(CardColorTest, printsUpperCaseHex)
{
    EXPECT_EQ(CardColor::hexString(*CardColor::fromHex(QStringLiteral("#CBA15B"))), QStringLiteral("#CBA15B"));
    EXPECT_EQ(CardColor::hexString(*CardColor::fromHex(QStringLiteral("#0a0b0c"))), QStringLiteral("#0A0B0C"));
    // Components are rounded, not cut off: 0.999 × 255 = 254.7 prints as FF.
    EXPECT_EQ(CardColor::hexString(QColor::fromRgbF(0.5f, 0.999f, 0.001f)), QStringLiteral("#80FF00"));
    EXPECT_EQ(CardColor::hexString(QColor()), QStringLiteral("#000000"));
}

TEST(CardColorTest, luminanceWeighsEncodedComponents)
{
    EXPECT_NEAR(CardColor::relativeLuminance(QColor(0xCB, 0xA1, 0x5B)), 0.6494, 1e-4);
    EXPECT_DOUBLE_EQ(CardColor::relativeLuminance(Qt::white), 1.0);
    // Hue 0.5 is cyan, which has no red, so only the green and blue weights remain; white at 1.0
    // leaves 0.299 for red.
    EXPECT_NEAR(CardColor::relativeLuminance(QColor::fromHsvF(0.5f, 1.0f, 1.0f)), 0.587 + 0.114, 1e-4);
    EXPECT_EQ(CardColor::relativeLuminance(QColor()), 0);
}

TEST(CardColorTest, scaledBrightnessKeepsHueAndSaturation)
{
    const QColor base = QColor::fromHsvF(0.6f, 0.5f, 0.6f, 0.4f);
    const QColor darker = CardColor::scaledBrightness(base, 0.5);
    EXPECT_NEAR(darker.hsvHueF(), 0.6, 1e-3);
    EXPECT_NEAR(darker.hsvSaturationF(), 0.5, 1e-3);
    EXPECT_NEAR(darker.valueF(), 0.3, 1e-3);
    // The base has alpha 0.4, yet the result is opaque, so a caller that needs transparency has to
    // apply withAlpha afterwards.
    EXPECT_EQ(darker.alphaF(), 1.0f);
    EXPECT_NEAR(CardColor::scaledBrightness(base, 3).valueF(), 1.0, 1e-6) << "held at full brightness";
    EXPECT_EQ(CardColor::scaledBrightness(Qt::black, 2), QColor(Qt::black));
}

TEST(CardColorTest, withAlphaReplacesOnlyAlpha)
{
    // The old alpha is replaced, not multiplied: 200 / 255 × 0.5 would give 0.39.
    const QColor half = CardColor::withAlpha(QColor(10, 20, 30, 200), 0.5);
    EXPECT_EQ(half.rgb() & 0xFFFFFF, QColor(10, 20, 30).rgb() & 0xFFFFFF);
    EXPECT_NEAR(half.alphaF(), 0.5, 1e-3);
}

}  // namespace
