/*
 * Checks the rules for stills that were set aside when a clip was made from them: when the shelf
 * shows, how stills come back, and what becomes of the clip's files. The first tests work on
 * copies of the stored project and call the shelf's functions directly. The swap test goes through
 * a listing with its own undo history, because the end of that history decides whether the clip's
 * folder is deleted. The last test takes the folder removal alone and tries paths it must refuse.
 */
#include "Features/MediaGrid/Editing/Shelf.h"

#include "Features/MediaGrid/Editing/ClipFolderRelease.h"
#include "GridEditFixture.h"
#include "Services/Composition/ClipPromotion/FileClaim.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using LaneFixtures::ids;
using LaneFixtures::letters;

namespace {

// Stills a–d; the clip e was made from b and c, which went to the shelf.
class ShelfTest : public GridEditFixture {
protected:
    ShelfTest() : GridEditFixture("ssssv")
    {
        // The cuts are seeded before b and c are excluded from the two film lanes, so the
        // exclusions apply to lanes already filled. The shelf order c, b differs from master
        // order, and z names no item in the listing.
        edit([](Project& project) {
            project.seedCutsFromPhotos();
            project.photos[4].sourceStillIDs = ids("bc");
            project.shelvedIDs = ids("cbz");
            for (const QUuid& still : ids("bc")) {
                project.setIncluded(still, RenderFormat::horizontal16x9, false);
                project.setIncluded(still, RenderFormat::vertical9x16, false);
            }
        });
    }
};

}  // namespace

TEST_F(ShelfTest, itShowsShelvedStillsInMasterOrderOnlyInFilmLaneCuration)
{
    // Three ids are shelved but two stills come back: z has no item behind it and is dropped.
    EXPECT_EQ(letters(Shelf::shelvedPhotos(stored())), "bc");
    EXPECT_EQ(Shelf::conformedClip(stored(), at('b'))->id, at('e'));
    EXPECT_EQ(Shelf::conformedClip(stored(), at('a')), std::nullopt);
    for (const RenderFormat film : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16, RenderFormat::portrait4x5})
        EXPECT_TRUE(Shelf::stripShown(stored(), curating(film)));
    for (const GridInputs& other : {curating(RenderFormat::ririv9x16), GridInputs{},
                                      clipFactory(), footageRoom(RenderFormat::horizontal16x9)})
        EXPECT_FALSE(Shelf::stripShown(stored(), other));

    // A shelf holding nothing but ids without items counts as empty, so the strip stays away even
    // in a film lane.
    Project onlyGone = stored();
    onlyGone.shelvedIDs = ids("z");
    EXPECT_FALSE(Shelf::stripShown(onlyGone, curating(RenderFormat::horizontal16x9)));
}

TEST_F(ShelfTest, returningTakesAStillOffTheShelfAndKeepingTheClipAlsoPutsItInBothFilms)
{
    Project project = stored();
    // A plain return touches the shelf list alone: b keeps its exclusion from the film lane.
    // Returning with the clip, below, also includes the still in both films and leaves e where it
    // is.
    Shelf::returnToGrid(project, at('b'));
    EXPECT_EQ(letters(project.shelvedIDs), "cz");
    EXPECT_FALSE(project.isIncluded(at('b'), RenderFormat::horizontal16x9));

    Shelf::returnKeepingClip(project, at('c'));
    EXPECT_EQ(letters(project.shelvedIDs), "z");
    EXPECT_TRUE(project.isIncluded(at('c'), RenderFormat::horizontal16x9));
    EXPECT_TRUE(project.isIncluded(at('c'), RenderFormat::vertical9x16));
    EXPECT_TRUE(project.isIncluded(at('e'), RenderFormat::horizontal16x9));

    // Returning everything also clears z, the id that no item answers to.
    Shelf::returnAll(project);
    EXPECT_TRUE(project.shelvedIDs.isEmpty());
}

