/*
 * Drives a listing's assistant panel through the accessibility bus: opens it, searches the help,
 * opens a topic, and quits. The panel is found from the keyboard focus and not from the window's
 * tree, and later lookups are made under the panel's own top node.
 */
#include "App/DesktopSmoke.h"

namespace DesktopSmoke {
namespace {

using AgentVeylaSmokeTest = DesktopSmokeTest;

// The popover is no child of the program's tree: the search field, which has the keyboard when
// it opens, leads to it, as it leads a screen reader.
std::optional<AtSpiClient::Node> popoverOf(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    // Role and name are both needed: the push button that opens the panel has the same name as the
    // search field, so the name alone could match the button.
    const auto search = session.waitFor([&]() -> std::optional<AtSpiClient::Node> {
        const auto focused = bus.focused();
        if (focused && bus.role(*focused) == QStringLiteral("text") && bus.name(*focused) == QStringLiteral("Ask Agent Veyla"))
            return focused;
        return std::nullopt;
    });
    if (!search)
        return std::nullopt;
    AtSpiClient::Node top = *search;
    // Climbs to the last node below the application, which is the popover's top. A node without a
    // parent ends the climb too and is then the answer.
    while (const auto up = bus.parent(top)) {
        if (bus.role(*up) == QStringLiteral("application"))
            break;
        top = *up;
    }
    return top;
}

}  // namespace

TEST_F(AgentVeylaSmokeTest, aListingsAssistantSearchesTheHelpAndOpensATopic)
{
    const QString shoot = shootFolder(QStringLiteral("Maple Shoot"), {"1 front.jpg", "2 hall.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot));

    const auto field = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Ask Agent Veyla"));
    ASSERT_TRUE(field) << describe(*session, session->window()).toStdString();
    // popoverOf polls the focus, so it is cleared before the click to keep an earlier focus from
    // being taken for the new one.
    bus.forgetFocus();
    session->click(*field);
    // Without a keyring no key is stored: the panel is the help search, and its field has the keys.
    const auto panel = popoverOf(*session);
    ASSERT_TRUE(panel) << "the panel opens with the search field focused";
    const auto inPanel = [&](const QString& role, const QString& name) {
        return session->waitFor([&] { return bus.findNamed(*panel, role, name); });
    };
    EXPECT_TRUE(inPanel(QStringLiteral("push button"), QStringLiteral("Connect"))) << describe(*session, *panel).toStdString();
    EXPECT_TRUE(inPanel(QStringLiteral("push button"), QStringLiteral("Tell Agent Veyla about you")))
        << "the recommendations show before anything is typed";

    // No target is named, so the keys go to whatever has the focus; popoverOf has already seen
    // that the search field holds it.
    bus.typeText(QStringLiteral("hero"));
    const auto hit = inPanel(QStringLiteral("push button"), QStringLiteral("Choosing hero pairs (AI Cinematic)"));
    ASSERT_TRUE(hit) << "the search lists the hero-pair topic\n" << describe(*session, *panel).toStdString();
    session->click(*hit);
    EXPECT_TRUE(inPanel(QStringLiteral("push button"), QStringLiteral("Back to results"))) << "the topic opens with a way back";
    // Only the start of one paragraph is matched, so the rest of the topic can be reworded without
    // breaking this check.
    EXPECT_TRUE(session->waitUntil([&] {
        return bus.find(*panel, [&](const AtSpiClient::Node& node) {
                      return bus.name(node).startsWith(QStringLiteral("Works best:"));
                  }).has_value();
    })) << "the topic's paragraphs show\n" << describe(*session, *panel).toStdString();
    bus.pressKeys(QStringLiteral("Escape"));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
