/*
 * Duplicates and deletes listings against a store and files in a temporary folder, then checks
 * both the stored list and what is left on disk. The listings a, b and c are the test's own
 * copies, so a test that edits b hands the whole list back with setProjects before it calls an
 * operation. The duplicate tests check which media a copy takes over, and the delete tests check
 * which folders may go with a listing. The last two tests call claimContainerMedia directly on
 * folders of their own, without any store.
 */
#include "Services/Library/ListingOperations.h"
#include "Platform/Tasks.h"
#include "Platform/TextForms.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "support/ListingStoreFixture.h"
#include "support/StoreFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace StoreFixtures;

namespace {

namespace fs = std::filesystem;

class ListingOperationsTest : public ThreeListingsFixture {
protected:
    ListingOperations& operations() { return library->operations(); }
};

// Creates the parent folders first, because opening a QFile for writing does not create them. A
// file that can't be opened is skipped silently and the path is returned all the same, so a failed
// setup only shows in the later checks.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

}  // namespace

TEST_F(ListingOperationsTest, aDuplicateIsNamedAfterItsSourceAndSitsRightBelowIt)
{
    const auto copy = operations().duplicateProject(b.id);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->id, b.id);
    EXPECT_EQ(names(), (QStringList{"A", "B", "B Copy", "C"}));
    // The returned value must equal the stored entry at index 2, directly after B at index 1.
    EXPECT_EQ(store->projects()[2], *copy);

    // Duplicating the copy appends to the copy's own name, so "B Copy" gives "B Copy Copy". It
    // lands at index 3, below its source and still above C.
    const auto second = operations().duplicateProject(copy->id);
    ASSERT_TRUE(second);
    EXPECT_EQ(names(), (QStringList{"A", "B", "B Copy", "B Copy Copy", "C"}));

    // Everything but the id and the name is the source's own, media ids included.
    Project expected = *copy;
    // Putting back the two fields that may differ allows one comparison of the whole project,
    // rather than a list of fields that would have to grow with the type.
    expected.id = b.id;
    expected.name = b.name;
    EXPECT_EQ(expected, b);
}

TEST_F(ListingOperationsTest, aDuplicateOwnsCopiesOfTheSourcesLibraryMediaAndOutlivesIt)
{
    // One photo lies inside b's library folder and the other outside the library. Only the first
    // is expected to get a file of the copy's own.
    ProjectPhoto inLibrary = ProjectPhoto::make(fileIn(AppPaths::libraryMedia(b.id) + QStringLiteral("/ITEM")));
    ProjectPhoto outside = ProjectPhoto::make(fileIn(root.filePath(QStringLiteral("Card/DCIM")), QStringLiteral("clip.mov")));
    b.photos = {inLibrary, outside};
    store->setProjects({a, b, c});

    const auto copy = operations().duplicateProject(b.id);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->photos.size(), 2);
    // The photo keeps its id across the duplication; only its path moves to the copy's library
    // folder.
    EXPECT_EQ(copy->photos[0].id, inLibrary.id);
    EXPECT_TRUE(copy->photos[0].path.startsWith(AppPaths::libraryMedia(copy->id) + u'/'));
    EXPECT_EQ(copy->photos[1], outside);

    // The source goes first, so the copy's file can only still exist if it doesn't depend on the
    // source's folder. The path is read back from the store to check what was really saved there.
    operations().deleteProject(b.id);
    EXPECT_FALSE(QFile::exists(AppPaths::libraryMedia(b.id)));
    EXPECT_TRUE(QFile::exists(stored(copy->id).photos[0].path));
    EXPECT_TRUE(QFile::exists(outside.path));
}

TEST_F(ListingOperationsTest, duplicatingAnUnknownListingChangesNothing)
{
    // An unknown id gives an empty result, and the list keeps its three entries.
    EXPECT_FALSE(operations().duplicateProject(QUuid::createUuid()));
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
}

// ---- Delete ----

