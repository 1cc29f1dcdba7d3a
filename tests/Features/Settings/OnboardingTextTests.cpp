/*
 * Checks the wording shown once a key is saved and the cleaning of a pasted key, both as plain
 * functions without widgets.
 */
#include "Features/Settings/OnboardingText.h"
#include "Features/Settings/ProviderKeyText.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

// The halves fix the rounding: rounding to even would turn 12.5 into 12, 6.5 into 6 and -2.5 into
// -2. A balance that is absent, not a number or as huge as 1e300 is left out, and the message
// still confirms the save.
TEST(OnboardingTextTest, statesTheBalanceInWholeDollarsRoundedHalfAwayFromZero)
{
    struct Case {
        std::optional<double> balance;
        const char* text;
    };
    const Case cases[] = {
        {12.5, "Key valid — $13 balance. Saved to your keyring."},
        {0.4, "Key valid — $0 balance. Saved to your keyring."},
        {-2.5, "Key valid — $-3 balance. Saved to your keyring."},
        {6.5, "Key valid — $7 balance. Saved to your keyring."},
        {123456.0, "Key valid — $123456 balance. Saved to your keyring."},
        {std::nullopt, "Key valid. Saved to your keyring."},
        {std::numeric_limits<double>::quiet_NaN(), "Key valid. Saved to your keyring."},
        {1e300, "Key valid. Saved to your keyring."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnboardingText::keySaved(c.balance), QString::fromUtf8(c.text)) << c.text;
}

TEST(ProviderKeyTextTest, trimsAroundTheKeyAndRefusesAControlCharacterInsideIt)
{
    EXPECT_EQ(ProviderKeyText::cleaned(QStringLiteral("  key_123 \n")), QStringLiteral("key_123"));
    EXPECT_EQ(ProviderKeyText::cleaned(QStringLiteral("\tkey\r\n")), QStringLiteral("key"));
    // Blanks alone are no error: the result is an empty key, which the caller has to handle.
    EXPECT_EQ(ProviderKeyText::cleaned(QStringLiteral("   ")), QString());
    // The same characters are trimmed at the ends but refused inside, where dropping them would
    // silently change the key.
    for (const QString& inner : {QStringLiteral("key\n123"), QStringLiteral("key\r123"), QStringLiteral("key\t1"),
                                 QStringLiteral("key\u2028x"), QString::fromUtf8("key\x01x")}) {
        const auto cleaned = ProviderKeyText::cleaned(inner);
        ASSERT_FALSE(cleaned.has_value()) << inner.toStdString();
        EXPECT_TRUE(cleaned.error().contains(QStringLiteral("control character")));
    }
}

}  // namespace
