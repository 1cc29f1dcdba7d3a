/*
 * Follows one user through two launches in the same home: the first makes a listing from a folder
 * of photos, the second must find that listing, its address and the chosen tab again. The second
 * half therefore depends on what the first stored, and the first program has to quit before the
 * next one starts. The steps come from DesktopSmoke and act on the session's window; moneyPanels
 * reduces the sidebar to a list of strings that can be compared whole.
 */
#include "App/DesktopSmoke.h"

#include <QDir>
#include <QFileInfo>

namespace DesktopSmoke {
namespace {

using FirstRunSmokeTest = DesktopSmokeTest;

// The sidebar's money panels, each header followed by the statuses of the connection rows under
// it, in the order a reader meets them.
QStringList moneyPanels(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    QStringList shown;
    for (const AtSpiClient::Node& node : bus.showingDescendants(session.window())) {
        const QString name = bus.name(node);
        if (name == QStringLiteral("Connections") || name == QStringLiteral("Ledger")) {
            // A header's name can be met on more than one object of the tree, so each panel is
            // entered once, where it is first met.
            if (!shown.contains(QStringLiteral("panel: ") + name))
                shown.append(QStringLiteral("panel: ") + name);
        } else if (name.endsWith(QStringLiteral(" connection"))) {
            // The row's own name tells only which service it is; its status stands in labels
            // beneath it, so they are gathered from the row's descendants.
            QStringList labels;
            for (const AtSpiClient::Node& part : bus.showingDescendants(node))
                if (bus.role(part) == QStringLiteral("label"))
                    labels.append(bus.name(part));
            // " connection" is 11 characters long, so "ElevenLabs connection" is cut to
            // "ElevenLabs". Of the labels only those containing "key" are kept, which gives
            // "ElevenLabs: No key"; a row with no such label ends after the colon.
            shown.append(name.chopped(11) + QStringLiteral(": ") + labels.filter(QStringLiteral("key")).join(u'/'));
        }
    }
    return shown;
}

}  // namespace

TEST_F(FirstRunSmokeTest, aFirstRunShowsItsWindowMakesAListingFromAFolderAndARestartShowsItAgain)
{
    // The folder lies in the home and outlives both sessions, so the listing's photos are still
    // there at the restart.
    const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {"1 front.jpg", "2 porch.jpg"});
    {
        // The inner block ends this session's life before the second start, so two programs never
        // share the home at once.
        const auto session = start();
        ASSERT_TRUE(session->started());
        const AtSpiClient& bus = session->bus();
        EXPECT_EQ(bus.name(session->window()), QStringLiteral("Quintara"));
        // Compared as a whole list, so a missing, additional or moved menu fails as well.
        EXPECT_EQ(menuTitles(*session), (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Listing"),
                                                     QStringLiteral("Render"), QStringLiteral("Help")}));
        // No keyring on this desktop: nothing of the user's own can be read.
        EXPECT_EQ(moneyPanels(*session),
                  (QStringList{QStringLiteral("panel: Connections"), QStringLiteral("ElevenLabs: No key"),
                               QStringLiteral("Claude: No key"), QStringLiteral("Kling: No key"), QStringLiteral("panel: Ledger")}))
            << describe(*session, session->window()).toStdString();

        // Fatal, since everything after it, the restart included, needs this listing.
        ASSERT_TRUE(makeListingFrom(*session, shoot, QStringLiteral("12 Elm Rd, Austin")))
            << describe(*session, session->window()).toStdString();
        // The item is named by the part of the address before the comma and the number of photos:
        // "12 Elm Rd, Austin" with two files gives "12 Elm Rd, 2 photos".
        EXPECT_TRUE(session->waitForNamed(QStringLiteral("list item"), QStringLiteral("12 Elm Rd, 2 photos")))
            << describe(*session, *bus.findNamed(session->window(), QStringLiteral("list"), QStringLiteral("Listings"))).toStdString();
        // The new listing opens in the editor, its photos as the inventory's tiles.
        const QStringList tiles = waitForTiles(*session, 2);
        // Fatal, because the next lines read tiles[0] and tiles[1], which a shorter list does not
        // have.
        ASSERT_EQ(tiles.size(), 2) << describe(*session, session->window()).toStdString();
        EXPECT_TRUE(tiles[0].startsWith(QStringLiteral("Photo 1 front.jpg"))) << tiles.join(u'\n').toStdString();
        EXPECT_TRUE(tiles[1].startsWith(QStringLiteral("Photo 2 porch.jpg"))) << tiles.join(u'\n').toStdString();
        EXPECT_EQ(chosenGridTab(*session), QStringLiteral("Inventory"));

