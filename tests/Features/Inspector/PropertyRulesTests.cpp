/*
 * Checks the wording rules for labels, the vibe and the intro footer as plain functions, without a
 * panel.
 */
#include "Features/Inspector/PropertyRules.h"

#include <gtest/gtest.h>

TEST(PropertyRules, labelsVibeAndTheRirivNote)
{
    EXPECT_EQ(PropertyRules::builtInLabels().size(), 8);
    EXPECT_EQ(PropertyRules::builtInLabels().first(), QStringLiteral("Just Listed"));
    EXPECT_EQ(PropertyRules::builtInLabels().last(), QStringLiteral("Luxury Listing"));
    EXPECT_EQ(PropertyRules::labelButtonText(QString()), QStringLiteral("No label"));
    EXPECT_EQ(PropertyRules::labelButtonText(QStringLiteral("Sold Fast")), QStringLiteral("Sold Fast"));

    // Only empty text becomes an absent vibe. Spaces are stored unchanged.
    EXPECT_EQ(PropertyRules::storedVibe(QString()), std::nullopt);
    EXPECT_EQ(PropertyRules::storedVibe(QStringLiteral("   ")), QStringLiteral("   "));

    // The note begins with a space because it follows the footer's usual text in the same
    // paragraph. The other formats checked below must not mention Ririv at all.
    const QString note = QStringLiteral(" The Ririv cut opens cold \u2014 no intro card \u2014 but the label and price "
                                        "still open it as the hook hit.");
    EXPECT_TRUE(PropertyRules::introCardFooter(RenderFormat::ririv9x16).endsWith(note));
    for (RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16, RenderFormat::ping9x16})
        EXPECT_FALSE(PropertyRules::introCardFooter(format).contains(QStringLiteral("Ririv")));
}
