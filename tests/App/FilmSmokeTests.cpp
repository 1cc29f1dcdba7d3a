#include "App/DesktopSmoke.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace DesktopSmoke {
namespace {

using FilmSmokeTest = DesktopSmokeTest;

// The name of the showing label that starts so, empty when there is none.
QString labelStarting(const DesktopSession& session, const QString& start)
{
    const AtSpiClient& bus = session.bus();
    const auto label = bus.find(session.window(), [&](const AtSpiClient::Node& node) {
        return bus.role(node) == QStringLiteral("label") && bus.name(node).startsWith(start);
    });
    return label ? bus.name(*label) : QString();
}

// The items of a menu in the menu bar, read without opening it.
QStringList menuItems(const DesktopSession& session, const QString& title)
{
    const AtSpiClient& bus = session.bus();
    QStringList items;
    const auto bar = bus.find(session.window(), [&](const AtSpiClient::Node& node) { return bus.role(node) == QStringLiteral("menu bar"); });
    if (!bar)
        return items;
    for (const AtSpiClient::Node& menu : bus.children(*bar))
        if (bus.name(menu) == title)
            for (const AtSpiClient::Node& popup : bus.children(menu))
                for (const AtSpiClient::Node& item : bus.children(popup))
                    items.append(bus.name(item));
    return items;
}

}  // namespace

TEST_F(FilmSmokeTest, theCinemaFilmIsBuiltFromTheBlueprintWithItsKeyAndUndone)
{
    // Named with their shot codes, so the blueprint orders them by zone: the front before the hall.
    const QString shoot = shootFolder(QStringLiteral("Clip Shoot"), {"1 hall A_01.mp4", "2 front E_01.mp4", "3 kitchen K_01.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot));
    // The shot codes of the names become the items' zone tags before the blueprint can use them.
    EXPECT_TRUE(session->waitUntil([&] {
        const QStringList tiles = tilesInOrder(*session);
        return tiles.size() == 3 && std::ranges::all_of(tiles, [](const QString& tile) { return tile.contains(QStringLiteral("one tag")) || tile.contains(QStringLiteral("Zone tag")); });
    })) << tilesInOrder(*session).join(u'\n').toStdString();

    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+3"));
    // The new listing's film holds its two clips, and holds them again once the build is undone.
    const QString two = QStringLiteral("2 shots \u00B7 plays left to right, top to bottom");
    EXPECT_TRUE(session->waitUntil([&] { return labelStarting(*session, QStringLiteral("2 shots")) == two; }))
        << labelStarting(*session, QStringLiteral("")).toStdString();
    bus.pressKeys(QStringLiteral("Ctrl+Alt+B"));
    EXPECT_TRUE(session->waitUntil([&] { return menuItems(*session, QStringLiteral("Edit")).contains(QStringLiteral("Undo Build Film")); }))
        << menuItems(*session, QStringLiteral("Edit")).join(u'\n').toStdString();
    bus.pressKeys(QStringLiteral("Ctrl+Z"));
    EXPECT_TRUE(session->waitUntil([&] { return labelStarting(*session, QStringLiteral("2 shots")) == two; }));
    EXPECT_TRUE(session->waitUntil([&] { return menuItems(*session, QStringLiteral("Edit")).contains(QStringLiteral("Redo Build Film")); }))
        << menuItems(*session, QStringLiteral("Edit")).join(u'\n').toStdString();
    EXPECT_EQ(chosenGridTab(*session), QStringLiteral("Cinema"));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

TEST_F(FilmSmokeTest, aListingRenderedFromItsSheetIsReportedInTheStatusBarWithItsFilmOnDisk)
{
    const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {"1 front.jpg", "2 porch.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot));
    ASSERT_EQ(waitForTiles(*session, 2).size(), 2);

    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+5"));
    ASSERT_TRUE(session->waitUntil([&] { return chosenGridTab(*session) == QStringLiteral("Ririv"); }));
    bus.pressKeys(QStringLiteral("Ctrl+R"));
    const auto startButton = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Start Render"));
    ASSERT_TRUE(startButton) << "Ctrl+R opens the render sheet";
    QString folder;
    for (const AtSpiClient::Node& top : session->topLevels())
        if (const auto saveTo = bus.find(top, [&](const AtSpiClient::Node& node) { return bus.name(node).startsWith(QStringLiteral("Save to: ")); }))
            folder = bus.name(*saveTo).mid(9).replace(QStringLiteral("~/"), home.path() + u'/');
    EXPECT_TRUE(folder.startsWith(home.path())) << folder.toStdString();
    session->click(*startButton);

    // The result leaves the bar by itself after a while, so it is read once, the moment it shows.
    QString rendered;
    EXPECT_TRUE(session->waitUntil([&] { return !(rendered = labelStarting(*session, QStringLiteral("Rendered"))).isEmpty(); }, std::chrono::minutes(3)))
        << describe(*session, session->window()).toStdString();
    EXPECT_EQ(rendered, QStringLiteral("Rendered \u2014 1 file"));
    QStringList films;
    for (QDirIterator it(folder, {QStringLiteral("*.mp4"), QStringLiteral("*.mov")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        if (const QFileInfo film(it.next()); film.size() > 0)
            films.append(film.filePath());
    EXPECT_EQ(films.size(), 1) << films.join(u'\n').toStdString();
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
