#include "App/DesktopSmoke.h"

#include <QDir>

namespace DesktopSmoke {

using WindowTourSmokeTest = DesktopSmokeTest;

namespace WindowTour {

void settle(const DesktopSession& session, int milliseconds = 800)
{
    session.waitUntil([] { return false; }, std::chrono::milliseconds(milliseconds));
}

QString faultsIn(const DesktopSession& session, const AtSpiClient::Node& root)
{
    return namingFaults(session, root).join(u'\n');
}

// A showing top-level window of that name, if there is one now.
std::optional<AtSpiClient::Node> topLevelNamed(const DesktopSession& session, const QString& name)
{
    for (const AtSpiClient::Node& top : session.topLevels())
        if (session.bus().name(top) == name)
            return top;
    return std::nullopt;
}

QString everyWindow(const DesktopSession& session)
{
    QString all;
    for (const AtSpiClient::Node& top : session.topLevels())
        all += session.bus().role(top) + QStringLiteral(" \"") + session.bus().name(top) + QStringLiteral("\"\n") +
               describe(session, top);
    return all;
}

bool gone(const DesktopSession& session, const QString& window)
{
    return session.waitUntil([&] { return !topLevelNamed(session, window); }, std::chrono::seconds(10));
}

// The tab of the section switch, which bears the name of a grid tab too.
std::optional<AtSpiClient::Node> sectionTab(const DesktopSession& session, const QString& name)
{
    const AtSpiClient& bus = session.bus();
    const auto row = bus.findNamed(session.window(), QStringLiteral("page tab list"), QStringLiteral("Section"));
    return row ? bus.findNamed(*row, QStringLiteral("page tab"), name) : std::nullopt;
}

// Every tile of the window whose own state reads as showing, hidden ancestors or not: what a
// reader that asks each object, rather than walking down from the window, would announce.
QStringList tilesReadAsShowing(const DesktopSession& session, const AtSpiClient::Node& node)
{
    const AtSpiClient& bus = session.bus();
    QStringList found;
    for (const AtSpiClient::Node& child : bus.children(node)) {
        if (bus.role(child) == QStringLiteral("list item") && bus.name(child).startsWith(QStringLiteral("Photo ")) &&
            bus.showing(child))
            found.append(bus.name(child));
        found += tilesReadAsShowing(session, child);
    }
    return found;
}

// Opens the settings window with Ctrl+, and shows its tab of that name.
std::optional<AtSpiClient::Node> settingsTab(const DesktopSession& session, const QString& tab)
{
    session.activate();
    session.bus().pressKeys(QStringLiteral("Ctrl+,"));
    const auto settings = session.waitForNamed({}, QStringLiteral("Settings"));
    if (!settings)
        return std::nullopt;
    const auto node = session.waitFor([&] { return session.bus().findNamed(*settings, QStringLiteral("page tab"), tab); });
    if (!node)
        return std::nullopt;
    session.click(*node);
    settle(session);
    return settings;
}

}  // namespace WindowTour

using namespace WindowTour;

// The tour of a new user, by keyboard and screen reader: the start page names the keys that
// leave the grid, the folder panel opens among the user's pictures, every control of every window
// has a name of its own, the settings close on their keys, the section switch tells which section
// shows, a render asked for from the branding section brings the listing back, and the About box
// tells the version and the libraries' licences.
TEST_F(WindowTourSmokeTest, everyWindowNamesItsControlsAndEveryEnabledCommandAnswers)
{
    const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {"1 front.jpg", "2 porch.jpg", "3 side.jpg", "4 hall.jpg"});
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
    // The clip setup sheet plays its previews.
    playsPreviews = true;
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();

    const auto keyboard = bus.findNamed(session->window(), {}, QStringLiteral("Keyboard"));
    ASSERT_TRUE(keyboard) << describe(*session, session->window()).toStdString();
    EXPECT_TRUE(bus.description(*keyboard).contains(QStringLiteral("Ctrl+Tab · F6: Leave the grid (with Shift: back)")))
        << bus.description(*keyboard).toStdString();

    // The folder panel of a new listing opens among the user's pictures.
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+N"));
    const auto choose = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Choose Folder…"));
    ASSERT_TRUE(choose);
    session->click(*choose);
    const QString pictures = QDir(home.path()).filePath(QStringLiteral("Pictures"));
    EXPECT_TRUE(session->waitForNamed(QStringLiteral("combo box"), pictures)) << "the panel looks in " << pictures.toStdString();
    bus.pressKeys(QStringLiteral("Escape"));
    ASSERT_TRUE(gone(*session, QStringLiteral("Pick the shoot's media folder(s).")));
    bus.pressKeys(QStringLiteral("Escape"));
    ASSERT_TRUE(gone(*session, QStringLiteral("New Listing")));

    session->activate();
    ASSERT_TRUE(makeListingFrom(*session, shoot));
    ASSERT_EQ(waitForTiles(*session, 4).size(), 4);
    EXPECT_EQ(faultsIn(*session, session->window()), QString()) << describe(*session, session->window()).toStdString();

