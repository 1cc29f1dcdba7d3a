/*
 * Installs the application's menus on a bare menu bar and checks them from outside: the command
 * each listed item posts to the shared bus, the order of the items, their shortcuts, and the
 * agreement of the keyboard table with them. The helpers walk the bar's actions to find menus and
 * items by title. The command bus and the updater are shared by the whole process, so the test
 * that changes the updater's settings refreshes it once more after they are put back; otherwise
 * its state would leak into later tests.
 */
#include "App/AppMenus.h"
#include "App/Updater.h"
#include "Features/Shell/CommandBus.h"
#include "support/TempAppRoot.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QList<QAction*> itemsOf(const QMenuBar& bar, const QString& menuTitle)
{
    // An ampersand in a title marks its mnemonic and is removed before the comparison; text()
    // returns a copy, so the menu keeps its own. An unknown title gives an empty list, which then
    // fails against the expected titles.
    for (QAction* menu : bar.actions())
        if (menu->text().remove(QLatin1Char('&')) == menuTitle)
            return menu->menu()->actions();
    return {};
}

QAction* item(const QMenuBar& bar, const QString& title)
{
    // Searches the menus in bar order and compares the exact text, without removing ampersands as
    // itemsOf does. The first match wins, so a title used in two menus would find only the earlier
    // item.
    for (QAction* menu : bar.actions())
        for (QAction* action : menu->menu()->actions())
            if (action->text() == title)
                return action;
    return nullptr;
}

QStringList titles(const QList<QAction*>& actions)
{
    QStringList out;
    // A separator is listed as a dash, so the expected lists below fix the grouping of the items
    // as well as their order.
    for (QAction* action : actions)
        out.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return out;
}

}  // namespace

