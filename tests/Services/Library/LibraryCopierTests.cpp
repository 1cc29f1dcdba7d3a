/*
 * Tests how a listing's media is copied into its library folder and how the listing is then
 * pointed at the copies. A request marks the listing in the store's copyingProjectIDs and returns;
 * the mark clears when the run has ended. The tests therefore start a run, wait for the marks to
 * empty and read the listing back from the store. A source folder reference with a bookmark,
 * together with an existing library folder, is the sign of an unfinished copy, and a launch uses
 * it to start again.
 */
#include "Services/Library/LibraryCopier.h"
#include "Services/Library/LibraryCopy.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"
#include "support/FakeClock.h"
#include "support/ListingStoreFixture.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace StoreFixtures;

TEST(RetargetHeroesTest, rewritesStillAndFramePathsOfTheMapAndNothingElse)
{
    ThumbnailConfig config;
    config.headline = QStringLiteral("Just Listed");
    config.showAgentPhoto = false;
    config.pattern = QStringLiteral("split");
    ThumbnailHero still{QUuid::createUuid(), ThumbnailHero::Still{QStringLiteral("/card/a.jpg")}, 0.3};
    ThumbnailHero frame{QUuid::createUuid(), ThumbnailHero::VideoFrame{QStringLiteral("/card/b.mov"), 2.5}, std::nullopt};
    // Has the same path as the still, which the map does contain. Only its kind of source keeps it
    // from being rewritten.
    ThumbnailHero external{QUuid::createUuid(), ThumbnailHero::External{FileRef{QStringLiteral("/card/a.jpg"), {}, {}}}, {}};
    ThumbnailHero elsewhere{QUuid::createUuid(), ThumbnailHero::Still{QStringLiteral("/other/c.jpg")}, {}};
    config.heroes = {still, frame, external, elsewhere};
    const QHash<QString, QString> map{{QStringLiteral("/card/a.jpg"), QStringLiteral("/lib/1/a.jpg")},
                                      {QStringLiteral("/card/b.mov"), QStringLiteral("/lib/2/b.mov")}};

    const auto out = LibraryCopier::retargetHeroes(config, map);
    ASSERT_TRUE(out);
    // Starting from a copy of the input means that the headline, the pattern, the hero ids and the
    // 0.3 must all come through unchanged. The frame keeps its 2.5 as well; only its path is new.
    ThumbnailConfig expected = config;
    expected.heroes[0].source = ThumbnailHero::Still{QStringLiteral("/lib/1/a.jpg")};
    expected.heroes[1].source = ThumbnailHero::VideoFrame{QStringLiteral("/lib/2/b.mov"), 2.5};
    EXPECT_EQ(*out, expected);

    // An empty map changes nothing, and no configuration stays none instead of becoming an empty
    // one.
    EXPECT_EQ(LibraryCopier::retargetHeroes(config, {}), config);
    EXPECT_EQ(LibraryCopier::retargetHeroes(std::nullopt, map), std::nullopt);
}

// ---- Copy runs ----

namespace {

class LibraryCopyRunsTest : public ListingStoreFixture {
protected:
    void SetUp() override
    {
        // Connected before a copy can start, so the counter sees both changes of a run: the mark
        // set and the mark cleared.
        QObject::connect(store.get(), &ProjectStore::copyingProjectIDsChanged, [this] { ++copyingChanges; });
    }
    // A pending save waits on the fake clock, so the copies are awaited by their marks.
    void TearDown() override { EXPECT_TRUE(settle()); }

    LibraryCopier& copier() { return library->copier(); }

    // A listing over real media in two source folders, with bookmarked references to both.
    Project addListing()
    {
        Project listing = StoreFixtures::listing(QStringLiteral("12 Elm"));
        const QString one = root.filePath(QStringLiteral("card/one"));
        const QString two = root.filePath(QStringLiteral("card/two"));
        QDir().mkpath(one);
        QDir().mkpath(two);
        // Two photos share the name IMG_1.jpg but have swapped dimensions, so their contents
        // differ. If one copy overwrote the other, the comparison of bytes would show it.
        listing.photos = {ProjectPhoto::make(MediaFixtures::writeJpeg(one + QStringLiteral("/IMG_1.jpg"), {32, 24})),
                          ProjectPhoto::make(MediaFixtures::writeJpeg(two + QStringLiteral("/IMG_1.jpg"), {24, 32})),
                          ProjectPhoto::make(MediaFixtures::writeClip(two + QStringLiteral("/clip.mp4")))};
        // FileRef::make adds a bookmark, unlike the plain references written out elsewhere in
        // these tests. Whether the bookmark is still there tells a listing that relies on its
        // sources from one that has moved to the library.
        listing.folderRef = FileRef::make(one);
        listing.extraFolderRefs = {FileRef::make(two)};
        store->setProjects({listing});
        return listing;
    }
    const Project& current() const { return store->projects().at(0); }
    // The path a copy should have: the listing's media folder, then a folder named by the item's
    // id, then the file name of the source. The id folder is what keeps two files named IMG_1.jpg
    // apart.
    QString libraryPath(const Project& listing, int item) const
    {
        return AppPaths::libraryMedia(listing.id) + u'/' + TextForms::uuidText(listing.photos.at(item).id) + u'/' +
               QFileInfo(listing.photos.at(item).path).fileName();
    }
    // True at once when no listing is marked, so it is of use only after a request has set its
    // mark.
    bool settle() { return waitUntil([this] { return store->copyingProjectIDs().isEmpty(); }); }