    // Every tab of the settings window; what is typed is kept when Escape closes it, and Ctrl+W
    // closes it too.
    for (const QString& tab : {QStringLiteral("API Keys"), QStringLiteral("General"), QStringLiteral("AI"),
                               QStringLiteral("AI Controls"), QStringLiteral("Presets"), QStringLiteral("You")}) {
        const auto settings = settingsTab(*session, tab);
        ASSERT_TRUE(settings) << tab.toStdString();
        EXPECT_EQ(faultsIn(*session, *settings), QString()) << tab.toStdString() << "\n" << describe(*session, *settings).toStdString();
    }
    {
        const auto settings = settingsTab(*session, QStringLiteral("You"));
        ASSERT_TRUE(settings);
        const auto name = textField(*session, *settings, QStringLiteral("Your name"));
        ASSERT_TRUE(name) << describe(*session, *settings).toStdString();
        session->click(*name);
        bus.typeText(QStringLiteral("Dana Reyes"));
        ASSERT_TRUE(session->waitUntil([&] { return bus.text(*name) == QStringLiteral("Dana Reyes"); }));
        bus.pressKeys(QStringLiteral("Escape"));
        EXPECT_TRUE(gone(*session, QStringLiteral("Settings"))) << "Escape closes the settings";
    }
    {
        const auto settings = settingsTab(*session, QStringLiteral("You"));
        ASSERT_TRUE(settings);
        const auto name = textField(*session, *settings, QStringLiteral("Your name"));
        ASSERT_TRUE(name);
        EXPECT_EQ(bus.text(*name), QStringLiteral("Dana Reyes")) << "what was typed is kept";
        bus.pressKeys(QStringLiteral("Ctrl+W"));
        EXPECT_TRUE(gone(*session, QStringLiteral("Settings"))) << "Ctrl+W closes the settings";
    }

    // The branding section: the switch tells it is chosen, the listing's tiles are no longer read.
    const auto branding = sectionTab(*session, QStringLiteral("Branding"));
    ASSERT_TRUE(branding) << describe(*session, session->window()).toStdString();
    session->click(*branding);
    ASSERT_TRUE(session->waitUntil([&] { return bus.hasState(*branding, AtSpiClient::stateSelected); }));
    EXPECT_FALSE(bus.hasState(*sectionTab(*session, QStringLiteral("Listings")), AtSpiClient::stateSelected));
    EXPECT_TRUE(session->waitUntil([&] { return tilesReadAsShowing(*session, session->window()).isEmpty(); }))
        << tilesReadAsShowing(*session, session->window()).join(u'\n').toStdString();
    EXPECT_EQ(faultsIn(*session, session->window()), QString()) << describe(*session, session->window()).toStdString();

    // Ctrl+R from there brings the listing back and opens its render sheet.
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+R"));
    const auto start = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Start Render"));
    ASSERT_TRUE(start) << "Ctrl+R in the branding section opens the render sheet";
    EXPECT_TRUE(bus.hasState(*sectionTab(*session, QStringLiteral("Listings")), AtSpiClient::stateSelected));
    for (const AtSpiClient::Node& top : session->topLevels())
        if (bus.role(top) == QStringLiteral("dialog"))
            EXPECT_EQ(faultsIn(*session, top), QString()) << describe(*session, top).toStdString();
    bus.pressKeys(QStringLiteral("Escape"));
    ASSERT_TRUE(session->waitUntil([&] { return !session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Start Render"),
                                                                        std::chrono::milliseconds(200)); }));

    // The clip setup sheet of the Ririv cut with a shot taken out of it.
    const auto ririv = bus.find(session->window(), [&](const AtSpiClient::Node& node) {
        return bus.role(node) == QStringLiteral("page tab") && bus.name(node).startsWith(QStringLiteral("Ririv"));
    });
    ASSERT_TRUE(ririv);
    session->click(*ririv);
    ASSERT_TRUE(session->waitUntil([&] { return chosenGridTab(*session).startsWith(QStringLiteral("Ririv")); }));
    const auto porch = session->waitFor([&] {
        return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
            return bus.role(node) == QStringLiteral("list item") && bus.name(node).startsWith(QStringLiteral("Photo 2 porch.jpg"));
        });
    });
    ASSERT_TRUE(porch);
    session->click(*porch);
    settle(*session);
    bus.pressKeys(QStringLiteral("Backspace"));
    settle(*session);
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+K"));
    const auto left = session->waitFor([&]() -> std::optional<AtSpiClient::Node> {
        const auto list = session->waitForNamed(QStringLiteral("list"), QStringLiteral("Not in this cut"), std::chrono::seconds(1));
        return list ? bus.findNamed(*list, QStringLiteral("list item"), QStringLiteral("2 porch.jpg")) : std::nullopt;
    }, std::chrono::seconds(60));
    EXPECT_TRUE(left) << "the shot left out reads by its name";
    const auto clips = topLevelNamed(*session, QStringLiteral("Fabricate Clips"));
    ASSERT_TRUE(clips);
    EXPECT_EQ(faultsIn(*session, *clips), QString()) << describe(*session, *clips).toStdString();
    const auto done = bus.findNamed(*clips, QStringLiteral("push button"), QStringLiteral("Done"));
    ASSERT_TRUE(done);
    session->click(*done);
    ASSERT_TRUE(gone(*session, QStringLiteral("Fabricate Clips")));

    // Help ▸ About Quintara: the version and the libraries' licences, closed with Escape.
    const auto help = session->waitForNamed(QStringLiteral("menu item"), QStringLiteral("Help"));
    ASSERT_TRUE(help);
    session->click(*help);
    const auto about = popupMenuItem(*session, QStringLiteral("About Quintara"));
    ASSERT_TRUE(about) << "the Help menu has About Quintara";
    session->click(*about);
    const auto box = session->waitForNamed({}, QStringLiteral("About Quintara"));
    ASSERT_TRUE(box) << everyWindow(*session).toStdString();
    const auto text = bus.find(*box, [&](const AtSpiClient::Node& node) {
        return bus.name(node).startsWith(QStringLiteral("Quintara, version "));
    });
    ASSERT_TRUE(text) << describe(*session, *box).toStdString();
    for (const char* library : {"FFmpeg ", "x264 ", "Qt ", "libcurl ", "OpenCV ", "Exiv2 ", "libheif ", "libsodium ", "QtKeychain "})
        EXPECT_TRUE(bus.name(*text).contains(u'\n' + QString::fromUtf8(library))) << library;
    EXPECT_TRUE(bus.name(*text).contains(QStringLiteral("GNU GPL"))) << bus.name(*text).toStdString();
    bus.pressKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(gone(*session, QStringLiteral("About Quintara")));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