TEST(AppCommandsTest, eachMenuItemPostsItsCommandOnceWithItsPayloadAndNothingElse)
{
    QMenuBar bar;
    AppCommands::install(bar);
    // An empty payload stands for an invalid QVariant, so an item that sends something unasked
    // fails the last check of the loop. The tab items share one command and differ only in the
    // payload, which is not the visible title: "Reel Tab" posts "vertical".
    const struct {
        const char* title;
        QString command;
        QVariant payload;
    } cases[] = {
        {"New Listing from Folder…", CommandName::newListing, {}},
        {"Import from Card…", CommandName::importCard, {}},
        {"Add Media to Listing…", CommandName::addMedia, {}},
        {"Reopen Archived Listing…", CommandName::reopenArchive, {}},
        {"Inventory Tab", CommandName::selectTab, QStringLiteral("common")},
        {"Clip Factory Tab", CommandName::selectTab, QStringLiteral("factory")},
        {"Cinema Tab", CommandName::selectTab, QStringLiteral("horizontal")},
        {"Reel Tab", CommandName::selectTab, QStringLiteral("vertical")},
        {"Ririv Tab", CommandName::selectTab, QStringLiteral("ririv")},
        {"Fabricate Clips…", CommandName::clipStudio, {}},
        {"Build Film from Blueprint", CommandName::buildBlueprint, {}},
        {"Export Photos…", CommandName::exportPhotos, {}},
        {"Render Current Cut…", CommandName::renderCurrent, {}},
        {"Preview Draft", CommandName::previewDraft, {}},
        {"Pre-flight Check…", CommandName::preflight, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QAction* action = item(bar, QString::fromUtf8(c.title));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        // A new spy for each case starts empty, so a count of 1 means that this trigger posted,
        // and posted once. Nothing here runs the event loop, so the signal must arrive before
        // trigger() returns.
        QSignalSpy posted(&CommandBus::shared(), &CommandBus::posted);
        action->trigger();
        // Fatal, because the next lines read the first entry, which must exist.
        ASSERT_EQ(posted.size(), 1);
        EXPECT_EQ(posted[0][0].toString(), c.command);
        EXPECT_EQ(posted[0][1], c.payload);
    }
}

TEST(AppCommandsTest, menusHoldTheListingItemsInOrderBesideSettingsQuitAndHelp)
{
    QMenuBar bar;
    const AppCommands::MenuActions actions = AppCommands::install(bar);
    EXPECT_EQ(titles(itemsOf(bar, QStringLiteral("File"))),
              (QStringList{"New Listing from Folder…", "Import from Card…", "Add Media to Listing…", "—",
                           "Reopen Archived Listing…", "—", "Settings…", "—", "Quit"}));
    EXPECT_EQ(titles(itemsOf(bar, QStringLiteral("Listing"))),
              (QStringList{"Inventory Tab", "Clip Factory Tab", "Cinema Tab", "Reel Tab", "Ririv Tab", "—",
                           "Fabricate Clips…", "Build Film from Blueprint", "Export Photos…"}));
    EXPECT_EQ(titles(itemsOf(bar, QStringLiteral("Render"))),
              (QStringList{"Render Current Cut…", "Preview Draft", "Pre-flight Check…"}));
    EXPECT_EQ(titles(itemsOf(bar, QStringLiteral("Help"))),
              (QStringList{"Ask Agent Veyla", "—", "Check for Updates…", "Report a Problem…", "—", "About Quintara"}));
    EXPECT_EQ(actions.askAgentVeyla->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(actions.settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(actions.quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_FALSE(actions.checkForUpdates->isEnabled());
}

TEST(AppCommandsTest, checkForUpdatesSaysWhyItIsOffUntilAFeedAndAKeyAreSet)
{
    const QString why = QStringLiteral(
        "Updates need a feed address and a signing key in the settings (\u201Cupdates.feedURL\u201D, \u201Cupdates.publicKey\u201D).");
    {
        // The settings of this temporary root apply only within the block. The shared updater does
        // not notice a change by itself in this test: refresh() is called after the root is made,
        // after the two values are set, and after the root is gone.
        TempAppRoot root;
        Updater::shared().refresh();
        QMenuBar bar;
        QAction* check = AppCommands::install(bar).checkForUpdates;
        ASSERT_NE(check, nullptr);
        EXPECT_FALSE(check->isEnabled());
        EXPECT_EQ(check->toolTip(), why);
        EXPECT_EQ(check->statusTip(), why);
        // The menu is reached through the action it was added to; the count is asserted first
        // because first() needs a list that is not empty.
        ASSERT_EQ(check->associatedObjects().size(), 1);
        auto* menu = qobject_cast<QMenu*>(check->associatedObjects().first());
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->toolTipsVisible()) << "a menu shows no tooltip unless told to";

        root.defaults().setString(Updater::feedURLKey, QStringLiteral("https://updates.invalid/feed.json"));
        // Together with the address, 32 bytes in base64 are enough to turn the item on.
        root.defaults().setString(Updater::publicKeyKey, QString::fromLatin1(QByteArray(32, '\x07').toBase64()));
        Updater::shared().refresh();
        EXPECT_TRUE(check->isEnabled());
        // A QAction without a tooltip of its own answers with its title, while an unset status tip
        // stays empty, which is why the two checks differ once the reason has been cleared.
        EXPECT_EQ(check->toolTip(), QStringLiteral("Check for Updates\u2026")) << "the item's own text";
        EXPECT_TRUE(check->statusTip().isEmpty());
    }
    // The shared controller follows the settings put back.
    Updater::shared().refresh();
    EXPECT_FALSE(Updater::shared().canCheckForUpdates());
}

TEST(AppCommandsTest, shortcutsUseCtrlForCommandAndAltForOptionAndLeaveCtrlPFree)
{
    QMenuBar bar;
    AppCommands::install(bar);
    // Each title passed here must exist in the menus, since item() answers null for an unknown one
    // and the result is used directly.
    const auto keysOf = [&](const char* title) { return item(bar, QString::fromUtf8(title))->shortcut(); };
    EXPECT_EQ(keysOf("Add Media to Listing…"), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(keysOf("Reopen Archived Listing…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    EXPECT_EQ(keysOf("Build Film from Blueprint"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B));
    EXPECT_EQ(keysOf("Preview Draft"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    EXPECT_EQ(keysOf("Pre-flight Check…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    EXPECT_TRUE(keysOf("Export Photos…").isEmpty());

    // Qt treats a shortcut held by two active actions as ambiguous and triggers neither. Each key
    // is looked up before it is added, so the failure names the later item of a clashing pair.
    QSet<QKeySequence> taken;
    for (QAction* menu : bar.actions())
        for (QAction* action : menu->menu()->actions())
            if (!action->shortcut().isEmpty()) {
                EXPECT_FALSE(taken.contains(action->shortcut())) << action->text().toStdString();
                taken.insert(action->shortcut());
            }
    // The set now holds the shortcuts of all the items, so this covers those not named above as
    // well.
    EXPECT_FALSE(taken.contains(QKeySequence(Qt::CTRL | Qt::Key_P)));
}

// The grid keeps Tab for its tiles, so the start page's table says how to leave it, right after
// the grid's own keys; the card's own seventeen rows stay as they are.
TEST(AppCommandsTest, theStartPagesKeyboardTableNamesTheKeysThatLeaveTheGridAfterTheGridsOwnKeys)
{
    const QList<AppCommands::Shortcut> table = AppCommands::keyboardTable();
    ASSERT_EQ(table.size(), 18);
    // Indexes start at zero: 12 is the thirteenth row, directly after the card's twelfth row at
    // index 11.
    EXPECT_EQ(table[12], (AppCommands::Shortcut{"Ctrl+Tab · F6", "Leave the grid (with Shift: back)"}));
    EXPECT_EQ(table[11].label, QStringLiteral("Add to film (Cinema/Reel library)"));
    QList<AppCommands::Shortcut> card = table;
    // With the added row taken out, the table must equal the card's own, so one comparison covers
    // the wording and order of the other rows.
    card.removeAt(12);
    EXPECT_EQ(card, AppCommands::shortcuts());
}

TEST(AppCommandsTest, keyboardTableListsTheSeventeenRowsInCardOrderWithTheMenusOwnKeys)
{
    const QList<AppCommands::Shortcut> rows = AppCommands::shortcuts();
    ASSERT_EQ(rows.size(), 17);
    // Rows are numbered from one, so row(17) reads rows[16]; the size is asserted first to keep
    // that in range.
    const auto row = [&](int number) { return rows[number - 1]; };
    EXPECT_EQ(row(1), (AppCommands::Shortcut{"Ctrl+N", "New Listing from Folder"}));
    EXPECT_EQ(row(3), (AppCommands::Shortcut{"Ctrl+Shift+O", "Reopen Archived Listing"}));
    EXPECT_EQ(row(4), (AppCommands::Shortcut{"Ctrl+Shift+I", "Import from Card"}));
    EXPECT_EQ(row(9), (AppCommands::Shortcut{"Ctrl+5", "Ririv tab"}));
    EXPECT_EQ(row(10), (AppCommands::Shortcut{"T", "Tag zone (library) — then a zone letter"}));
    EXPECT_EQ(row(12).label, QStringLiteral("Add to film (Cinema/Reel library)"));
    EXPECT_EQ(row(13), (AppCommands::Shortcut{"Ctrl+Alt+B", "Build Film from Blueprint (build rooms)"}));
    EXPECT_EQ(row(16), (AppCommands::Shortcut{"Ctrl+Alt+P", "Preview Draft"}));
    EXPECT_EQ(row(17), (AppCommands::Shortcut{"Ctrl+Shift+P", "Pre-flight Check"}));

    // Every key a menu item answers to is on the card under the same keys.
    QMenuBar bar;
    const AppCommands::MenuActions own = AppCommands::install(bar);
    QStringList cardKeys;
    for (const AppCommands::Shortcut& shortcut : rows)
        cardKeys.append(shortcut.keys);
    for (QAction* menu : bar.actions()) {
        for (QAction* action : menu->menu()->actions()) {
            // Settings, Quit and the assistant have shortcuts but are not required to be on the
            // card; a new menu item with a shortcut is, unless it is exempted here too.
            if (!action->shortcut().isEmpty() && action != own.settings && action != own.quit
                && action != own.askAgentVeyla) {
                // Compares spelling and not key sequences, so the card must write a key just as Qt
                // does: "Ctrl+Shift+O" matches, while "Shift+Ctrl+O" would fail.
                EXPECT_TRUE(cardKeys.contains(action->shortcut().toString(QKeySequence::NativeText)))
                    << action->text().toStdString();
            }
        }
    }
}
