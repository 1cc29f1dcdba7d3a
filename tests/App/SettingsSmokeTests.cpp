/*
 * Drives the real program through the accessibility bus to prove that an AI switch survives a
 * restart. The test runs two sessions one after the other, and both reach the switch through
 * musicSwitch, so the second reads what the first one stored.
 */
#include "App/DesktopSmoke.h"

namespace DesktopSmoke {
namespace {

using SettingsSmokeTest = DesktopSmokeTest;

// Opens the settings window with Ctrl+, and its AI Controls tab; answers the "AI music" switch.
std::optional<AtSpiClient::Node> musicSwitch(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    session.activate();
    bus.pressKeys(QStringLiteral("Ctrl+,"));
    const auto settings = session.waitForNamed({}, QStringLiteral("Settings"));
    EXPECT_TRUE(settings) << "Ctrl+, opens the settings window";
    // ASSERT macros cannot be used in a function that returns a value, so each failed step is
    // recorded with EXPECT and then left by hand.
    if (!settings)
        return std::nullopt;
    const auto tab = session.waitFor([&] { return bus.findNamed(*settings, QStringLiteral("page tab"), QStringLiteral("AI Controls")); });
    EXPECT_TRUE(tab) << describe(session, *settings).toStdString();
    if (!tab)
        return std::nullopt;
    session.click(*tab);
    const auto box = session.waitFor([&] { return bus.findNamed(*settings, QStringLiteral("check box"), QStringLiteral("AI music")); });
    EXPECT_TRUE(box) << describe(session, *settings).toStdString();
    return box;
}

}  // namespace

TEST_F(SettingsSmokeTest, anAISwitchTurnedOffInTheSettingsWindowIsStillOffAfterARestart)
{
    {
        // The block ends the first session before the second starts, so the second can know the
        // setting only from what was saved.
        const auto session = start();
        ASSERT_TRUE(session->started());
        const auto music = musicSwitch(*session);
        ASSERT_TRUE(music);
        const AtSpiClient& bus = session->bus();
        ASSERT_TRUE(bus.hasState(*music, AtSpiClient::stateChecked)) << "every AI feature starts on";
        session->click(*music);
        // The click is handled in another process, so the new state is waited for before quitting;
        // quitting earlier could lose the change.
        EXPECT_TRUE(session->waitUntil([&] { return !bus.hasState(*music, AtSpiClient::stateChecked); }));
        EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
    }
    const auto session = start();
    ASSERT_TRUE(session->started());
    EXPECT_FALSE(onboardingSheet(*session, std::chrono::seconds(2))) << "onboarding was finished on the first run";
    const auto music = musicSwitch(*session);
    ASSERT_TRUE(music);
    EXPECT_FALSE(session->bus().hasState(*music, AtSpiClient::stateChecked)) << "the switch was read back as the user left it";
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
