/*
 * Exercises mergeProject, which takes the source id first and the target id second and folds the
 * source's listing into the target's. The tests fill the store with setProjects, merge, and read
 * the result back from the store, because the local Project values are copies that still hold the
 * state from before the merge. The cases cover media and cut order, ids and pairings, folder
 * references, the removal signal and the library folders on disk. Copying goes on after
 * mergeProject returns, so checks on copied files first wait until copyingProjectIDs is empty.
 */
#include "Services/Library/ListingOperations.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "support/LaneFixtures.h"
#include "support/ListingStoreFixture.h"
#include "support/StoreFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace StoreFixtures;
using LaneFixtures::letters;

namespace {

// Leaves both optional members empty, so two references made from the same path compare equal in
// the folder test.
FileRef folder(const QString& path)
{
    return FileRef{path, std::nullopt, std::nullopt};
}

// Keeps the order of the photos, so entry i belongs to photos[i] and the result can be sliced at
// the same index as the photo list.
QList<QUuid> photoIDs(const Project& project)
{
    QList<QUuid> out;
    for (const ProjectPhoto& photo : project.photos)
        out.append(photo.id);
    return out;
}

class ListingMergeTest : public ListingStoreFixture {
protected:
    ListingOperations& operations() { return library->operations(); }

    // Items a (still), b (video) and c (still) with every lane on a cut list of its own.
    static Project lettered(const QString& name)
    {
        // The media carry the fixed lane ids, while id, name and creation time come from
        // listing(name). Two lettered listings would therefore share their photo ids.
        Project project = LaneFixtures::listing("svs");
        const Project made = listing(name);
        project.id = made.id;
        project.name = made.name;
        project.createdAt = made.createdAt;
        // These two cuts hold the video alone and the Ririv cut holds all three items, which makes
        // it visible when a merge treats stills differently from one cut to another.
        project.horizontalCut = LaneFixtures::ids("b");
        project.verticalCut = LaneFixtures::ids("b");
        project.ririvCut = LaneFixtures::ids("abc");
        return project;
    }
};

}  // namespace

TEST_F(ListingMergeTest, mergingIntoItselfOrWithAnUnknownListingChangesNothing)
{
    const Project a = listing(QStringLiteral("A")), b = listing(QStringLiteral("B"));
    store->setProjects({a, b});
    // Taken after setProjects, so only changes made by the three merges can show up. Comparing the
    // whole list also catches a reordering.
    const QList<Project> before = store->projects();
    operations().mergeProject(a.id, a.id);
    operations().mergeProject(a.id, QUuid::createUuid());
    operations().mergeProject(QUuid::createUuid(), b.id);
    EXPECT_EQ(store->projects(), before);
}

TEST_F(ListingMergeTest, theSourcesMediaJoinTheEndOfTheTargetAndTheSourceIsGone)
{
    Project target = lettered(QStringLiteral("Target"));
    // Shortened from a, b, c to a alone: the expected cut a, still, clip then shows that incoming
    // media are appended to what the cut held, and that b and c are not pulled back in.
    target.ririvCut = LaneFixtures::ids("a");
    Project source = listing(QStringLiteral("Source"));
    ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/media/x.jpg"));
    // A tag is an edit that the file path alone cannot reproduce, so comparing whole photos below
    // fails if the merge rebuilds the item from its file.
    still.tag = MediaTag{QStringLiteral("interior"), std::nullopt, std::nullopt, QStringLiteral("kitchen"),
                         std::nullopt, std::nullopt, MediaTag::Source::manual, 1.0};
    ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/media/y.mov"));
    source.photos = {still, clip};
    source.name = QStringLiteral("Dropped");
    source.price = QStringLiteral("999");
    const Project other = listing(QStringLiteral("Other"));
    // The source sits in the middle, so taking it out must leave other followed by target.
    store->setProjects({other, source, target});

    operations().mergeProject(source.id, target.id);
    ASSERT_EQ(store->projects().size(), 2);
    const Project& merged = stored(target.id);
    EXPECT_EQ(store->projects().last().id, target.id);
    EXPECT_EQ(merged.name, QStringLiteral("Target"));
    EXPECT_EQ(merged.price, target.price);
    EXPECT_EQ(merged.photos.first(3), target.photos);
    EXPECT_EQ(merged.photos.sliced(3), source.photos);  // unclashing ids and every edit kept
    // Only the Ririv cut and the films without a still take the incoming media.
    EXPECT_EQ(*merged.ririvCut, (QList<QUuid>{LaneFixtures::id('a'), still.id, clip.id}));
    // The still is left out here: b stays first and only the incoming video follows it.
    EXPECT_EQ(*merged.horizontalCut, (QList<QUuid>{LaneFixtures::id('b'), clip.id}));
}