TEST_F(ShelfTest, swapBackIsOneStepAndTheClipFolderGoesOnlyWithTheHistoryWhileTheClipIsOut)
{
    // The folder is made at the place derived from listing and clip ids, and the clip's stored
    // path must point into it for the release to accept it.
    const QString folder = FileClaim::itemFolder(id, at('e'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString clipPath = folder + QStringLiteral("/walk.mp4");
    QFile file(clipPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    edit([&](Project& project) { project.photos[4].path = clipPath; });

    {
        // The history has a scope of its own because its end is what is being tested. The listing
        // is declared after it and so is destroyed first.
        UndoManager history;
        GridListing shelfListing(binding(), history);
        ASSERT_TRUE(Shelf::swapBack(shelfListing, at('e')));
        EXPECT_EQ(master(), "abcd");
        // The swap takes b and c off the shelf together, as both are sources of e, and leaves z.
        EXPECT_TRUE(stored().shelvedIDs == ids("z"));
        EXPECT_TRUE(stored().isIncluded(at('b'), RenderFormat::horizontal16x9));
        EXPECT_EQ(history.undoTitle(), QStringLiteral("Undo Swap Back"));
        EXPECT_TRUE(QFile::exists(clipPath));
        history.undo();
        EXPECT_EQ(master(), "abcde");
    }
    EXPECT_TRUE(QFile::exists(clipPath));  // the undo brought the clip back: its file stays

    {
        UndoManager history;
        GridListing shelfListing(binding(), history);
        ASSERT_TRUE(Shelf::swapBack(shelfListing, at('e')));
        // The second try fails because e is already out of the project. No undo follows this time,
        // so when the block ends the clip is still out and its folder goes with the history.
        EXPECT_FALSE(Shelf::swapBack(shelfListing, at('e')));
    }
    EXPECT_FALSE(QDir(folder).exists());
}

TEST(ClipFolderRelease, onlyTheClipsOwnRealFolderUnderTheImportedMediaRootGoes)
{
    TempAppRoot root;
    const QUuid listingID = QUuid::createUuid();
    const QUuid clipID = QUuid::createUuid();
    const QString folder = FileClaim::itemFolder(listingID, clipID);
    const QString elsewhere = root.writeFile(QStringLiteral("Outside/walk.mp4"), "clip");

    // A path outside the clip's folder, another clip's folder, a link in its place: all stay.
    EXPECT_FALSE(ClipFolderRelease::removeClipFolder(listingID, clipID, elsewhere));
    // The parent directory must exist before a link can be placed where the clip's folder would
    // be. The path then reads correctly but leads outside, so it is refused and the linked file
    // survives.
    ASSERT_TRUE(QDir().mkpath(AppPaths::libraryMedia(listingID)));
    ASSERT_TRUE(QFile::link(QFileInfo(elsewhere).absolutePath(), folder));
    EXPECT_FALSE(ClipFolderRelease::removeClipFolder(listingID, clipID, folder + QStringLiteral("/walk.mp4")));
    EXPECT_TRUE(QFile::exists(elsewhere));
    // Removes the link itself, not what it points to, to make room for a real folder of the same
    // name.
    QFile::remove(folder);

    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(ClipFolderRelease::removeClipFolder(listingID, QUuid::createUuid(), folder + QStringLiteral("/walk.mp4")));
    // The path starts with the clip's folder as text, yet the ".." step resolves to a sibling x,
    // so comparing prefixes would not be enough.
    EXPECT_FALSE(ClipFolderRelease::removeClipFolder(listingID, clipID, folder + QStringLiteral("/../x/walk.mp4")));
    EXPECT_TRUE(QDir(folder).exists());
    // No walk.mp4 was created in this folder: the removal goes by the path's location and does not
    // need the file.
    EXPECT_TRUE(ClipFolderRelease::removeClipFolder(listingID, clipID, folder + QStringLiteral("/walk.mp4")));
    EXPECT_FALSE(QDir(folder).exists());
}
