#include "App/DesktopSmoke.h"

#include "Platform/Defaults.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"

#include "support/FakeVideoGenerator.h"
#include "support/FakeVideoQueue.h"

#include <QDir>
#include <QStandardPaths>

namespace DesktopSmoke {
namespace {

using ClipBatchSmokeTest = DesktopSmokeTest;

const QString kSmokeVideoKey = QStringLiteral("fal_smoke_dummy_key");

// A showing object under root whose name starts so, of any role but a label when asked.
std::optional<AtSpiClient::Node> batchNodeStarting(const DesktopSession& session, const QString& role, const QString& start)
{
    const AtSpiClient& bus = session.bus();
    for (const AtSpiClient::Node& top : session.topLevels()) {
        const auto found = bus.find(top, [&](const AtSpiClient::Node& node) {
            return bus.showing(node) && (role.isEmpty() || bus.role(node) == role) && bus.name(node).startsWith(start);
        });
        if (found)
            return found;
    }
    return std::nullopt;
}

// Every showing top-level object, for a failure's message: the sheet is a window of its own.
QString describeBatch(const DesktopSession& session)
{
    QString out;
    for (const AtSpiClient::Node& top : session.topLevels())
        out += describe(session, top);
    return out;
}

// Types the key into the settings window's API Keys tab and saves it to the session's keyring.
bool saveVideoKey(const DesktopSession& session, const QString& key)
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
    const auto field = session.waitFor([&] { return textField(session, *settings, QStringLiteral("fal API key")); });
    if (!field)
        return false;
    session.click(*field);
    bus.typeText(key);
    const auto save =
        session.waitFor([&] { return bus.findNamed(*settings, QStringLiteral("push button"), QStringLiteral("Save fal API key")); });
    if (!save || !session.waitUntil([&] { return bus.hasState(*save, AtSpiClient::stateEnabled); }))
        return false;
    session.click(*save);
    const bool saved = session.waitUntil([&] {
        return bus.find(*settings, [&](const AtSpiClient::Node& node) {
                   return bus.showing(node) && bus.name(node) == QStringLiteral("Saved to keyring.");
               }).has_value();
    });
    return saved;
}

// The newest showing dialog holding a push button of this name.
std::optional<AtSpiClient::Node> batchDialogWith(const DesktopSession& session, const QString& button)
{
    QList<AtSpiClient::Node> tops = session.topLevels();
    for (auto top = tops.crbegin(); top != tops.crend(); ++top)
        if (session.bus().role(*top) == QStringLiteral("dialog")
            && session.bus().findNamed(*top, QStringLiteral("push button"), button))
            return *top;
    return std::nullopt;
}

}  // namespace