TEST_F(ListingMergeTest, aTargetWithoutARirivCutGetsNoCutEntries)
{
    Project target = lettered(QStringLiteral("Target"));
    // An absent cut is not the same as an empty one. Without it the incoming video stays out of
    // the horizontal cut too, although it joins that cut in the test above.
    target.ririvCut.reset();
    Project source = listing(QStringLiteral("Source"));
    source.photos = {ProjectPhoto::make(QStringLiteral("/media/y.mov"))};
    store->setProjects({source, target});

    operations().mergeProject(source.id, target.id);
    const Project& merged = stored(target.id);
    EXPECT_EQ(merged.photos.size(), 4);
    EXPECT_FALSE(merged.ririvCut);
    EXPECT_EQ(letters(merged.horizontalCut), "b");
    EXPECT_EQ(letters(merged.verticalCut), "b");
}

TEST_F(ListingMergeTest, aDuplicateMergedBackGetsFreshIdsAndItsPairingsFollowThem)
{
    Project target = lettered(QStringLiteral("Target"));
    // Pairs index 0 with index 2, which is why incoming[0] must later point at incomingIDs[2] and
    // not at the target's own c.
    target.photos[0].pairedWithID = LaneFixtures::id('c');
    store->setProjects({target});
    const auto copy = operations().duplicateProject(target.id);
    ASSERT_TRUE(copy);

    operations().mergeProject(copy->id, target.id);
    ASSERT_EQ(store->projects().size(), 1);
    const Project& merged = stored(target.id);
    ASSERT_EQ(merged.photos.size(), 6);
    EXPECT_EQ(merged.photos.first(3), target.photos);

    const QList<ProjectPhoto> incoming = merged.photos.sliced(3);
    const QList<QUuid> incomingIDs = photoIDs(merged).sliced(3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_FALSE(photoIDs(target).contains(incoming[i].id));
        // Id and pairing are the two fields that may differ, so they are set back to the target's
        // values and the full comparison then covers everything else.
        ProjectPhoto renamedBack = incoming[i];
        renamedBack.id = target.photos[i].id;
        renamedBack.pairedWithID = target.photos[i].pairedWithID;
        EXPECT_EQ(renamedBack, target.photos[i]);
    }
    EXPECT_EQ(incoming[0].pairedWithID, incomingIDs[2]);
    // The loop only compares against the target's ids; a set of size 3 shows that the new ids also
    // differ from one another.
    EXPECT_EQ(QSet<QUuid>(incomingIDs.begin(), incomingIDs.end()).size(), 3);
    EXPECT_EQ(*merged.ririvCut, LaneFixtures::ids("abc") + incomingIDs);
}

TEST_F(ListingMergeTest, aPairingWithAnotherListingsStillIsDropped)
{
    Project target = lettered(QStringLiteral("Target"));
    Project source = listing(QStringLiteral("Source"));
    ProjectPhoto first = ProjectPhoto::make(QStringLiteral("/media/1.jpg"));
    ProjectPhoto second = ProjectPhoto::make(QStringLiteral("/media/2.jpg"));
    ProjectPhoto stray = ProjectPhoto::make(QStringLiteral("/media/3.jpg"));
    first.pairedWithID = second.id;
    // This id does exist in the merged listing, so looking it up there would wrongly keep the
    // pairing. What counts is whether the partner came from the source.
    stray.pairedWithID = LaneFixtures::id('a');  // a still of the target, not of the source
    source.photos = {first, second, stray};
    store->setProjects({source, target});

    operations().mergeProject(source.id, target.id);
    const Project& merged = stored(target.id);
    ASSERT_EQ(merged.photos.size(), 6);
    // The target's three items come first, so first is at index 3 and stray at index 5.
    EXPECT_EQ(merged.photos[3].pairedWithID, second.id);
    EXPECT_FALSE(merged.photos[5].pairedWithID);
    EXPECT_EQ(merged.photos[0].pairedWithID, target.photos[0].pairedWithID);
}

TEST_F(ListingMergeTest, theSourcesFoldersAreRecordedOnTheTargetFolderReferenceFirst)
{
    Project target = listing(QStringLiteral("Target"));
    target.folderRef = folder(QStringLiteral("/shoots/target"));
    target.extraFolderRefs = {folder(QStringLiteral("/shoots/shared"))};
    Project source = listing(QStringLiteral("Source"));
    source.folderRef = folder(QStringLiteral("/shoots/source"));
    // The shared folder is on both sides and is expected twice: the target's extras come first,
    // then the source's main folder, then its extras, with no duplicates removed.
    source.extraFolderRefs = {folder(QStringLiteral("/shoots/extra")), folder(QStringLiteral("/shoots/shared"))};
    store->setProjects({target, source});

    operations().mergeProject(source.id, target.id);
    const Project& merged = stored(target.id);
    EXPECT_EQ(merged.folderRef, target.folderRef);
    EXPECT_EQ(merged.extraFolderRefs, (QList<FileRef>{folder(QStringLiteral("/shoots/shared")), folder(QStringLiteral("/shoots/source")),
                                                      folder(QStringLiteral("/shoots/extra")), folder(QStringLiteral("/shoots/shared"))}));
}

