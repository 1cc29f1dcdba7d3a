#include "App/DesktopSmoke.h"
#include "Platform/Defaults.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "support/FakeLanguageModel.h"

#include <QStandardPaths>

namespace DesktopSmoke {
namespace {

using AssistantChatSmokeTest = DesktopSmokeTest;

const QString kClaudeKey = QStringLiteral("sk-ant-smoke-0123456789");

bool showsNamed(const DesktopSession& session, const AtSpiClient::Node& root, const QString& name)
{
    return session.waitUntil([&] {
        return session.bus()
            .find(root, [&](const AtSpiClient::Node& node) { return session.bus().name(node) == name; })
            .has_value();
    });
}

}  // namespace

// With the language model on a loopback fake that refuses the key's check and drops every
// question: a Claude key saved in the settings shows as saved in the sidebar at once, its test
// says the key was refused, and a question whose answer fails stays in the field beside a Retry
// that asks it again once the service answers.
TEST_F(AssistantChatSmokeTest, aSavedClaudeKeyShowsAtOnceItsTestSaysWhyAndAFailedQuestionStaysForRetry)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()) {
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            FAIL() << "gnome-keyring-daemon is missing (scripts/install-deps installs it)";
        GTEST_SKIP() << "not installed: gnome-keyring-daemon";
    }
    FakeLanguageModel claude;
    claude.setModelsReply(FakeLanguageModel::error(401, QStringLiteral("invalid x-api-key"),
                                                   QStringLiteral("authentication_error")));
    claude.setMessageReply(FakeHttpServer::Reply::dropping());
    Defaults::atFile(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Quintara/defaults.json")))
        ->setString(ClaudeConnection::baseKey, claude.server().baseUrl());
    privateKeyring = true;
    const QString shoot = shootFolder(QStringLiteral("Maple Shoot"), {"1 front.jpg", "2 hall.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started()) << session->failure().toStdString();
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot));

    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+,"));
    const auto settings = session->waitForNamed({}, QStringLiteral("Settings"));
    ASSERT_TRUE(settings);
    const auto tab = session->waitFor([&] { return bus.findNamed(*settings, QStringLiteral("page tab"), QStringLiteral("API Keys")); });
    ASSERT_TRUE(tab);
    session->click(*tab);
    const auto field = session->waitFor([&] { return textField(*session, *settings, QStringLiteral("Anthropic API key")); });
    ASSERT_TRUE(field);
    session->click(*field);
    bus.typeText(kClaudeKey);
    const auto save = session->waitFor(
        [&] { return bus.findNamed(*settings, QStringLiteral("push button"), QStringLiteral("Save Anthropic API key")); });
    ASSERT_TRUE(save);
    ASSERT_TRUE(session->waitUntil([&] { return bus.hasState(*save, AtSpiClient::stateEnabled); }));
    session->click(*save);
    ASSERT_TRUE(showsNamed(*session, *settings, QStringLiteral("Saved to keyring.")));
    bus.pressKeys(QStringLiteral("Escape"));

    const auto row = session->waitFor([&] { return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
        return bus.name(node) == QStringLiteral("Claude connection"); }); });
    ASSERT_TRUE(row) << describe(*session, session->window()).toStdString();
    EXPECT_TRUE(showsNamed(*session, *row, QStringLiteral("Saved"))) << describe(*session, *row).toStdString();
    const auto test = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Test"));
    ASSERT_TRUE(test);
    ASSERT_TRUE(bus.doAction(*test, bus.actions(*test).value(0)));
    EXPECT_TRUE(showsNamed(*session, *row, QStringLiteral("Failed")));
    EXPECT_TRUE(showsNamed(*session, *row,
                           QStringLiteral("Your Claude API key was rejected or doesn't have access. Check it in Settings → API Keys.")))
        << describe(*session, *row).toStdString();
    EXPECT_EQ(claude.server().requests().value(0).header("x-api-key"), kClaudeKey.toUtf8());

    session->activate();
    bus.pressKeys(QStringLiteral("F1"));
    const auto composer = session->waitFor([&]() -> std::optional<AtSpiClient::Node> {
        const auto focused = bus.focused();
        if (focused && bus.name(*focused) == QStringLiteral("Message"))
            return focused;
        return std::nullopt;
    });
    ASSERT_TRUE(composer) << "with a key the assistant opens on its chat, the field holding the keys";
    bus.typeText(QStringLiteral("How do I render?"));
    bus.pressKeys(QStringLiteral("Return"));
    const auto retry = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Retry"));
    ASSERT_TRUE(retry) << "the failed answer offers Retry";
    EXPECT_EQ(bus.text(*composer), QStringLiteral("How do I render?")) << "the question is back in its field";

    claude.setMessageReply(FakeLanguageModel::answer({QStringLiteral("Press Ctrl+R.")}));
    ASSERT_TRUE(bus.doAction(*retry, bus.actions(*retry).value(0)));
    EXPECT_TRUE(session->waitForNamed(QStringLiteral("label"), QStringLiteral("Press Ctrl+R.")));
    EXPECT_TRUE(session->waitUntil([&] { return bus.text(*composer).isEmpty(); }));
    EXPECT_EQ(claude.messageCount(), 2);
    bus.pressKeys(QStringLiteral("Escape"));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
