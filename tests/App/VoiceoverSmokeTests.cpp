#include "App/DesktopSmoke.h"

namespace DesktopSmoke {
namespace {

using VoiceoverSmokeTest = DesktopSmokeTest;

// The showing label under the window whose name starts so, empty when there is none.
QString voiceLabelStarting(const DesktopSession& session, const QString& start)
{
    const AtSpiClient& bus = session.bus();
    const auto label = bus.find(session.window(), [&](const AtSpiClient::Node& node) {
        return bus.role(node) == QStringLiteral("label") && bus.showing(node) && bus.name(node).startsWith(start);
    });
    return label ? bus.name(*label) : QString();
}

}  // namespace

TEST_F(VoiceoverSmokeTest, aTemplateScriptIsWrittenAndVoicingWithoutAKeyringSaysWhatIsMissing)
{
    const QString shoot = shootFolder(QStringLiteral("Voice Shoot"), {"1 front.mp4", "2 hall.mp4"});
    auto session = start();
    ASSERT_TRUE(session->started()) << session->failure().toStdString();
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot));
    ASSERT_EQ(waitForTiles(*session, 2).size(), 2);

    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+3"));
    ASSERT_TRUE(session->waitUntil([&] { return chosenGridTab(*session) == QStringLiteral("Cinema"); }));
    const auto voiceTab = session->waitFor([&] {
        return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
            return bus.showing(node) && bus.name(node) == QStringLiteral("Voice")
                && bus.role(node) != QStringLiteral("combo box");
        });
    });
    ASSERT_TRUE(voiceTab) << describe(*session, session->window()).toStdString();
    session->click(*voiceTab);

    const auto write = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Write the Script"));
    ASSERT_TRUE(write) << describe(*session, session->window()).toStdString();
    // The inspector scrolls, so the button is pressed through its action rather than at a point.
    ASSERT_TRUE(bus.doAction(*write, QStringLiteral("Press"))) << bus.actions(*write).join(u',').toStdString();
    const auto script = session->waitFor([&] { return textField(*session, session->window(), QStringLiteral("The Opening script")); });
    ASSERT_TRUE(script);
    EXPECT_TRUE(session->waitUntil([&] { return !bus.text(*script).trimmed().isEmpty(); }))
        << "the free writer fills the opening";

    const auto generate = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Generate Voiceover"));
    ASSERT_TRUE(generate);
    ASSERT_TRUE(session->waitUntil([&] { return bus.hasState(*generate, AtSpiClient::stateEnabled); }));
    ASSERT_TRUE(bus.doAction(*generate, QStringLiteral("Press")));
    EXPECT_TRUE(session->waitUntil([&] { return !voiceLabelStarting(*session, QStringLiteral("No ElevenLabs API key")).isEmpty(); }))
        << describe(*session, session->window()).toStdString();
    EXPECT_TRUE(voiceLabelStarting(*session, QStringLiteral("No ElevenLabs API key")).endsWith(QStringLiteral("voiceovers.")));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