TEST_F(ListingMergeTest, theSourcesLibraryFolderGoesOnceTheTargetHasCopiedItsMedia)
{
    Project target = listing(QStringLiteral("Target"));
    // One file starts outside the library and the other inside the source's library folder; both
    // must end up in the target's.
    target.photos = {ProjectPhoto::make(fileIn(root.filePath(QStringLiteral("Card")), QStringLiteral("own.jpg")))};
    Project source = listing(QStringLiteral("Source"));
    const QString sourceLibrary = AppPaths::libraryMedia(source.id);
    source.photos = {ProjectPhoto::make(fileIn(sourceLibrary + QStringLiteral("/ITEM"), QStringLiteral("kept.jpg")))};
    store->setProjects({source, target});

    operations().mergeProject(source.id, target.id);
    ASSERT_TRUE(waitUntil([&] { return store->copyingProjectIDs().isEmpty(); }));

    const Project& merged = stored(target.id);
    ASSERT_EQ(merged.photos.size(), 2);
    for (const ProjectPhoto& photo : merged.photos) {
        // The trailing slash keeps a sibling folder whose name merely begins with the same text
        // from matching.
        EXPECT_TRUE(photo.path.startsWith(AppPaths::libraryMedia(target.id) + u'/')) << photo.path.toStdString();
        EXPECT_TRUE(QFile::exists(photo.path));
    }
    EXPECT_FALSE(QFile::exists(sourceLibrary));
}

TEST_F(ListingMergeTest, mergingAnnouncesTheSourcesRemovalAndNothingElse)
{
    const Project target = listing(QStringLiteral("Target")), source = listing(QStringLiteral("Source"));
    store->setProjects({target, source});
    QList<QUuid> removed;
    // Connected after setProjects, so filling the store is not counted. With no context object the
    // lambda runs directly when the signal is emitted, and no event loop is needed before reading
    // the list.
    QObject::connect(store.get(), &ProjectStore::projectRemoved, [&](const QUuid& id) { removed.append(id); });

    // The merges that must do nothing come first, while the source is still in the store.
    operations().mergeProject(source.id, source.id);
    operations().mergeProject(source.id, QUuid::createUuid());
    EXPECT_TRUE(removed.isEmpty());

    operations().mergeProject(source.id, target.id);
    // Comparing the whole list also rules out a second announcement and one for the target.
    EXPECT_EQ(removed, QList<QUuid>{source.id});
}

TEST_F(ListingMergeTest, aSourceStillCopyingIsStoppedUnlessTheTargetNowReliesOnItsLibraryFolder)
{
    // Nothing of the source's library folder is used by the target: its copy stops at once and
    // takes its partial folder with it.
    Project target = listing(QStringLiteral("Target"));
    Project source = listing(QStringLiteral("Source"));
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg"})
        source.photos.append(ProjectPhoto::make(fileIn(root.filePath(QStringLiteral("Card")), QString::fromLatin1(name))));
    store->setProjects({target, source});
    library->copier().copyIntoLibrary(source.id);
    operations().mergeProject(source.id, target.id);
    // Checked before waiting, because once the wait ends the list is empty and this would hold
    // whatever the merge did.
    EXPECT_FALSE(store->copyingProjectIDs().contains(source.id));
    ASSERT_TRUE(waitUntil([&] { return store->copyingProjectIDs().isEmpty(); }));

    // The source's media already lie in its library folder, and a second run of its copy is
    // going: the target takes those media over, so the run is left to end, and the folder stays
    // until the target's own copy has them.
    Project second = listing(QStringLiteral("Second"));
    const QString secondLibrary = AppPaths::libraryMedia(second.id);
    second.photos = {ProjectPhoto::make(fileIn(secondLibrary + QStringLiteral("/ITEM"), QStringLiteral("kept.jpg")))};
    // Replaces the whole store content, so the merged target is read back and carried over, not
    // the outdated local value.
    store->setProjects({stored(target.id), second});
    library->copier().copyIntoLibrary(second.id);
    operations().mergeProject(second.id, target.id);
    // Also checked before the wait, as the run must still be listed right after the merge.
    EXPECT_TRUE(store->copyingProjectIDs().contains(second.id));
    ASSERT_TRUE(waitUntil([&] { return store->copyingProjectIDs().isEmpty(); }));
    // Covers the media of both merges, those from the card folder and the one from the second
    // library folder.
    for (const ProjectPhoto& photo : stored(target.id).photos) {
        EXPECT_TRUE(photo.path.startsWith(AppPaths::libraryMedia(target.id) + u'/')) << photo.path.toStdString();
        EXPECT_TRUE(QFile::exists(photo.path)) << photo.path.toStdString();
    }
}
