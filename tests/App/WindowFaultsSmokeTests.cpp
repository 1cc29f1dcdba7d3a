/*
 * Both smoke tests start the program and drive it from outside with key presses, clicks and the
 * accessibility tree, then judge it by what that tree reports. A test writes a shoot folder,
 * starts a session, makes a listing from the folder and ends by expecting exit code 0. opened()
 * hands back the window that a key brought up, and closedBy() takes that window and presses a
 * close key until it is gone. Steps build on the ones before, so an ASSERT stops the test where
 * later steps would lack their window or node.
 */
#include "App/DesktopSmoke.h"

#include <QDir>
#include <QFile>

namespace DesktopSmoke {
namespace {

using WindowFaultsSmokeTest = DesktopSmokeTest;

// Everything the program shows, for a failure's message.
std::string everything(const DesktopSession& session)
{
    // Walks the top-level windows and not the main one alone, so that a dialog or popup in the way
    // shows up in the message.
    QString all;
    for (const AtSpiClient::Node& top : session.topLevels())
        all += describe(session, top);
    return all.toStdString();
}

// The top-level window these keys open over the main window, waited for.
std::optional<AtSpiClient::Node> opened(const DesktopSession& session, const QString& keys)
{
    // A window counts as new when it is not in this list, so the list must be taken before the
    // keys are pressed; taken after, it could already hold the window and the wait would find
    // nothing.
    const QList<AtSpiClient::Node> before = session.topLevels();
    // The key press names no window and goes to whatever has the focus, so the main window is
    // activated first.
    session.activate();
    session.bus().pressKeys(keys);
    return session.waitFor([&]() -> std::optional<AtSpiClient::Node> {
        // Menus are passed over, so that a popup is not mistaken for the sheet; an empty answer
        // keeps the wait going.
        for (const AtSpiClient::Node& top : session.topLevels())
            if (!before.contains(top) && session.bus().role(top) != QStringLiteral("menu"))
                return top;
        return std::nullopt;
    });
}

// Presses the close key (no more than twice: a window's tips go first, as with Escape) until the
// window goes; answers whether it went.
bool closedBy(const DesktopSession& session, const AtSpiClient::Node& window, const QString& keys = QStringLiteral("Ctrl+W"))
{
    const AtSpiClient& bus = session.bus();
    // A window that stays listed but no longer shows counts as gone too, so hiding it is as good
    // as destroying it.
    const auto gone = [&] { return !session.topLevels().contains(window) || !bus.showing(window); };
    // The window is looked at before each press: once it has gone, a second press would land on
    // whichever window has the focus next.
    for (int presses = 0; presses < 2 && !gone(); ++presses) {
        bus.pressKeys(keys);
        // The result is dropped on purpose: running out of time here leads to the second press, or
        // to the final answer, after ten seconds of waiting at most.
        session.waitUntil(gone, std::chrono::seconds(5));
    }
    return gone();
}

}  // namespace

TEST_F(WindowFaultsSmokeTest, ctrlWAndCtrlF4CloseEverySheetAndWindowThatEscapeCloses)
{
    // One photo and one clip give the row its two counts, and the clip is what Trim Clip needs
    // further down.
    const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {"1 front.jpg", "2 kitchen.mp4"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot, QStringLiteral("12 Elm Rd, Austin")));
    ASSERT_TRUE(session->waitForNamed(QStringLiteral("list item"), QStringLiteral("12 Elm Rd, 1 photo · 1 video")))
        << everything(*session);