TEST_F(ClipBatchSmokeTest, aClipFabricatedByTheVideoProviderIsExportedToTheChosenFolder)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()) {
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            FAIL() << "gnome-keyring-daemon is missing (scripts/install-deps installs it)";
        GTEST_SKIP() << "not installed: gnome-keyring-daemon";
    }
    FakeVideoQueue video(FakeVideoGenerator::clipBytes());
    {
        const auto settings = Defaults::atFile(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Quintara/defaults.json")));
        settings->setString(KlingVideoGenerator::queueBaseKey, video.hosts().queue.toString());
        settings->setString(KlingVideoGenerator::accountBaseKey, video.hosts().account.toString());
    }
    privateKeyring = true;
    playsPreviews = true;  // the sheet plays its shot's preview film
    const QString shoot = shootFolder(QStringLiteral("Elm Shoot"), {"1 front.jpg"});
    const QString exportTo = home.filePath(QStringLiteral("Elm Clips"));
    ASSERT_TRUE(QDir().mkpath(exportTo));

    {
        // The settings window has no way to be shut without a window manager and would lie over
        // the sheet, so the key is saved in a first run; the keyring keeps it for the next.
        auto first = start();
        ASSERT_TRUE(first->started()) << first->failure().toStdString();
        ASSERT_TRUE(makeListingFrom(*first, shoot));
        ASSERT_EQ(waitForTiles(*first, 1).size(), 1);
        ASSERT_TRUE(saveVideoKey(*first, kSmokeVideoKey)) << describe(*first, first->window()).toStdString();
        EXPECT_EQ(first->quit(), 0) << first->errors().toStdString();
    }

    auto session = start();
    ASSERT_TRUE(session->started()) << session->failure().toStdString();
    const AtSpiClient& bus = session->bus();
    const auto row = session->waitFor([&] {
        return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
            return bus.role(node) == QStringLiteral("list item") && bus.name(node).startsWith(QStringLiteral("Elm Shoot"));
        });
    });
    ASSERT_TRUE(row) << "the listing is in the library";
    session->click(*row);

    // The Cinema lane's clip work holds the still; the Ririv lane draws its stills on the device.
    session->activate();
    const auto bar = session->waitFor([&] { return bus.findNamed(session->window(), {}, QStringLiteral("Grid tabs")); });
    ASSERT_TRUE(bar);
    const auto cinema = bus.find(*bar, [&](const AtSpiClient::Node& node) {
        return bus.role(node) == QStringLiteral("page tab") && bus.name(node).startsWith(QStringLiteral("Cinema"));
    });
    ASSERT_TRUE(cinema) << describe(*session, *bar).toStdString();
    session->click(*cinema);
    ASSERT_TRUE(session->waitUntil([&] { return chosenGridTab(*session).startsWith(QStringLiteral("Cinema")); }));
    waitForTiles(*session, 1);
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+K"));
    // The still is put on the AI engine in the sheet's detail pane, once the pane shows its shot.
    const auto ai = session->waitFor(
        [&] { return batchNodeStarting(*session, QStringLiteral("check box"), QStringLiteral("AI Cinematic — Kling")); },
        std::chrono::seconds(60));
    ASSERT_TRUE(ai) << describeBatch(*session).toStdString();
    // The engine row may lie below the detail pane's fold, so the choice is made by its Toggle action.
    ASSERT_TRUE(bus.doAction(*ai, QStringLiteral("Toggle")));
    const auto aiChosen = [&] {
        const auto box = batchNodeStarting(*session, QStringLiteral("check box"), QStringLiteral("AI Cinematic — Kling"));
        return box && bus.hasState(*box, AtSpiClient::stateChecked);
    };
    ASSERT_TRUE(session->waitUntil(aiChosen)) << describeBatch(*session).toStdString();

    const auto fabricate = session->waitFor([&]() -> std::optional<AtSpiClient::Node> {
        const auto button = batchNodeStarting(*session, QStringLiteral("push button"), QStringLiteral("Fabricate All (1)"));
        return button && bus.hasState(*button, AtSpiClient::stateEnabled) ? button : std::nullopt;
    }, std::chrono::seconds(60));
    ASSERT_TRUE(fabricate) << describeBatch(*session).toStdString();
    ASSERT_TRUE(bus.doAction(*fabricate, QStringLiteral("Press")));
    EXPECT_TRUE(session->waitForNamed(QStringLiteral("label"), QStringLiteral("1/1 ready"), std::chrono::seconds(60)))
        << describeBatch(*session).toStdString();
    ASSERT_EQ(video.server().count(FakeVideoQueue::submitPath(KlingQuality::standard)), 1);
    EXPECT_EQ(video.server().requests().first().header("Authorization"), "Key " + kSmokeVideoKey.toUtf8())
        << "the key typed in the settings went from the keyring to the configured host";

    const auto exportButton = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Export Clips…"));
    ASSERT_TRUE(exportButton);
    ASSERT_TRUE(bus.doAction(*exportButton, QStringLiteral("Press")));
    const auto picker = session->waitFor([&] { return batchDialogWith(*session, QStringLiteral("Export Here")); });
    ASSERT_TRUE(picker) << "the export asks for a folder";
    bus.typeText(exportTo);
    ASSERT_TRUE(session->waitUntil([&] {
        return bus.find(*picker, [&](const AtSpiClient::Node& node) { return bus.text(node) == exportTo; }).has_value();
    })) << describe(*session, *picker).toStdString();
    const auto pickerGone = [&] { return !batchDialogWith(*session, QStringLiteral("Export Here")); };
    for (int tries = 0; tries < 3 && !pickerGone(); ++tries) {
        bus.pressKeys(QStringLiteral("Return"));
        session->waitUntil(pickerGone, std::chrono::seconds(3));
    }
    ASSERT_TRUE(pickerGone()) << "the folder dialog takes the typed path";
    EXPECT_TRUE(session->waitUntil([&] {
        return batchNodeStarting(*session, QStringLiteral("label"), QStringLiteral("Exported 1 clip to “Elm Clips”")).has_value();
    })) << describeBatch(*session).toStdString();
    const QStringList written = QDir(exportTo).entryList({QStringLiteral("*.mp4")}, QDir::Files);
    ASSERT_EQ(written.size(), 1) << QDir(exportTo).entryList(QDir::Files).join(u',').toStdString();
    QFile clip(QDir(exportTo).filePath(written.first()));
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    EXPECT_EQ(clip.readAll(), FakeVideoGenerator::clipBytes());

    const auto done = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Done"));
    ASSERT_TRUE(done);
    ASSERT_TRUE(bus.doAction(*done, QStringLiteral("Press")));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