TEST_F(ListingOperationsTest, deletingAnnouncesTheListingsRemovalOnceAndOnlyWhenItWasThere)
{
    QList<QUuid> removed;
    QObject::connect(store.get(), &ProjectStore::projectRemoved, [&](const QUuid& id) { removed.append(id); });
    operations().deleteProject(b.id);
    EXPECT_EQ(removed, QList<QUuid>{b.id});

    // Neither a repeated delete nor an id that was never stored may announce anything, so the list
    // still holds the single entry from the first delete.
    operations().deleteProject(b.id);
    operations().deleteProject(QUuid::createUuid());
    EXPECT_EQ(removed, QList<QUuid>{b.id});
}

TEST_F(ListingOperationsTest, deletingRemovesTheListingAndItsLibraryFolderAndKeepsTheOthersInOrder)
{
    const QString library = AppPaths::libraryMedia(b.id);
    fileIn(library + QStringLiteral("/ITEM"));
    // Both a and b are marked as being copied. Deleting b has to take out its id alone and leave
    // the mark of a.
    store->setCopyingProjectIDs({a.id, b.id});

    operations().deleteProject(b.id);
    EXPECT_EQ(names(), (QStringList{"A", "C"}));
    EXPECT_FALSE(QFile::exists(library));
    EXPECT_EQ(store->copyingProjectIDs(), QSet<QUuid>{a.id});
    // Runs the events already queued on this thread, so the second delete starts after any work
    // the first one posted.
    QCoreApplication::processEvents();

    // A second delete finds nothing to remove and fails silently.
    operations().deleteProject(b.id);
    EXPECT_EQ(names(), (QStringList{"A", "C"}));
}

TEST_F(ListingOperationsTest, deletingStopsTheListingsLibraryCopyAndLeavesNoCopiesBehind)
{
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg"})
        b.photos.append(ProjectPhoto::make(fileIn(root.filePath(QStringLiteral("Card")), QString::fromLatin1(name))));
    store->setProjects({a, b, c});
    library->copier().copyIntoLibrary(b.id);
    // Without a copy registered as running, the delete below would have nothing to stop and the
    // test would prove nothing.
    ASSERT_TRUE(store->copyingProjectIDs().contains(b.id));

    operations().deleteProject(b.id);
    EXPECT_TRUE(store->copyingProjectIDs().isEmpty());
    // The library is released before the store, and then all background tasks are awaited.
    // Checking the folder earlier could miss a late copy that creates it again after the delete.
    library.reset();
    store.reset();
    Tasks::shared().waitForAll();
    EXPECT_FALSE(QFile::exists(AppPaths::libraryMedia(b.id)));
    EXPECT_TRUE(QFile::exists(b.photos.first().path));
}

TEST_F(ListingOperationsTest, aLooseFilesListingTakesItsOwnFolderInsideTheLibraryWithIt)
{
    const QString loose = AppPaths::importedMedia() + QStringLiteral("/Loose Files 1");
    // The folder reference points to a folder named "Loose Files 1", not to the one libraryMedia
    // gives for b's id, so the delete has to handle it separately.
    b.folderRef = FileRef{loose, std::nullopt, std::nullopt};
    store->setProjects({a, b, c});
    fileIn(loose);

    operations().deleteProject(b.id);
    EXPECT_FALSE(QFile::exists(loose));
    // Only the listing's own folder goes; the library folder that holds it stays.
    EXPECT_TRUE(QFile::exists(AppPaths::importedMedia()));
}

