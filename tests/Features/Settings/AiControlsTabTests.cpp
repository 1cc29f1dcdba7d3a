#include "Features/Settings/AiControlsTab.h"
#include "Features/Settings/SettingsTabFixture.h"
#include "Platform/Defaults.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

namespace AiControlsTabTestsCases {

using AIControls::Feature;

class AiControlsTabTest : public SettingsTabFixture {};

TEST_F(AiControlsTabTest, aFreshInstallShowsTheWebOffAndEveryFeatureOnAndWritesNothing)
{
    AiControlsTab tab(context());
    EXPECT_FALSE(tab.webSwitch()->isChecked());
    for (const Feature feature : AIControls::allFeatures) {
        ASSERT_NE(tab.featureSwitch(feature), nullptr);
        EXPECT_TRUE(tab.featureSwitch(feature)->isChecked()) << enumStored(feature).toStdString();
        EXPECT_TRUE(tab.featureSwitch(feature)->isEnabled());
    }
    EXPECT_TRUE(root.defaults().keys().isEmpty());
}

TEST_F(AiControlsTabTest, eachSwitchWritesItsOwnKeyAtOnce)
{
    AiControlsTab tab(context());
    tab.featureSwitch(Feature::music)->click();
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("ai.feature.music")), false);
    EXPECT_FALSE(AIControls::isEnabled(Feature::music, root.defaults()));
    EXPECT_TRUE(AIControls::isEnabled(Feature::voice, root.defaults()));
    EXPECT_EQ(root.defaults().keys(), QStringList{QStringLiteral("ai.feature.music")});

    tab.webSwitch()->click();
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("ai.webOutbound")), true);
    EXPECT_TRUE(AIControls::webOutboundEnabled(root.defaults()));

    tab.featureSwitch(Feature::music)->click();
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("ai.feature.music")), true);
}

TEST_F(AiControlsTabTest, aValueOfAnotherTypeShowsOnAndTurningItStoresABool)
{
    root.defaults().setString(AIControls::featureKey(Feature::rooms), QStringLiteral("no"));
    root.defaults().setString(AIControls::webOutboundKey, QStringLiteral("yes"));
    AiControlsTab tab(context());
    EXPECT_TRUE(tab.featureSwitch(Feature::rooms)->isChecked());
    EXPECT_FALSE(tab.webSwitch()->isChecked());
    tab.featureSwitch(Feature::rooms)->click();
    EXPECT_EQ(root.defaults().typeOf(AIControls::featureKey(Feature::rooms)), Defaults::Type::Bool);
    EXPECT_EQ(root.defaults().boolValue(AIControls::featureKey(Feature::rooms)), false);
}

// Below the window, which this tab does not own: the settings file a later launch reads keeps
// the switch, and a tab built on it shows it off.
TEST_F(AiControlsTabTest, aSwitchTurnedOffIsStillOffAfterARestart)
{
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("settings.json"));
    {
        std::shared_ptr<Defaults> first = Defaults::atFile(file);
        SettingsContext ctx = context();
        SettingsContext onFile{ctx.store, ctx.ledger, *first, ctx.tasks, ctx.clock, nullptr, {}, {}, ctx.locale};
        AiControlsTab tab(onFile);
        tab.featureSwitch(Feature::script)->click();
    }
    std::shared_ptr<Defaults> second = Defaults::atFile(file);
    EXPECT_FALSE(AIControls::isEnabled(Feature::script, *second));
    SettingsContext ctx = context();
    SettingsContext reopened{ctx.store, ctx.ledger, *second, ctx.tasks, ctx.clock, nullptr, {}, {}, ctx.locale};
    AiControlsTab tab(reopened);
    EXPECT_FALSE(tab.featureSwitch(Feature::script)->isChecked());
    EXPECT_TRUE(tab.featureSwitch(Feature::captions)->isChecked());
}

TEST_F(AiControlsTabTest, everySwitchIsNamedForTheAccessibilityBus)
{
    AiControlsTab tab(context());
    EXPECT_EQ(tab.webSwitch()->accessibleName(), QStringLiteral("Allow outbound web actions"));
    EXPECT_EQ(tab.featureSwitch(Feature::music)->accessibleName(), QStringLiteral("AI music"));
    EXPECT_EQ(tab.featureSwitch(Feature::preflight)->accessibleDescription(),
              QStringLiteral("Claude checks language / Fair Housing / your rules."));
}

}  // namespace AiControlsTabTestsCases