    int copyingChanges = 0;
};

}  // namespace

TEST_F(LibraryCopyRunsTest, everyItemGetsItsOwnCopyAndTheListingThenReliesOnItsLibraryFolderAlone)
{
    Project listing = addListing();
    ThumbnailConfig covers;
    // The still shows the second photo, whose file name the first one shares, so finding its copy
    // by name alone could pick the wrong one.
    covers.heroes = {{QUuid::createUuid(), ThumbnailHero::Still{listing.photos.at(1).path}, {}},
                     {QUuid::createUuid(), ThumbnailHero::External{FileRef{QStringLiteral("/x/logo.png"), {}, {}}}, {}}};
    listing.thumbnailConfig = covers;
    // Stored again because addListing() saved the listing before it had covers.
    store->setProjects({listing});

    // Whoever waits for the mark to clear, as the card import's check does, must find the copies.
    QStringList pathsWhenCleared;
    // Runs at the moment the marks change and notes the paths the store holds then. If the mark
    // were cleared before the new paths were applied, the card's paths would be noted and the
    // comparison below would fail.
    QObject::connect(store.get(), &ProjectStore::copyingProjectIDsChanged, [&] {
        if (!store->copyingProjectIDs().contains(listing.id))
            pathsWhenCleared = {current().photos.at(0).path, current().photos.at(2).path};
    });
    copier().copyIntoLibrary(listing.id);
    // The mark is set before the request returns. A caller who waits right away therefore cannot
    // mistake a run that has not begun for one that is over.
    EXPECT_TRUE(store->copyingProjectIDs().contains(listing.id));
    ASSERT_TRUE(settle());
    EXPECT_EQ(pathsWhenCleared, (QStringList{libraryPath(listing, 0), libraryPath(listing, 2)}));

    for (int i = 0; i < 3; ++i) {
        const QString copy = libraryPath(listing, i);
        EXPECT_EQ(current().photos.at(i).path, copy);
        EXPECT_EQ(readFile(copy), readFile(listing.photos.at(i).path));
    }
    // Two sources named alike, each in the folder of its own item.
    EXPECT_NE(current().photos.at(0).path, current().photos.at(1).path);
    EXPECT_EQ(QFileInfo(current().photos.at(1).path).fileName(), QStringLiteral("IMG_1.jpg"));

    // The new reference has no bookmark, and the extra folders are dropped, as no item is read
    // from the card any more.
    EXPECT_EQ(current().folderRef, (FileRef{AppPaths::libraryMedia(listing.id), std::nullopt, std::nullopt}));
    EXPECT_TRUE(current().extraFolderRefs.isEmpty());
    ASSERT_TRUE(current().thumbnailConfig);
    EXPECT_EQ(current().thumbnailConfig->heroes.at(0).source,
              ThumbnailHero::Source(ThumbnailHero::Still{libraryPath(listing, 1)}));
    EXPECT_EQ(current().thumbnailConfig->heroes.at(1), covers.heroes.at(1));

    const QList<LibraryCopy::Pair> pairs = {{listing.photos.at(0).path, libraryPath(listing, 0)},
                                            {listing.photos.at(2).path, libraryPath(listing, 2)}};
    EXPECT_TRUE(LibraryCopy::verify(pairs).isEmpty());
}

TEST_F(LibraryCopyRunsTest, aMissingSourceKeepsItsPathAndTheListingKeepsItsSourceReferences)
{
    const Project listing = addListing();
    // Removed before the request, so the run finds two of its three sources.
    QFile::remove(listing.photos.at(1).path);

    copier().copyIntoLibrary(listing.id);
    ASSERT_TRUE(settle());

    // One missing file does not undo the others: items 0 and 2 move to their copies, and item 1
    // keeps its old path.
    EXPECT_EQ(current().photos.at(0).path, libraryPath(listing, 0));
    EXPECT_EQ(current().photos.at(1).path, listing.photos.at(1).path);
    EXPECT_EQ(current().photos.at(2).path, libraryPath(listing, 2));
    // The listing still needs the card for one item, so its source references stay, bookmarks
    // included. That also leaves it in the state that incompleteCopies() picks out for another
    // attempt.
    EXPECT_EQ(current().folderRef, listing.folderRef);
    EXPECT_EQ(current().extraFolderRefs, listing.extraFolderRefs);
    EXPECT_TRUE(current().folderRef->bookmark.has_value());
}