        session->activate();
        // The tab chosen here is also the one the second launch is expected to open with.
        bus.pressKeys(QStringLiteral("Ctrl+3"));
        EXPECT_TRUE(session->waitUntil([&] { return chosenGridTab(*session) == QStringLiteral("Cinema"); }))
            << chosenGridTab(*session).toStdString() << describe(*session, session->window()).toStdString();
        EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
    }
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("XDG_DATA_HOME/Quintara"))).isDir())
        << "the application made its folders in the temporary home";

    // "Elm" is only a part of the address, and it is enough for the program to open the listing;
    // the window then bears the title "12 Elm Rd" instead of the program's name.
    const auto session = start({QStringLiteral("--open-listing"), QStringLiteral("Elm")});
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    // The limit is two seconds instead of the usual twenty, as the sheet is expected to stay away
    // and a long wait would only slow the test.
    EXPECT_FALSE(onboardingSheet(*session, std::chrono::seconds(2))) << "onboarding was finished on the first run";
    EXPECT_TRUE(session->waitUntil([&] { return bus.name(session->window()) == QStringLiteral("12 Elm Rd"); }))
        << bus.name(session->window()).toStdString();
    EXPECT_TRUE(session->waitForNamed(QStringLiteral("list item"), QStringLiteral("12 Elm Rd, 2 photos")))
        << "the store was read again from the same folder";
    // No key has been pressed in this session yet, so the tab can only come from what the first
    // run stored.
    EXPECT_TRUE(session->waitUntil([&] { return chosenGridTab(*session) == QStringLiteral("Cinema"); }))
        << chosenGridTab(*session).toStdString() << describe(*session, session->window()).toStdString();
    // The inventory's inspector holds the listing's property panel.
    bus.pressKeys(QStringLiteral("Ctrl+1"));
    // The field appears some time after the key press, so the search is repeated until it is
    // found. Its text holds the full address, city included, which the window title leaves out.
    const auto address = session->waitFor([&] { return textField(*session, session->window(), QStringLiteral("Address")); });
    ASSERT_TRUE(address) << describe(*session, session->window()).toStdString();
    EXPECT_EQ(bus.text(*address), QStringLiteral("12 Elm Rd, Austin"));

    // Ctrl+, opens the settings window with its six tabs; without a keyring the key fields say why.
    bus.pressKeys(QStringLiteral("Ctrl+,"));
    const auto settings = session->waitForNamed({}, QStringLiteral("Settings"));
    ASSERT_TRUE(settings) << describe(*session, session->window()).toStdString();
    QStringList tabs;
    // Only showing tabs inside the settings window are read, which keeps the main window's grid
    // tabs out of the list.
    for (const AtSpiClient::Node& node : bus.showingDescendants(*settings))
        if (bus.role(node) == QStringLiteral("page tab"))
            tabs.append(bus.name(node));
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("API Keys"), QStringLiteral("You"), QStringLiteral("General"),
                                 QStringLiteral("AI"), QStringLiteral("AI Controls"), QStringLiteral("Presets")}))
        << describe(*session, *settings).toStdString();
    // Polled, because the message may show later than the window itself; one showing object with
    // that beginning is enough.
    EXPECT_TRUE(session->waitUntil([&] {
        return bus.find(*settings, [&](const AtSpiClient::Node& node) {
            return bus.showing(node) && bus.name(node).startsWith(QStringLiteral("No keyring"));
        }).has_value();
    })) << describe(*session, *settings).toStdString();
    session->activate();
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
