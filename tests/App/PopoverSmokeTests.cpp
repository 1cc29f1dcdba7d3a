#include "App/DesktopSmoke.h"

namespace DesktopSmoke {
namespace {

using PopoverSmokeTest = DesktopSmokeTest;

// The program's showing window of that name, as the bus lists the application's windows.
std::optional<AtSpiClient::Node> topLevelNamed(const DesktopSession& session, const QString& name)
{
    return session.waitFor([&]() -> std::optional<AtSpiClient::Node> {
        for (const AtSpiClient::Node& top : session.topLevels())
            if (session.bus().name(top) == name)
                return top;
        return std::nullopt;
    });
}

bool topLevelGone(const DesktopSession& session, const QString& name)
{
    return session.waitUntil([&] {
        for (const AtSpiClient::Node& top : session.topLevels())
            if (session.bus().name(top) == name)
                return false;
        return true;
    });
}

// The name of the object that has the keyboard once it is no longer `before`.
QString focusAfter(const DesktopSession& session, const QString& before)
{
    const AtSpiClient& bus = session.bus();
    QString now;
    session.waitUntil([&] {
        const auto focused = bus.focused();
        now = focused ? bus.name(*focused) : QString();
        return !now.isEmpty() && now != before;
    });
    return now;
}

}  // namespace

// F1 opens the listing's assistant as a window on the bus; the keyboard walks from its search
// field to a topic, Return opens it and Return on Back comes back to it, and Escape closes it.
// A tile menu's item run through the bus closes the menu and leaves the keys with the window.
TEST_F(PopoverSmokeTest, theAssistantOpensByF1AndItsTopicsAndATileMenuWorkByKeysAndTheBus)
{
    const QString shoot = shootFolder(QStringLiteral("Maple Shoot"), {"1 front.jpg", "2 hall.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot));
    ASSERT_EQ(waitForTiles(*session, 2).size(), 2);

    session->activate();
    // The window's own focus, once the bus has told it: on a loaded machine it can come after the
    // keys below, and would be taken for what they moved the keyboard to. Each key's move is then
    // read from what the bus says after it.
    const QString windowFocus = focusAfter(*session, QString());
    bus.forgetFocus();
    bus.pressKeys(QStringLiteral("F1"));
    const auto panel = topLevelNamed(*session, QStringLiteral("Agent Veyla"));
    ASSERT_TRUE(panel) << "the panel is one of the program's windows on the bus";
    EXPECT_EQ(focusAfter(*session, windowFocus), QStringLiteral("Ask Agent Veyla")) << "its search field has the keys";
    bus.forgetFocus();
    bus.pressKeys(QStringLiteral("Down"));
    EXPECT_EQ(focusAfter(*session, QStringLiteral("Ask Agent Veyla")), QStringLiteral("Connect"));
    bus.forgetFocus();
    bus.pressKeys(QStringLiteral("Down"));
    const QString topic = focusAfter(*session, QStringLiteral("Connect"));
    ASSERT_FALSE(topic.isEmpty());
    bus.forgetFocus();
    bus.pressKeys(QStringLiteral("Return"));
    EXPECT_EQ(focusAfter(*session, topic), QStringLiteral("Back to results")) << "Return opens the topic";
    bus.forgetFocus();
    bus.pressKeys(QStringLiteral("Return"));
    EXPECT_EQ(focusAfter(*session, QStringLiteral("Back to results")), topic) << "and Back returns to it";
    bus.pressKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(topLevelGone(*session, QStringLiteral("Agent Veyla")));

    const auto tile = bus.find(session->window(), [&](const AtSpiClient::Node& node) {
        return bus.name(node).startsWith(QStringLiteral("Photo 1 front")) && bus.role(node) != QStringLiteral("menu item");
    });
    ASSERT_TRUE(tile) << describe(*session, session->window()).toStdString();
    session->click(*tile, 3);
    const auto hero = popupMenuItem(*session, QStringLiteral("Use as Cover Hero"));
    ASSERT_TRUE(hero) << "the tile's menu offers the cover hero";
    const auto menu = bus.parent(*hero);
    ASSERT_TRUE(menu);
    const QStringList actions = bus.actions(*hero);
    ASSERT_FALSE(actions.isEmpty());
    ASSERT_TRUE(bus.doAction(*hero, actions.first()));
    EXPECT_TRUE(session->waitUntil([&] { return !bus.showing(*menu); })) << "the menu closes once its item ran";
    bus.forgetFocus();
    bus.pressKeys(QStringLiteral("F1"));
    EXPECT_TRUE(topLevelNamed(*session, QStringLiteral("Agent Veyla"))) << "the keys are back with the window";
    bus.pressKeys(QStringLiteral("Escape"));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

// A new agent's Brokerage picker lists its rows in a window on the bus, each taking the focus by
// name, and Escape gives the keys back to the editor.
TEST_F(PopoverSmokeTest, theBrokeragePickerIsOnTheBusWithFocusableNamedRows)
{
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    session->activate();
    const auto tab = session->waitForNamed(QStringLiteral("page tab"), QStringLiteral("Branding"));
    ASSERT_TRUE(tab);
    session->click(*tab);
    const auto add = session->waitFor([&] {
        return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
            return bus.name(node) == QStringLiteral("New") && bus.role(node) != QStringLiteral("label");
        });
    });
    ASSERT_TRUE(add);
    session->click(*add);
    const auto agent = popupMenuItem(*session, QStringLiteral("New Agent"));
    ASSERT_TRUE(agent);
    session->click(*agent);

    const auto picker = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Brokerage"));
    ASSERT_TRUE(picker) << describe(*session, session->window()).toStdString();
    bus.forgetFocus();
    session->click(*picker);
    ASSERT_TRUE(topLevelNamed(*session, QStringLiteral("Brokerage picker")));
    // The button takes the focus at the click; the popover's search field takes it once it shows.
    QString search;
    EXPECT_TRUE(session->waitUntil([&] {
        const auto focused = bus.focused();
        search = focused ? bus.name(*focused) : QString();
        return search.startsWith(QStringLiteral("Search or add"));
    })) << search.toStdString();
    bus.pressKeys(QStringLiteral("Down"));
    const QString row = focusAfter(*session, search);
    EXPECT_FALSE(row.isEmpty()) << "a row takes the focus and says its name";
    bus.pressKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(topLevelGone(*session, QStringLiteral("Brokerage picker")));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