TEST_F(LibraryCopyRunsTest, requestsDuringARunFoldIntoOneFurtherRunThatCopiesOnlyTheNewMedia)
{
    Project listing = addListing();
    copier().copyIntoLibrary(listing.id);

    // Media appended while the first run copies: that run does not see them.
    listing.photos.append(ProjectPhoto::make(MediaFixtures::writePng(root.filePath(QStringLiteral("card/late.png")), {8, 8})));
    // Replaces the stored listing while the first run is under way. That run must put its paths
    // into this newer version without losing the late photo.
    store->setProjects({listing});
    // Three requests during one run must not queue three runs.
    for (int i = 0; i < 3; ++i)
        copier().copyIntoLibrary(listing.id);
    ASSERT_TRUE(settle());

    // Started, applied, started again, applied: one further run, no more.
    EXPECT_EQ(copyingChanges, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(current().photos.at(i).path, libraryPath(listing, i)) << i;
    EXPECT_TRUE(current().extraFolderRefs.isEmpty());
}

TEST_F(LibraryCopyRunsTest, aListingGoneBeforeItsCopyEndsIsNotBroughtBack)
{
    const Project listing = addListing();
    copier().copyIntoLibrary(listing.id);
    // The listing disappears while its mark is set. The run still has to clear the mark, or
    // settle() would never succeed, but it must not write the listing back.
    store->setProjects({});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(store->projects().isEmpty());

    // An unknown id is ignored without setting a mark, so nobody waits for a run that will not
    // come.
    copier().copyIntoLibrary(QUuid::createUuid());
    EXPECT_TRUE(store->copyingProjectIDs().isEmpty());
}

TEST_F(LibraryCopyRunsTest, onlyCopiesThatStartedAndNeverFinishedAreResumed)
{
    // Builds a listing from the two signs that matter: a bookmark on its folder reference says the
    // sources are still relied on, and an existing library folder says that copying had begun.
    auto withFolder = [](const char* name, bool bookmarked, bool libraryFolder) {
        Project project = StoreFixtures::listing(QString::fromLatin1(name));
        project.folderRef = FileRef{QStringLiteral("/Volumes/Card"),
                                    bookmarked ? std::optional<QByteArray>("bookmark") : std::nullopt, std::nullopt};
        if (libraryFolder)
            QDir().mkpath(AppPaths::libraryMedia(project.id));
        return project;
    };
    const Project interrupted = withFolder("Interrupted", true, true);
    const Project finished = withFolder("Finished", false, true);
    const Project neverStarted = withFolder("Never started", true, false);
    Project noFolder = StoreFixtures::listing(QStringLiteral("No folder"));
    QDir().mkpath(AppPaths::libraryMedia(noFolder.id));

    // Only the listing with both signs counts. A finished one has lost its bookmark, one never
    // started has no library folder, and the last has a library folder but no source reference to
    // copy from.
    EXPECT_EQ(LibraryCopier::incompleteCopies({finished, interrupted, neverStarted, noFolder}), QList<QUuid>{interrupted.id});
}

TEST(LibraryCopyResumptionTest, aCopyAQuitCutShortStartsAgainWhenTheLibraryLaunches)
{
    TempAppRoot root;
    auto clock = std::make_shared<FakeClock>();
    const QString card = root.filePath(QStringLiteral("card"));
    Project interrupted = StoreFixtures::listing(QStringLiteral("Interrupted"));
    interrupted.photos = {ProjectPhoto::make(MediaFixtures::writeJpeg(card + QStringLiteral("/IMG_1.jpg"), {32, 24}))};
    interrupted.folderRef = FileRef::make(card);
    // The folder made by hand, together with the bookmarked reference above, imitates what a quit
    // in the middle of copying leaves behind.
    QDir().mkpath(AppPaths::libraryMedia(interrupted.id));
    {
        // This first store only writes the records to disk. It is gone before the second one opens
        // the same folder.
        ProjectStore store({AppPaths::applicationFolder(), &root.defaults(), clock});
        store.setProjects({interrupted});
        store.saveNow();
    }

    ProjectStore store({AppPaths::applicationFolder(), &root.defaults(), clock});
    ListingLibrary library(store);
    // Building the library starts nothing; the copy begins with launch(), and its mark is already
    // set when that call returns.
    EXPECT_TRUE(store.copyingProjectIDs().isEmpty());
    library.launch();
    EXPECT_EQ(store.copyingProjectIDs(), QSet<QUuid>{interrupted.id});
    ASSERT_TRUE(waitUntil([&] { return store.copyingProjectIDs().isEmpty(); }));
    // The same end state as after an ordinary complete run. Without a bookmark, the next launch
    // will not take the copy up again.
    EXPECT_EQ(store.projects().at(0).folderRef, (FileRef{AppPaths::libraryMedia(interrupted.id), std::nullopt, std::nullopt}));
}
