/*
 * Covers the switches that allow AI features and web traffic, and the text that explains AI use to
 * the user. The switch tests write values into an in-memory Defaults and ask again after each
 * change; the text test compares the plain and the list form of the same sections.
 */
#include "Platform/Defaults.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/LanguageModel/AIExplainer.h"

#include <gtest/gtest.h>

using AIControls::Feature;

TEST(AIControls, FeaturesAreOnAndWebActionsOffUntilTheUserSaysOtherwise)
{
    const auto defaults = Defaults::inMemory();
    for (Feature feature : AIControls::allFeatures)
        EXPECT_TRUE(AIControls::isEnabled(feature, *defaults)) << enumStored(feature).toStdString();
    EXPECT_FALSE(AIControls::webOutboundEnabled(*defaults));

    defaults->setBool(QStringLiteral("ai.feature.photoOrder"), false);
    // Only a real boolean counts. The text "false" does not turn music off, and the text "true"
    // below does not open the web, so a value of the wrong type leaves each switch at its default.
    defaults->setString(QStringLiteral("ai.feature.music"), QStringLiteral("false"));
    defaults->setString(QStringLiteral("ai.webOutbound"), QStringLiteral("true"));
    for (Feature feature : AIControls::allFeatures)
        EXPECT_EQ(AIControls::isEnabled(feature, *defaults), feature != Feature::photoOrder);
    EXPECT_FALSE(AIControls::webOutboundEnabled(*defaults));

    defaults->setBool(QStringLiteral("ai.webOutbound"), true);
    EXPECT_TRUE(AIControls::webOutboundEnabled(*defaults));
    EXPECT_EQ(enumFromStored<Feature>(u"cameraMoves"), Feature::cameraMoves);
    // Stored names must match in full; the beginning of a name is not enough.
    EXPECT_EQ(enumFromStored<Feature>(u"camera"), std::nullopt);
}

TEST(AIControls, EveryQuestionReadsTheSettingsAfresh)
{
    const auto defaults = Defaults::inMemory();
    // Calls without a defaults argument read the standard store, so replacing it lets them be
    // tested without touching real settings. The test keeps its own pointer to change values
    // behind their back.
    Defaults::setStandard(defaults);
    EXPECT_TRUE(AIControls::isEnabled(Feature::script));
    defaults->setBool(AIControls::featureKey(Feature::script), false);
    EXPECT_FALSE(AIControls::isEnabled(Feature::script));
    // Removing the key is not the same as storing false: the feature returns to its default, which
    // is on.
    defaults->remove(AIControls::featureKey(Feature::script));
    EXPECT_TRUE(AIControls::isEnabled(Feature::script));
    defaults->setBool(AIControls::webOutboundKey, true);
    EXPECT_TRUE(AIControls::webOutboundEnabled());
    // The standard store is shared by the whole process. A fresh one keeps the web permission set
    // above from leaking into tests that run later.
    Defaults::setStandard(Defaults::inMemory());
}

TEST(AIExplainer, TheTwoTextForms)
{
    const QString intro = QStringLiteral("Quintara uses AI only where it earns its keep — and tells you exactly how. You "
                                         "stay in control of what's connected and what gets spent.");
    const QString text = AIExplainer::plainText();
    EXPECT_TRUE(text.startsWith(intro + "\n\nYou bring your own keys\n• You connect your own Claude, fal (Kling), and "
                                        "ElevenLabs keys and pay those providers directly"));
    EXPECT_TRUE(text.endsWith("Web-fetch features are opt-in.\n"));
    EXPECT_EQ(text.count("\n• "), 13);
    // One blank line stands before each of the six sections and nowhere else, so 6 breaks split
    // the text into the intro and six blocks. The list form below has the same 1 + 6 = 7 entries.
    EXPECT_EQ(text.count("\n\n"), 6);
    EXPECT_TRUE(text.contains("\n\nTransparent and disclosed\n• AI-assisted videos"));
    EXPECT_TRUE(text.contains("• Kling (via fal) — generates AI Cinematic motion"));

    const QStringList body = AIExplainer::knowledgeBody();
    ASSERT_EQ(body.size(), 7);
    EXPECT_EQ(body[0], intro);
    EXPECT_TRUE(body[1].startsWith("You bring your own keys\n• You connect"));
    EXPECT_TRUE(body[6].startsWith("Transparent and disclosed\n• "));

    const auto& sections = AIExplainer::sections();
    ASSERT_EQ(sections.size(), 6);
    QStringList icons;
    for (const auto& section : sections)
        icons.append(section.icon);
    EXPECT_EQ(icons, (QStringList{"key", "cpu", "desktopcomputer", "arrow.triangle.2.circlepath", "checkmark.shield",
                                  "eye"}));
    // Ids must be the same on each call and differ between sections; an id made afresh per call
    // would fail here.
    EXPECT_EQ(sections[0].id, AIExplainer::sections()[0].id);
    EXPECT_NE(sections[0].id, sections[1].id);
}