TEST_F(ListingOperationsTest, deletingNeverRemovesAFolderOutsideTheLibrary)
{
    const QString user = root.filePath(QStringLiteral("Pictures/Listing"));
    const QString precious = AppPaths::applicationFolder() + QStringLiteral("/Precious");
    fileIn(user);
    fileIn(precious);
    fileIn(AppPaths::importedMedia() + QStringLiteral("/Other"));
    // Sub has to exist, because the paths below step through it and the file system can't resolve
    // "Sub/.." without it.
    QDir().mkpath(AppPaths::importedMedia() + QStringLiteral("/Sub"));

    // Each path either lies outside the library or resolves to the library itself or a folder
    // above it. For example, "Sub/../../Precious" goes into Sub, back to the library, up to the
    // application folder and from there into Precious, although its text begins with the library's
    // path.
    const QStringList storedPaths = {
        user,
        AppPaths::importedMedia() + QStringLiteral("/.."),               // the application folder
        AppPaths::importedMedia() + QStringLiteral("/Sub/../../Precious"),  // climbs out by text
        AppPaths::importedMedia() + QStringLiteral("/Sub/.."),           // the library itself
        AppPaths::importedMedia(),
    };
    for (const QString& path : storedPaths) {
        Project doomed = listing(QStringLiteral("Doomed"));
        doomed.folderRef = FileRef{path, std::nullopt, std::nullopt};
        // Each round starts with a new listing that carries one of the paths. The three files
        // checked afterwards stand for the user's folder, the application folder and the library,
        // and the path is printed when one is gone.
        store->setProjects({a, doomed});
        operations().deleteProject(doomed.id);
        EXPECT_TRUE(QFile::exists(user + QStringLiteral("/shot.jpg"))) << path.toStdString();
        EXPECT_TRUE(QFile::exists(precious + QStringLiteral("/shot.jpg"))) << path.toStdString();
        EXPECT_TRUE(QFile::exists(AppPaths::importedMedia() + QStringLiteral("/Other/shot.jpg"))) << path.toStdString();
    }
}

TEST_F(ListingOperationsTest, aLibraryFolderThatLinksOutsideIsNotFollowed)
{
    const QString outside = root.filePath(QStringLiteral("Elsewhere"));
    fileIn(outside);
    QDir().mkpath(AppPaths::importedMedia());
    // QFile::link takes the target first and the link's name second. The parent folder was created
    // above because linking doesn't create it. Here b's library folder is itself a link, and the
    // folder reference below is a second one to the same target.
    ASSERT_TRUE(QFile::link(outside, AppPaths::libraryMedia(b.id)));
    const QString linked = AppPaths::importedMedia() + QStringLiteral("/Linked");
    ASSERT_TRUE(QFile::link(outside, linked));
    b.folderRef = FileRef{linked, std::nullopt, std::nullopt};
    store->setProjects({a, b, c});

    operations().deleteProject(b.id);
    // Only the target's content is checked; what becomes of the two links is left open.
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/shot.jpg")));
}

TEST_F(ListingOperationsTest, aLibraryFolderStaysWhileAnotherListingStillUsesIt)
{
    const QString loose = AppPaths::importedMedia() + QStringLiteral("/Loose Files 1");
    const QString shot = fileIn(loose);
    b.folderRef = FileRef{loose, std::nullopt, std::nullopt};
    store->setProjects({a, b, c});
    // The duplicate carries the same folder reference as b, so two listings now use the loose
    // folder.
    const auto copy = operations().duplicateProject(b.id);
    ASSERT_TRUE(copy);

    // The source's library folder still holds a file that a remaining listing shows.
    fileIn(AppPaths::libraryMedia(b.id) + QStringLiteral("/ITEM"));
    Project user = c;
    user.photos.append(ProjectPhoto::make(AppPaths::libraryMedia(b.id) + QStringLiteral("/ITEM/shot.jpg")));
    store->restore(user);

    operations().deleteProject(b.id);
    // Both folders survive for different reasons: the duplicate still refers to the loose folder,
    // and c shows a photo from b's library folder.
    EXPECT_TRUE(QFile::exists(shot));
    EXPECT_TRUE(QFile::exists(AppPaths::libraryMedia(b.id) + QStringLiteral("/ITEM/shot.jpg")));

    // With the last listing that refers to it gone, the loose folder goes too.
    operations().deleteProject(copy->id);
    EXPECT_FALSE(QFile::exists(loose));
}