    // New Listing, Reopen Archived Listing, Pre-flight and the render sheet, each from its key and
    // closed by one close key or the other: X11 binds Ctrl+W alone to Close.
    for (const auto& [keys, close] : {std::pair{QStringLiteral("Ctrl+N"), QStringLiteral("Ctrl+F4")},
                                      std::pair{QStringLiteral("Ctrl+Shift+O"), QStringLiteral("Ctrl+W")},
                                      std::pair{QStringLiteral("Ctrl+Shift+P"), QStringLiteral("Ctrl+F4")},
                                      std::pair{QStringLiteral("Ctrl+R"), QStringLiteral("Ctrl+W")}}) {
        // An unopened window ends the test, since it is dereferenced next. One that stays open is
        // only recorded, and the remaining pairs still run.
        const auto window = opened(*session, keys);
        ASSERT_TRUE(window) << keys.toStdString() << " opens a window\n" << everything(*session);
        EXPECT_TRUE(closedBy(*session, *window, close)) << keys.toStdString() << ": " << bus.name(*window).toStdString()
                                                        << " stays after " << close.toStdString() << "\n"
                                                        << everything(*session);
    }

    // Trim Clip, from the clip's menu on the Cinema tab.
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+3"));
    // The name is matched by its start, since more may follow the file name. A menu item of the
    // same name is passed over because the right click has to land on the tile.
    const auto tile = session->waitFor([&] {
        return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
            return bus.name(node).startsWith(QStringLiteral("Video 2 kitchen.mp4")) && bus.role(node) != QStringLiteral("menu item");
        });
    });
    ASSERT_TRUE(tile) << describe(*session, session->window()).toStdString();
    // Taken before the context menu and the trim window exist, as the count to return to once both
    // are closed.
    const QList<AtSpiClient::Node> before = session->topLevels();
    // Button 3 is the right button in X11's numbering.
    bus.click(bus.extents(*tile).center(), 3);
    const auto item = popupMenuItem(*session, QStringLiteral("Trim Clip\u2026"));
    ASSERT_TRUE(item);
    session->click(*item);
    std::optional<AtSpiClient::Node> trim;
    // This window comes from a click and not from a key, so it is found by its title instead of
    // through opened(). The node is stored outside the lambda because it is needed after the wait.
    ASSERT_TRUE(session->waitUntil([&] {
        for (const AtSpiClient::Node& top : session->topLevels())
            if (bus.name(top) == QStringLiteral("Trim Clip"))
                trim = top;
        return trim.has_value();
    })) << everything(*session);
    EXPECT_TRUE(closedBy(*session, *trim, QStringLiteral("Ctrl+F4"))) << everything(*session);
    // At most as many as before, not exactly as many: a tip that was up when the list was taken
    // may have gone since.
    EXPECT_TRUE(session->waitUntil([&] { return session->topLevels().size() <= before.size(); }))
        << "the trim window's tips go with it\n" << everything(*session);
    // closedBy() may press its key twice, and a press too many could have reached the main window.
    EXPECT_TRUE(bus.showing(session->window())) << "the main window stays";
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

