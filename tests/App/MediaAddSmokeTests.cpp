#include "App/DesktopSmoke.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace DesktopSmoke {
namespace {

using MediaAddSmokeTest = DesktopSmokeTest;

std::string everything(const DesktopSession& session)
{
    QString all;
    for (const AtSpiClient::Node& top : session.topLevels())
        all += describe(session, top);
    return all.toStdString();
}

// Anything showing in any of the program's windows whose name holds the text.
std::optional<AtSpiClient::Node> saying(const DesktopSession& session, const QString& text)
{
    return session.waitFor([&]() -> std::optional<AtSpiClient::Node> {
        for (const AtSpiClient::Node& top : session.topLevels())
            if (auto found = session.bus().find(top, [&](const AtSpiClient::Node& node) {
                    return session.bus().name(node).contains(text);
                }))
                return found;
        return std::nullopt;
    });
}

// The newest showing dialog named so.
std::optional<AtSpiClient::Node> dialogNamed(const DesktopSession& session, const QString& name)
{
    const QList<AtSpiClient::Node> tops = session.topLevels();
    for (auto top = tops.crbegin(); top != tops.crend(); ++top)
        if (session.bus().role(*top) == QStringLiteral("dialog") && session.bus().name(*top) == name)
            return *top;
    return std::nullopt;
}

}  // namespace

// Ctrl+O adds three photos and a pipe named like one: the pipe is never opened and the alert says
// why it was left out; then Fabricate Clips opens by Ctrl+K and Escape closes it, leaving the
// listing as it was.
TEST_F(MediaAddSmokeTest, anAddByKeysNamesThePipeItLeftOutAndFabricateClipsClosesByEscape)
{
    const QString shoot = shootFolder(QStringLiteral("Birch Shoot"), {"1 front.jpg", "2 porch.jpg", "3 side.jpg"});
    const QString more = shootFolder(QStringLiteral("Birch More"), {"4 yard.jpg", "5 deck.jpg", "6 hall.jpg"});
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(more).filePath(QStringLiteral("pipe_photo.jpg"))).constData(), 0600), 0);
    playsPreviews = true;  // the sheet's preview

    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot, QStringLiteral("7 Birch Ln")));
    ASSERT_EQ(waitForTiles(*session, 3).size(), 3) << everything(*session);

    // The panel takes the typed paths, each in quotes.
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+O"));
    const auto picker = session->waitFor([&] {
        return dialogNamed(*session, QStringLiteral("Add folders or individual photos/clips to this listing."));
    });
    ASSERT_TRUE(picker) << everything(*session);
    // The typed folder is chosen whole when the panel has found it among its rows by then, else
    // entered; then its files' names are typed, each in quotes.
    bus.typeText(more);
    bus.pressKeys(QStringLiteral("Return"));
    const auto pickerGone = [&] { return !session->topLevels().contains(*picker) || !bus.showing(*picker); };
    const auto shows = [&](const QString& name) {
        return bus.find(*picker, [&](const AtSpiClient::Node& node) {
            return bus.name(node) == name && bus.showing(node);
        }).has_value();
    };
    ASSERT_TRUE(session->waitUntil([&] {
        return pickerGone() || (shows(QStringLiteral("pipe_photo.jpg")) && shows(QStringLiteral("6 hall.jpg")));
    })) << everything(*session);
    if (!pickerGone()) {
        const QString names = QStringLiteral("\"4 yard.jpg\" \"5 deck.jpg\" \"6 hall.jpg\" \"pipe_photo.jpg\"");
        bus.typeText(names);
        ASSERT_TRUE(session->waitUntil([&] {
            return bus.find(*picker, [&](const AtSpiClient::Node& node) { return bus.text(node) == names; }).has_value();
        })) << describe(*session, *picker).toStdString();
        for (int tries = 0; tries < 3 && !pickerGone(); ++tries) {
            bus.pressKeys(QStringLiteral("Return"));
            session->waitUntil(pickerGone, std::chrono::seconds(3));
        }
    }
    ASSERT_TRUE(pickerGone()) << everything(*session);

    EXPECT_TRUE(saying(*session, QStringLiteral("Added 3 items."))) << everything(*session);
    EXPECT_TRUE(saying(*session, QStringLiteral("pipe_photo.jpg is left out: it is a named pipe, not a regular file.")))
        << everything(*session);
    const auto ok = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("OK"));
    ASSERT_TRUE(ok) << everything(*session);
    session->click(*ok);
    ASSERT_EQ(waitForTiles(*session, 6).size(), 6) << everything(*session);

    // Renamed in another program while the window stays as it is, and put back: the tile says so
    // each time, told by the window's watch of the folders (the shoot's and the library's copy).
    const auto copies = [&] {
        QStringList found;
        for (QDirIterator it(home.path(), {QStringLiteral("4 yard.jpg")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            found.append(it.next());
        return found;
    };
    ASSERT_TRUE(session->waitUntil([&] { return copies().size() == 2; })) << copies().join(u' ').toStdString();
    const auto yardTile = [&] {
        for (const QString& tile : tilesInOrder(*session))
            if (tile.contains(QStringLiteral("4 yard.jpg")))
                return tile;
        return QString();
    };
    const QStringList yards = copies();
    for (const QString& path : yards)
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".kept")));
    EXPECT_TRUE(session->waitUntil([&] { return yardTile().contains(QStringLiteral(", file missing")); }))
        << yardTile().toStdString();
    for (const QString& path : yards)
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(".kept"), path));
    EXPECT_TRUE(session->waitUntil([&] {
        const QString tile = yardTile();
        return !tile.isEmpty() && !tile.contains(QStringLiteral(", file missing"));
    })) << yardTile().toStdString();

    // Fabricate Clips over the Ririv cut, and Escape.
    const auto bar = session->waitFor([&] { return bus.findNamed(session->window(), {}, QStringLiteral("Grid tabs")); });
    ASSERT_TRUE(bar);
    const auto ririv = bus.find(*bar, [&](const AtSpiClient::Node& node) {
        return bus.role(node) == QStringLiteral("page tab") && bus.name(node).startsWith(QStringLiteral("Ririv"));
    });
    ASSERT_TRUE(ririv) << describe(*session, *bar).toStdString();
    session->click(*ririv);
    ASSERT_TRUE(session->waitUntil([&] { return chosenGridTab(*session).startsWith(QStringLiteral("Ririv")); }));
    const QStringList tiles = waitForTiles(*session, 6);
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+K"));
    const auto sheet = session->waitFor([&] { return dialogNamed(*session, QStringLiteral("Fabricate Clips")); },
                                        std::chrono::seconds(60));
    ASSERT_TRUE(sheet) << everything(*session);
    ASSERT_TRUE(session->waitForNamed(QStringLiteral("filler"), QStringLiteral("9:16 crop"), std::chrono::seconds(60)))
        << describe(*session, *sheet).toStdString();
    bus.pressKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(session->waitUntil([&] { return !dialogNamed(*session, QStringLiteral("Fabricate Clips")); }))
        << everything(*session);
    EXPECT_EQ(waitForTiles(*session, 6), tiles) << "Escape changes nothing the sheet did not";
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