TEST(ContainerMediaClaimTest, eachClaimedItemGetsAFileOfItsOwnThatOutlivesTheSource)
{
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("ImportedMedia/SOURCE"));
    const QString duplicateFolder = temp.filePath(QStringLiteral("ImportedMedia/DUPLICATE"));

    Project duplicate = listing(QStringLiteral("Copy"));
    // Two files share the name room.jpg. Claimed by file name alone, the second would collide with
    // the first, which is why each gets a folder named after its photo's id.
    ProjectPhoto first = ProjectPhoto::make(writeFile(source + QStringLiteral("/A/room.jpg"), "first"));
    ProjectPhoto second = ProjectPhoto::make(writeFile(source + QStringLiteral("/B/room.jpg"), "second"));
    const QString externalPath = writeFile(temp.filePath(QStringLiteral("Volume/room.jpg")), "external");
    ProjectPhoto external = ProjectPhoto::make(externalPath);
    writeFile(temp.filePath(QStringLiteral("ImportedMedia/outside.jpg")), "asset");
    // This path begins with the source folder's text but steps out of it through "..", so a plain
    // prefix comparison would wrongly count it as inside.
    ProjectPhoto climbing = ProjectPhoto::make(source + QStringLiteral("/../outside.jpg"));
    duplicate.photos = {first, second, external, climbing};

    // The project is changed in place and the result is the number of claimed items: first and
    // second count, external and climbing keep their paths.
    EXPECT_EQ(ListingOperations::claimContainerMedia(duplicate, source, duplicateFolder), 2);

    const QString firstPath = duplicateFolder + u'/' + TextForms::uuidText(first.id) + QStringLiteral("/room.jpg");
    const QString secondPath = duplicateFolder + u'/' + TextForms::uuidText(second.id) + QStringLiteral("/room.jpg");
    EXPECT_EQ(duplicate.photos[0].path, firstPath);
    EXPECT_EQ(duplicate.photos[1].path, secondPath);
    EXPECT_EQ(duplicate.photos[2].path, externalPath);
    EXPECT_EQ(duplicate.photos[3].path, climbing.path);
    // Two links mean that the source's name and the new one share the same data on disk, so the
    // claim linked the file and did not copy its bytes.
    EXPECT_EQ(fs::hard_link_count(fs::path(QFile::encodeName(firstPath).toStdString())), 2u);

    // Removing the source takes away one name of each linked file; the data stays as long as the
    // other name exists.
    ASSERT_TRUE(QDir(source).removeRecursively());
    EXPECT_EQ(readFile(firstPath), QByteArray("first"));
    EXPECT_EQ(readFile(secondPath), QByteArray("second"));
}

TEST(ContainerMediaClaimTest, aSourceFolderNamedThroughALinkStillClaimsWhatLiesInItAndNothingItLinksOut)
{
    QTemporaryDir temp;
    const QString real = temp.filePath(QStringLiteral("Real/ImportedMedia/SOURCE"));
    const QString foreign = writeFile(temp.filePath(QStringLiteral("Private/tax.pdf")), "mine");
    ProjectPhoto inside = ProjectPhoto::make(writeFile(real + QStringLiteral("/A/room.jpg"), "room"));
    // Linked points to Real, so the same source folder has two spellings. The photos use the one
    // through Real and the claim is called with the one through Linked, so comparing the
    // unresolved text would find nothing inside.
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("Real")), temp.filePath(QStringLiteral("Linked"))));
    ASSERT_TRUE(QFile::link(foreign, real + QStringLiteral("/planted.pdf")));
    ProjectPhoto planted = ProjectPhoto::make(real + QStringLiteral("/planted.pdf"));
    Project duplicate = Project::make(QStringLiteral("Copy"), QString());
    duplicate.photos = {inside, planted};

    const QString duplicateFolder = temp.filePath(QStringLiteral("Real/ImportedMedia/DUPLICATE"));
    // Only room.jpg counts. The entry planted.pdf lies in the source folder by name but resolves
    // to a file in Private, so it is not claimed and keeps its path.
    EXPECT_EQ(ListingOperations::claimContainerMedia(duplicate, temp.filePath(QStringLiteral("Linked/ImportedMedia/SOURCE")),
                                                     duplicateFolder),
              1);
    EXPECT_EQ(duplicate.photos[0].path, duplicateFolder + u'/' + TextForms::uuidText(inside.id) + QStringLiteral("/room.jpg"));
    EXPECT_EQ(duplicate.photos[1].path, planted.path);
}
