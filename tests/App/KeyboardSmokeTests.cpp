#include "App/DesktopSmoke.h"

#include <QSet>

#include <algorithm>

namespace DesktopSmoke {
namespace {

using KeyboardSmokeTest = DesktopSmokeTest;

// The object that took the focus last after these keys: "role "name"", empty when none did.
QString focusAfter(const DesktopSession& session, const QString& keys)
{
    const AtSpiClient& bus = session.bus();
    const auto focused = focusSettledAfter(session, keys);
    return focused ? bus.role(*focused) + QStringLiteral(" \"") + bus.name(*focused) + u'"' : QString();
}

bool inTheGrid(const QString& focused)
{
    return focused.startsWith(QStringLiteral("list item \"Photo ")) || focused == QStringLiteral("list \"Media tiles\"");
}

// The roles of the showing objects with these names under root, in order; "?" for one not found.
QStringList rolesOf(const DesktopSession& session, const AtSpiClient::Node& root, const QStringList& names)
{
    const AtSpiClient& bus = session.bus();
    QStringList roles;
    for (const QString& name : names) {
        const auto node = bus.find(root, [&](const AtSpiClient::Node& at) { return bus.name(at) == name; });
        roles.append(node ? bus.role(*node) : QStringLiteral("?"));
    }
    return roles;
}

// Presses Tab (Ctrl+Tab inside the grid, which keeps Tab for its tiles) until every control named
// "role "name"" has taken the focus, or it is plain they never will.
::testing::AssertionResult reaches(const DesktopSession& session, const QStringList& wanted)
{
    QStringList met;
    const auto allMet = [&] { return std::ranges::all_of(wanted, [&](const QString& control) { return met.contains(control); }); };
    for (int presses = 0; presses < 100 && !allMet(); ++presses)
        met.append(focusAfter(session, !met.isEmpty() && inTheGrid(met.last()) ? QStringLiteral("Ctrl+Tab") : QStringLiteral("Tab")));
    if (allMet())
        return ::testing::AssertionSuccess();
    QStringList missed;
    std::ranges::copy_if(wanted, std::back_inserter(missed), [&](const QString& control) { return !met.contains(control); });
    return ::testing::AssertionFailure() << "never reached: " << missed.join(QStringLiteral(", ")).toStdString()
                                         << "\nTab met:\n" << met.join(u'\n').toStdString();
}

}  // namespace

TEST_F(KeyboardSmokeTest, theGridWalksItsTilesWithTabAndGivesTheFocusBackSoEveryControlIsReachable)
{
    const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {"1 front.jpg", "2 porch.jpg", "3 side.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();

    // The empty library says what to do, to a reader too.
    const auto library = bus.findNamed(session->window(), QStringLiteral("list"), QStringLiteral("Listings"));
    ASSERT_TRUE(library) << describe(*session, session->window()).toStdString();
    EXPECT_TRUE(bus.description(*library).startsWith(QStringLiteral("No Listings Yet. Drop a folder")))
        << bus.description(*library).toStdString();

    ASSERT_TRUE(makeListingFrom(*session, shoot));
    ASSERT_EQ(waitForTiles(*session, 3).size(), 3);
    EXPECT_TRUE(bus.description(*library).isEmpty());

    // Tabs are tabs, the tiles a list of items.
    const QString tab = QStringLiteral("page tab");
    EXPECT_EQ(rolesOf(*session, session->window(), {QStringLiteral("Inventory"), QStringLiteral("Cinema"), QStringLiteral("Property"),
                                                    QStringLiteral("Thumbnail"), QStringLiteral("Master Order"), QStringLiteral("Rooms")}),
              QStringList(6, tab))
        << describe(*session, session->window()).toStdString();
    EXPECT_EQ(chosenGridTab(*session), QStringLiteral("Inventory"));
    const auto tiles = bus.findNamed(session->window(), QStringLiteral("list"), QStringLiteral("Media tiles"));
    ASSERT_TRUE(tiles);
    const auto first = bus.find(*tiles, [&](const AtSpiClient::Node& node) {
        return bus.role(node) == QStringLiteral("list item") && bus.name(node).startsWith(QStringLiteral("Photo 1 front.jpg"));
    });
    ASSERT_TRUE(first) << describe(*session, *tiles).toStdString();

    // Tab walks the tiles and a reader hears each one; the keys that leave the grid do leave it.
    session->click(*first);
    session->waitUntil([] { return false; }, std::chrono::milliseconds(800));
    EXPECT_TRUE(focusAfter(*session, QStringLiteral("Tab")).startsWith(QStringLiteral("list item \"Photo 2 porch.jpg")));
    for (const QString& keys : {QStringLiteral("Ctrl+Tab"), QStringLiteral("Ctrl+Shift+Tab"), QStringLiteral("F6"), QStringLiteral("Shift+F6")}) {
        session->click(*first);
        session->waitUntil([] { return false; }, std::chrono::milliseconds(800));
        const QString focused = focusAfter(*session, keys);
        EXPECT_FALSE(focused.isEmpty() || inTheGrid(focused)) << keys.toStdString() << " left the focus at " << focused.toStdString();
    }

    // Out of the grid, Tab reaches the rows under it and the editor's commands; on a cut's tab,
    // its film and its deliverables too.
    session->click(*first);
    session->waitUntil([] { return false; }, std::chrono::milliseconds(800));
    EXPECT_TRUE(reaches(*session, {QStringLiteral("slider \"Thumbnail size\""), QStringLiteral("push button \"KEYS legend, expanded\""),
                                   QStringLiteral("push button \"Add Media\""), QStringLiteral("push button \"Export Photos\""),
                                   QStringLiteral("page tab \"Cinema\"")}));
    const auto cinema = bus.findNamed(session->window(), QStringLiteral("page tab"), QStringLiteral("Cinema"));
    ASSERT_TRUE(cinema);
    session->click(*cinema);
    ASSERT_TRUE(session->waitUntil([&] { return chosenGridTab(*session) == QStringLiteral("Cinema"); }));
    EXPECT_TRUE(reaches(*session, {QStringLiteral("filler \"Cinema film\""), QStringLiteral("push button \"Deliverables\"")}));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