// Two small things a new user meets: Tab leaves Market Sweep's box of sites as it leaves every
// other field, and an archive exported where its save panel opens is one the archive browser lists.
TEST_F(WindowTourSmokeTest, tabLeavesTheSweepsSitesAndAnExportedArchiveShowsInTheBrowser)
{
    const QString shoot = shootFolder(QStringLiteral("Elm Shoot"), {"1 front.jpg", "2 porch.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot, QStringLiteral("12 Elm Rd, Austin")));
    const auto listing = session->waitForNamed(QStringLiteral("list item"), QStringLiteral("12 Elm Rd, 2 photos"));
    ASSERT_TRUE(listing) << describe(*session, session->window()).toStdString();

    session->click(*listing, 3);
    const auto exportItem = popupMenuItem(*session, QStringLiteral("Export Archive…"));
    ASSERT_TRUE(exportItem);
    session->click(*exportItem);
    const auto core = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Core"));
    ASSERT_TRUE(core) << "the export asks what to bundle";
    session->click(*core);
    const QString archives = QDir(home.path()).filePath(QStringLiteral("Videos/Quintara Libraries"));
    EXPECT_TRUE(session->waitForNamed(QStringLiteral("combo box"), archives)) << "the save panel looks in " << archives.toStdString()
                                                                              << "\n" << everyWindow(*session).toStdString();
    // The name is filled in: Return saves it where the panel opened.
    bus.pressKeys(QStringLiteral("Return"));
    const auto ok = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("OK"), std::chrono::seconds(60));
    ASSERT_TRUE(ok) << "the export tells its outcome";
    session->click(*ok);
    settle(*session);
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+Shift+O"));
    EXPECT_TRUE(session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Reopen 12 Elm Rd")))
        << "the archive browser lists the archive just exported";
    bus.pressKeys(QStringLiteral("Escape"));
    settle(*session);

    const auto branding = sectionTab(*session, QStringLiteral("Branding"));
    ASSERT_TRUE(branding);
    session->click(*branding);
    const auto menu = session->waitFor([&] {
        return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
            return bus.name(node) == QStringLiteral("New") && bus.role(node) != QStringLiteral("label");
        });
    });
    ASSERT_TRUE(menu);
    session->click(*menu);
    const auto sweepItem = popupMenuItem(*session, QStringLiteral("Market Sweep…"));
    ASSERT_TRUE(sweepItem);
    session->click(*sweepItem);
    const auto sites = session->waitForNamed({}, QStringLiteral("Brokerage sites"));
    ASSERT_TRUE(sites);
    session->click(*sites);
    bus.typeText(QStringLiteral("hilltoprealty.com"));
    ASSERT_TRUE(session->waitUntil([&] { return bus.text(*sites) == QStringLiteral("hilltoprealty.com"); }));
    bus.forgetFocus();
    bus.pressKeys(QStringLiteral("Tab"));
    EXPECT_TRUE(session->waitUntil([&] { return bus.focused() && *bus.focused() != *sites; }, std::chrono::seconds(5)))
        << "Tab leaves the box";
    EXPECT_EQ(bus.text(*sites), QStringLiteral("hilltoprealty.com")) << "no tab was typed into it";
    bus.pressKeys(QStringLiteral("Escape"));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