TEST_F(WindowFaultsSmokeTest, aBlankNameIsRefusedAnUndoneDeleteComesBackFirstAndTheReportNamesEverySkippedFile)
{
    const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {"1 front.jpg", "2 porch.jpg", "3 den.jpg"});
    // Given some content, so that it is left out for its kind and not for being empty.
    QFile voice(QDir(shoot).filePath(QStringLiteral("voice.m4a")));
    ASSERT_TRUE(voice.open(QIODevice::WriteOnly) && voice.write("not a photo") > 0);
    voice.close();
    // A photo's extension with no bytes: opening the file for writing creates it, and nothing is
    // written, so emptiness is the reason to expect.
    QFile empty(QDir(shoot).filePath(QStringLiteral("4 empty.jpg")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot, QStringLiteral("12 Elm Rd, Austin")));

    // The import's alert names both files it left out.
    for (const QString& line : {QStringLiteral("voice.m4a is left out: a .m4a file is neither a photo nor a clip."),
                                QStringLiteral("4 empty.jpg cannot be read: it is empty.")}) {
        // The alert may be a window of its own, so all top levels are searched, and the line may
        // be part of a longer text, hence contains().
        EXPECT_TRUE(session->waitFor([&]() -> std::optional<AtSpiClient::Node> {
            for (const AtSpiClient::Node& top : session->topLevels())
                if (auto found = bus.find(top, [&](const AtSpiClient::Node& node) { return bus.name(node).contains(line); }))
                    return found;
            return std::nullopt;
        })) << line.toStdString() << "\n" << everything(*session);
    }
    const auto ok = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("OK"));
    ASSERT_TRUE(ok);
    session->click(*ok);
    // Five files less the two left out make three photos. The same text is looked for again after
    // the refused rename.
    const QString row = QStringLiteral("12 Elm Rd, 3 photos");
    ASSERT_TRUE(session->waitForNamed(QStringLiteral("list item"), row)) << everything(*session);

    // Property → Project Name → three no-break spaces → Return.
    const auto property = session->waitForNamed(QStringLiteral("page tab"), QStringLiteral("Property"));
    ASSERT_TRUE(property) << describe(*session, session->window()).toStdString();
    session->click(*property);
    const auto name = session->waitFor([&] { return textField(*session, session->window(), QStringLiteral("Project Name")); });
    ASSERT_TRUE(name) << describe(*session, session->window()).toStdString();
    session->click(*name);
    // Selecting the old name makes the typing replace it; without this the spaces would be added
    // to "12 Elm Rd" and the name would not be blank.
    bus.pressKeys(QStringLiteral("Ctrl+A"));
    // No-break spaces are blank to QString::trimmed(), but a check for the ordinary space
    // character alone would take them for a name.
    bus.typeText(QStringLiteral("\u00a0\u00a0\u00a0"));
    bus.pressKeys(QStringLiteral("Return"));
    EXPECT_TRUE(session->waitFor([&] {
        return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
            return bus.name(node).startsWith(QStringLiteral("A listing needs a name"));
        });
    })) << "the reason shows where the name was typed\n" << describe(*session, session->window()).toStdString();
    // The field has to go back to the stored name by itself, and may do so a moment after the
    // reason shows, hence the wait.
    EXPECT_TRUE(session->waitUntil([&] { return bus.text(*name) == QStringLiteral("12 Elm Rd"); })) << bus.text(*name).toStdString();
    EXPECT_TRUE(bus.findNamed(session->window(), QStringLiteral("list item"), row)) << "the sidebar keeps the name";
    EXPECT_FALSE(bus.name(session->window()).trimmed().isEmpty()) << "the window keeps its title";

    // Inventory → the first tile → Backspace → Ctrl+Z: it comes back first, for a reader too.
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+1"));
    ASSERT_EQ(waitForTiles(*session, 3).size(), 3);
    const auto first = bus.find(session->window(), [&](const AtSpiClient::Node& node) {
        return bus.name(node).startsWith(QStringLiteral("Photo 1 front.jpg")) && bus.role(node) == QStringLiteral("list item");
    });
    ASSERT_TRUE(first);
    session->click(*first);
    bus.pressKeys(QStringLiteral("BackSpace"));
    // Two tiles prove that the delete took place; without this step the three expected after
    // Ctrl+Z could be the three that were there before.
    ASSERT_EQ(waitForTiles(*session, 2).size(), 2);
    bus.pressKeys(QStringLiteral("Ctrl+Z"));
    const QStringList shown = waitForTiles(*session, 3);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Photo 1 front.jpg"))) << shown.join(u'|').toStdString();
    // The children are walked in the tree's own order as well: a tile put back as the last child
    // would read 2, 3, 1 here, wherever it is drawn.
    const auto list = bus.findNamed(session->window(), QStringLiteral("list"), QStringLiteral("Media tiles"));
    ASSERT_TRUE(list);
    QStringList walked;
    // Hidden children are skipped, and the name is cut at its first comma so that just the kind,
    // number and file name are compared.
    for (const AtSpiClient::Node& child : bus.children(*list))
        if (bus.showing(child) && bus.name(child).startsWith(QStringLiteral("Photo ")))
            walked.append(bus.name(child).section(u',', 0, 0));
    EXPECT_EQ(walked, (QStringList{QStringLiteral("Photo 1 front.jpg"), QStringLiteral("Photo 2 porch.jpg"),
                                   QStringLiteral("Photo 3 den.jpg")}))
        << "a reader walks the tiles in the order shown";
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
