/*
 * Drives the real desktop application through its accessibility tree to make a voice-over, with
 * and without a stored speech key. Each test builds a listing from two clips, lets the application
 * write a script and then presses Generate Voiceover. The first test sends the request to a fake
 * speech service, then reads the saved store and starts the application again to see that the
 * track and its timings survived. The interface changes asynchronously, so a step waits for its
 * control or text before the next one acts on it.
 */
#include "App/DesktopSmoke.h"

#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"
#include "Store/ProjectStore.h"
#include "Support/SpokenCaptions.h"

#include "support/FakeSpeechService.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace DesktopSmoke {
namespace {

using VoiceoverSmokeTest = DesktopSmokeTest;

const QString kSmokeVoiceKey = QStringLiteral("sk_smoke_dummy_key");

// The showing label under the window whose name starts so, empty when there is none.
QString voiceLabelStarting(const DesktopSession& session, const QString& start)
{
    const AtSpiClient& bus = session.bus();
    // Name, role and visibility must all match, so hidden labels left in the tree are passed over.
    // Callers pass a non-empty start, which lets an empty result mean that nothing matched.
    const auto label = bus.find(session.window(), [&](const AtSpiClient::Node& node) {
        return bus.role(node) == QStringLiteral("label") && bus.showing(node) && bus.name(node).startsWith(start);
    });
    return label ? bus.name(*label) : QString();
}

// Switches the grid to the Cinema lane and opens the Voice inspector; answers whether it showed.
bool openVoiceInspector(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    // Key presses go to the focused window, so the main window is brought forward before the
    // shortcut is sent.
    session.activate();
    bus.pressKeys(QStringLiteral("Ctrl+3"));
    // The Voice tab is looked up after the lane has changed, so a tab belonging to the previous
    // lane is not clicked.
    if (!session.waitUntil([&] { return chosenGridTab(session) == QStringLiteral("Cinema"); }))
        return false;
    const auto voiceTab = session.waitFor([&] {
        return bus.find(session.window(), [&](const AtSpiClient::Node& node) {
            // Once the lane has a voice-over, the tab's name says so: "Voice, configured".
            const QString name = bus.name(node);
            // The comma keeps the match narrow: "Voice, configured" passes, "Voiceover" does not.
            // Combo boxes are ruled out because one may carry the same name.
            return bus.showing(node) && (name == QStringLiteral("Voice") || name.startsWith(QStringLiteral("Voice, ")))
                && bus.role(node) != QStringLiteral("combo box");
        });
    });
    if (!voiceTab)
        return false;
    session.click(*voiceTab);
    // A click alone proves nothing; the inspector counts as open once its Generate Voiceover
    // button is found.
    return session.waitForNamed(QStringLiteral("push button"), QStringLiteral("Generate Voiceover")).has_value();
}

// Types the key into the settings window's API Keys tab and saves it to the session's keyring,
// as a user does; answers whether the tab said it was saved.
bool saveSpeechKey(const DesktopSession& session, const QString& key)
{
    const AtSpiClient& bus = session.bus();
    session.activate();
    bus.pressKeys(QStringLiteral("Ctrl+,"));
    const auto settings = session.waitForNamed({}, QStringLiteral("Settings"));
    if (!settings)
        return false;
    const auto tab = session.waitFor([&] { return bus.findNamed(*settings, QStringLiteral("page tab"), QStringLiteral("API Keys")); });
    if (!tab)
        return false;
    session.click(*tab);
    const auto field = session.waitFor([&] { return textField(session, *settings, QStringLiteral("ElevenLabs API key")); });
    if (!field)
        return false;
    // The click gives the field the keyboard focus, without which the typed key would go
    // elsewhere.
    session.click(*field);
    bus.typeText(key);
    const auto save = session.waitFor(
        [&] { return bus.findNamed(*settings, QStringLiteral("push button"), QStringLiteral("Save ElevenLabs API key")); });
    // The button is waited for until it is enabled, because clicking it any sooner would have no
    // effect.
    if (!save || !session.waitUntil([&] { return bus.hasState(*save, AtSpiClient::stateEnabled); }))
        return false;
    session.click(*save);
    // Saving is confirmed by the label in the settings window, so a true result means the
    // application itself reported the key as stored.
    return session.waitUntil([&] {
        return bus.find(*settings, [&](const AtSpiClient::Node& node) {
                   return bus.showing(node) && bus.name(node) == QStringLiteral("Saved to keyring.");
               }).has_value();
    });
}

// The listing of this name as the store in the home holds it, read as the next launch reads it.
std::optional<Project> storedListing(const QString& home, const QString& name)
{
    ProjectStore::Setup setup;
    setup.folder = QDir(home).filePath(QStringLiteral("XDG_DATA_HOME/Quintara"));
    // Reading must not alter the files that the second launch will load.
    setup.readOnly = true;
    const ProjectStore store(setup);
    // Returns the first listing whose name begins with the given text, so a longer stored name
    // still matches.
    for (const Project& listing : store.projects())
        if (listing.name.startsWith(name))
            return listing;
    return std::nullopt;
}

}  // namespace

