/*
 * Runs the program twice over one home folder: the first run makes a listing from a photo and
 * three clips and quits, one clip is then renamed and another deleted on disk, and the second run
 * must report both. The files change while no session is running, so what the second run shows has
 * to come from its own look at the disk. The checks follow the loss from the grid's tiles to the
 * film's shots to the refused render, all read from accessible names on the bus.
 */
#include "App/DesktopSmoke.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace DesktopSmoke {
namespace {

using MissingFilesSmokeTest = DesktopSmokeTest;

// Every file of that name under the folder: the shoot's own and the listing's copy.
QStringList filesNamed(const QString& folder, const QString& name)
{
    QStringList found;
    // The name is used as a wildcard pattern, so characters such as * or [ in it would match more
    // than one name. Without QDir::Hidden the walk would also skip hidden folders and miss a copy
    // kept in one.
    for (QDirIterator it(folder, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        found.append(it.next());
    return found;
}

}  // namespace

TEST_F(MissingFilesSmokeTest, filesRenamedAndDeletedOutsideShowOnTilesAndShotsAndTheRenderIsRefusedNamingBoth)
{
    const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {"1 front.jpg", "2 hall.mp4", "3 den.mp4", "4 yard.mp4"});
    auto session = start();
    ASSERT_TRUE(session->started());
    ASSERT_TRUE(makeListingFrom(*session, shoot, QStringLiteral("12 Elm Rd, Austin")));
    ASSERT_EQ(waitForTiles(*session, 4).size(), 4);
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();

    // One clip renamed and one deleted, wherever the program may look for them.
    const QStringList renamed = filesNamed(home.path(), QStringLiteral("2 hall.mp4"));
    const QStringList deleted = filesNamed(home.path(), QStringLiteral("3 den.mp4"));
    // An empty list would let the loops below pass without touching a file, and the failure would
    // only show up much later, at the tiles.
    ASSERT_FALSE(renamed.isEmpty());
    ASSERT_FALSE(deleted.isEmpty());
    for (const QString& path : renamed)
        ASSERT_TRUE(QFile::rename(path, QDir(QFileInfo(path).path()).filePath(QStringLiteral("2 hall renamed.mp4"))));
    for (const QString& path : deleted)
        ASSERT_TRUE(QFile::remove(path));

    session = start();
    ASSERT_TRUE(session->started());
    // Taken after the second start because session now points to a new object; a reference from
    // the first run would not outlive it.
    const AtSpiClient& bus = session->bus();
    const auto row = session->waitFor([&] {
        return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
            return bus.role(node) == QStringLiteral("list item") && bus.name(node).startsWith(QStringLiteral("12 Elm Rd"));
        });
    });
    ASSERT_TRUE(row) << describe(*session, session->window()).toStdString();
    session->click(*row);
    const QStringList tiles = waitForTiles(*session, 4);
    // Still four: a clip whose file is gone keeps its tile and is marked, not dropped.
    ASSERT_EQ(tiles.size(), 4) << describe(*session, session->window()).toStdString();
    for (const QString& tile : tiles) {
        const bool gone = tile.startsWith(QStringLiteral("Video 2 hall.mp4")) || tile.startsWith(QStringLiteral("Video 3 den.mp4"));
        // Compared both ways, so a mark on "1 front.jpg" or "4 yard.mp4" fails just as a missing
        // mark on "2 hall.mp4" does.
        EXPECT_EQ(tile.contains(QStringLiteral(", file missing")), gone) << tile.toStdString();
    }

    // The Cinema film holds the clips: its shots say which item each is, and which are missing.
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+3"));
    for (const QString& shot : {QStringLiteral("video 2 hall.mp4, file missing"), QStringLiteral("video 3 den.mp4, file missing"),
                                QStringLiteral("video 4 yard.mp4")})
        EXPECT_TRUE(session->waitFor([&] {
            return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
                const QString name = bus.name(node);
                // Matching the end of the name makes the third case a negative check: a shot
                // ending in "video 4 yard.mp4, file missing" does not end in ", video 4 yard.mp4".
                return name.startsWith(QStringLiteral("Shot ")) && name.endsWith(QStringLiteral(", ") + shot);
            });
        })) << shot.toStdString() << "\n" << describe(*session, session->window()).toStdString();

    bus.pressKeys(QStringLiteral("Ctrl+R"));
    const auto startButton = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Start Render"));
    ASSERT_TRUE(startButton) << "Ctrl+R opens the render sheet";
    session->click(*startButton);
    // Found by its opening words alone, so a wrong file list or wording fails the full comparison
    // below with both texts printed, instead of running out the wait.
    const auto failed = session->waitFor([&] {
        return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
            return bus.name(node).startsWith(QStringLiteral("2 files are missing"));
        });
    });
    ASSERT_TRUE(failed) << describe(*session, session->window()).toStdString();
    EXPECT_EQ(bus.name(*failed), QStringLiteral("2 files are missing: 2 hall.mp4, 3 den.mp4. They were renamed, moved or "
                                                 "deleted since they were added. Put them back or remove them from the "
                                                 "film, then render again."));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