TEST_F(VoiceoverSmokeTest, aTemplateScriptIsVoicedByTheSpeechServiceAndItsTrackAndTimingsOutliveARestart)
{
    // Without the keyring daemon the test is skipped, but when CI is "true" it fails instead, so
    // an incomplete build machine does not pass unnoticed. FAIL() returns from the test, so the
    // skip is not reached in that case.
    if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()) {
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            FAIL() << "gnome-keyring-daemon is missing (scripts/install-deps installs it)";
        GTEST_SKIP() << "not installed: gnome-keyring-daemon";
    }
    // Declared outside the session's block so that one server covers both launches and its request
    // count spans the restart.
    FakeSpeechService speech;
    // Written before start(), so the application finds the fake service's address in its settings
    // when it launches.
    Defaults::atFile(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Quintara/defaults.json")))
        ->setString(ElevenLabsClient::apiBaseKey, speech.base().toString());
    // Set before start() so that the first launch already has a keyring to save the key in.
    privateKeyring = true;
    const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {"1 front.mp4", "2 hall.mp4"});
    const QByteArray spoken = FakeSpeechService::speechPath(VoiceoverConfig::kDefaultVoiceID);
    {
        // The block ends the first session before the store is read and the second one starts, so
        // the two launches do not overlap.
        auto session = start();
        ASSERT_TRUE(session->started()) << session->failure().toStdString();
        const AtSpiClient& bus = session->bus();
        ASSERT_TRUE(makeListingFrom(*session, shoot));
        ASSERT_EQ(waitForTiles(*session, 2).size(), 2);
        ASSERT_TRUE(saveSpeechKey(*session, kSmokeVoiceKey)) << describe(*session, session->window()).toStdString();
        ASSERT_TRUE(openVoiceInspector(*session)) << describe(*session, session->window()).toStdString();

        const auto write = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Write the Script"));
        ASSERT_TRUE(write);
        ASSERT_TRUE(bus.doAction(*write, QStringLiteral("Press")));
        const auto script = session->waitFor([&] { return textField(*session, session->window(), QStringLiteral("The Opening script")); });
        ASSERT_TRUE(script);
        // The field can appear before its text does, so the wait is for something other than white
        // space in it.
        ASSERT_TRUE(session->waitUntil([&] { return !bus.text(*script).trimmed().isEmpty(); }));

        const auto generate = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Generate Voiceover"));
        ASSERT_TRUE(generate);
        // The press is held back until the button is enabled, as a disabled one would start
        // nothing.
        ASSERT_TRUE(session->waitUntil([&] { return bus.hasState(*generate, AtSpiClient::stateEnabled); }));
        ASSERT_TRUE(bus.doAction(*generate, QStringLiteral("Press")));
        EXPECT_TRUE(session->waitUntil([&] { return !voiceLabelStarting(*session, QStringLiteral("1 part ready.")).isEmpty(); }))
            << describe(*session, session->window()).toStdString();
        EXPECT_TRUE(session->waitForNamed(QStringLiteral("label"), QStringLiteral("The Opening track")));
        // An assertion rather than an expectation: it guarantees at least one request, which
        // last() on the next line needs.
        ASSERT_EQ(speech.server().count(spoken), 1);
        EXPECT_EQ(speech.server().requests().last().header("xi-api-key"), kSmokeVoiceKey.toUtf8())
            << "the key typed in the settings went from the keyring to the configured host";
        // A zero exit code shows that the application shut down normally before its files are
        // inspected.
        EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
    }

    const std::optional<Project> saved = storedListing(home.path(), QStringLiteral("Harbor Shoot"));
    ASSERT_TRUE(saved);
    // The work was done in the Cinema lane, whose voice-over is kept in the horizontal field.
    const std::optional<QString> track = saved->horizontalVoiceover.trackPath;
    ASSERT_TRUE(track);
    EXPECT_TRUE(QFile::exists(*track));
    const auto words = SpokenCaptions::load(*track);
    // Missing timings and an empty list of timings are separate failures: this line catches the
    // first, the next one the second.
    ASSERT_TRUE(words);
    EXPECT_FALSE(words->isEmpty()) << "the take's word timings lie beside it";

    auto again = start();
    ASSERT_TRUE(again->started()) << again->failure().toStdString();
    // The new launch is not assumed to reopen the listing, so its row is found in the library and
    // clicked before the inspector is opened.
    const auto row = again->waitFor([&] {
        return again->bus().find(again->window(), [&](const AtSpiClient::Node& node) {
            return again->bus().role(node) == QStringLiteral("list item")
                && again->bus().name(node).startsWith(QStringLiteral("Harbor Shoot"));
        });
    });
    ASSERT_TRUE(row) << "the listing is in the library after the restart";
    again->click(*row);
    ASSERT_TRUE(openVoiceInspector(*again)) << describe(*again, again->window()).toStdString();
    EXPECT_TRUE(again->waitForNamed(QStringLiteral("label"), QStringLiteral("The Opening track")))
        << describe(*again, again->window()).toStdString();
    // Checked without waiting, which works because the track's label has already been waited for
    // and the inspector is filled by then.
    EXPECT_TRUE(voiceLabelStarting(*again, QStringLiteral("This narration predates word timings")).isEmpty())
        << "the timings were read back with the track";
    // Still one request after the restart, so the track shown came from disk and was not voiced a
    // second time.
    EXPECT_EQ(speech.server().count(spoken), 1);
    EXPECT_EQ(again->quit(), 0) << again->errors().toStdString();
}

TEST_F(VoiceoverSmokeTest, aTemplateScriptIsWrittenAndVoicingWithoutAKeyringSaysWhatIsMissing)
{
    // Neither a private keyring nor a speech key is set up here, so writing the script has to work
    // without them.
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
            // The exact name is enough in this test, since a new listing has no voice-over that
            // could extend it.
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
    // The button is enabled even without a key; what is missing is reported after the press.
    ASSERT_TRUE(session->waitUntil([&] { return bus.hasState(*generate, AtSpiClient::stateEnabled); }));
    ASSERT_TRUE(bus.doAction(*generate, QStringLiteral("Press")));
    EXPECT_TRUE(session->waitUntil([&] { return !voiceLabelStarting(*session, QStringLiteral("No ElevenLabs API key")).isEmpty(); }))
        << describe(*session, session->window()).toStdString();
    // The start and the end of the message are matched, which leaves the wording between them
    // free.
    EXPECT_TRUE(voiceLabelStarting(*session, QStringLiteral("No ElevenLabs API key")).endsWith(QStringLiteral("voiceovers.")));
    // The refused request must not disturb the shutdown, so a zero exit code is expected here too.
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
