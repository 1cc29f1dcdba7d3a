#include "Services/Library/LibraryCopy.h"
#include "Store/ProjectStore.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"
#include "support/FakeClock.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace StoreFixtures;

namespace {

QByteArray pattern(qsizetype size, char seed = 'a')
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 23);
    return bytes;
}

class LibraryCopyFiles : public ::testing::Test {
protected:
    QString write(const QString& relative, const QByteArray& bytes) { return root.writeFile(relative, bytes); }
    QByteArray read(const QString& path) { return readFile(path); }

    TempAppRoot root;
};

}  // namespace

TEST_F(LibraryCopyFiles, aCopyLandsWholeUnderItsNameAndLeavesNoOtherFileBehind)
{
    const QString source = write(QStringLiteral("card/DCIM/a.MOV"), pattern(3 * 1024 * 1024 + 7));
    const QString target = root.filePath(QStringLiteral("lib/item/a.MOV"));
    QDir().mkpath(QFileInfo(target).path());

    ASSERT_TRUE(LibraryCopy::place(source, target));
    EXPECT_EQ(read(target), read(source));
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.MOV")});
}

TEST_F(LibraryCopyFiles, aStoppedCopyLeavesNothingUnderTheDestinationName)
{
    const QString source = write(QStringLiteral("src/a.jpg"), pattern(4096));
    const QString target = root.filePath(QStringLiteral("lib/a.jpg"));
    QDir().mkpath(QFileInfo(target).path());
    std::stop_source stop;
    stop.request_stop();

    EXPECT_FALSE(LibraryCopy::place(source, target, stop.get_token()));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(LibraryCopyFiles, anExistingDestinationIsAdoptedOnlyWhenItsSizeMatchesTheSource)
{
    const QString source = write(QStringLiteral("src/a.jpg"), pattern(5000));

    // Same size: taken as the earlier run's copy, not written again.
    const QString sameSize = write(QStringLiteral("lib/1/a.jpg"), pattern(5000, 'K'));
    ASSERT_TRUE(LibraryCopy::place(source, sameSize));
    EXPECT_EQ(read(sameSize), pattern(5000, 'K'));

    // A truncated one is replaced by a whole copy.
    const QString truncated = write(QStringLiteral("lib/2/a.jpg"), pattern(1200));
    ASSERT_TRUE(LibraryCopy::place(source, truncated));
    EXPECT_EQ(read(truncated), read(source));

    // With the source gone there is nothing to compare; a destination is only ever complete.
    const QString kept = write(QStringLiteral("lib/3/gone.jpg"), pattern(10));
    EXPECT_TRUE(LibraryCopy::place(root.filePath(QStringLiteral("src/gone.jpg")), kept));

    // A source that already is its destination stays where it is.
    EXPECT_TRUE(LibraryCopy::place(source, source));
    EXPECT_FALSE(LibraryCopy::place(root.filePath(QStringLiteral("src/none.jpg")), root.filePath(QStringLiteral("src/none.jpg"))));
}

TEST_F(LibraryCopyFiles, onlyRegularMediaFilesAreEverRead)
{
    const QString secret = write(QStringLiteral("home/notes.txt"), "private");
    const QString folderNamedLikeMedia = root.filePath(QStringLiteral("src/folder.jpg"));
    QDir().mkpath(folderNamedLikeMedia);
    const QString pipe = root.filePath(QStringLiteral("src/pipe.mov"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString linkToSecret = root.filePath(QStringLiteral("src/link.jpg"));
    ASSERT_TRUE(QFile::link(secret, linkToSecret));
    const QString photo = write(QStringLiteral("src/real.jpg"), pattern(100));
    const QString linkToPhoto = root.filePath(QStringLiteral("src/alias.jpg"));
    ASSERT_TRUE(QFile::link(photo, linkToPhoto));

    struct Case {
        QString source;
        bool copyable;
    };
    const Case cases[] = {
        {secret, false}, {folderNamedLikeMedia, false}, {pipe, false},       {linkToSecret, false},
        {QStringLiteral("/dev/zero.jpg"), false},      {photo, true},        {linkToPhoto, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LibraryCopy::isCopyableSource(c.source), c.copyable) << c.source.toStdString();
        const QString target = root.filePath(QStringLiteral("lib/") + QFileInfo(c.source).fileName());
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_EQ(LibraryCopy::copyFile(c.source, target), c.copyable) << c.source.toStdString();
        EXPECT_EQ(QFile::exists(target), c.copyable) << c.source.toStdString();
    }
}

TEST_F(LibraryCopyFiles, aStoppedRunRemovesTheListingsLibraryFolder)
{
    const QString source = write(QStringLiteral("src/a.jpg"), pattern(100));
    const QString dir = root.filePath(QStringLiteral("lib/listing"));
    std::stop_source stop;
    stop.request_stop();

    const auto mapping = LibraryCopy::run({{QUuid::createUuid(), source}}, {}, dir, stop.get_token());
    EXPECT_TRUE(mapping.isEmpty());
    EXPECT_FALSE(QFile::exists(dir));
    EXPECT_TRUE(QFile::exists(source));
}

TEST_F(LibraryCopyFiles, verificationNamesEverySourceWhoseCopyDiffersInSizeOrAnyByte)
{
    const qsizetype big = 3 * 1024 * 1024 / 2;
    QByteArray early = pattern(big);
    early[10] = 'Z';  // far before the last MiB
    const LibraryCopy::Pair pairs[] = {
        {write(QStringLiteral("s/same.jpg"), pattern(big)), write(QStringLiteral("c/same.jpg"), pattern(big))},
        {write(QStringLiteral("s/empty.jpg"), {}), write(QStringLiteral("c/empty.jpg"), {})},
        {write(QStringLiteral("s/short.mov"), pattern(2000)), write(QStringLiteral("c/short.mov"), pattern(1999))},
        {write(QStringLiteral("s/early.mov"), pattern(big)), write(QStringLiteral("c/early.mov"), early)},
        {write(QStringLiteral("s/missing.mp4"), pattern(10)), root.filePath(QStringLiteral("c/missing.mp4"))},
        {root.filePath(QStringLiteral("s/gone.jpg")), write(QStringLiteral("c/gone.jpg"), pattern(10))},
        {write(QStringLiteral("s/small.png"), pattern(10)), write(QStringLiteral("c/small.png"), pattern(10))},
    };

    EXPECT_EQ(ProjectStore::verifyCopies(QList<LibraryCopy::Pair>(std::begin(pairs), std::end(pairs))),
              (QStringList{QStringLiteral("empty.jpg"), QStringLiteral("short.mov"), QStringLiteral("early.mov"),
                           QStringLiteral("missing.mp4"), QStringLiteral("gone.jpg")}));
    EXPECT_TRUE(ProjectStore::verifyCopies({}).isEmpty());
}

TEST(RetargetHeroes, rewritesStillAndFramePathsOfTheMapAndNothingElse)
{
    ThumbnailConfig config;
    config.headline = QStringLiteral("Just Listed");
    config.showAgentPhoto = false;
    config.pattern = QStringLiteral("split");
    ThumbnailHero still{QUuid::createUuid(), ThumbnailHero::Still{QStringLiteral("/card/a.jpg")}, 0.3};
    ThumbnailHero frame{QUuid::createUuid(), ThumbnailHero::VideoFrame{QStringLiteral("/card/b.mov"), 2.5}, std::nullopt};
    ThumbnailHero external{QUuid::createUuid(), ThumbnailHero::External{FileRef{QStringLiteral("/card/a.jpg"), {}, {}}}, {}};
    ThumbnailHero elsewhere{QUuid::createUuid(), ThumbnailHero::Still{QStringLiteral("/other/c.jpg")}, {}};
    config.heroes = {still, frame, external, elsewhere};
    const QHash<QString, QString> map{{QStringLiteral("/card/a.jpg"), QStringLiteral("/lib/1/a.jpg")},
                                      {QStringLiteral("/card/b.mov"), QStringLiteral("/lib/2/b.mov")}};

    const auto out = ProjectStore::retargetHeroes(config, map);
    ASSERT_TRUE(out);
    ThumbnailConfig expected = config;
    expected.heroes[0].source = ThumbnailHero::Still{QStringLiteral("/lib/1/a.jpg")};
    expected.heroes[1].source = ThumbnailHero::VideoFrame{QStringLiteral("/lib/2/b.mov"), 2.5};
    EXPECT_EQ(*out, expected);

    EXPECT_EQ(ProjectStore::retargetHeroes(config, {}), config);
    EXPECT_EQ(ProjectStore::retargetHeroes(std::nullopt, map), std::nullopt);
}

// ---- The store's copy runs ----

namespace {

class LibraryCopyStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<ProjectStore>(ProjectStore::Setup{AppPaths::applicationFolder(), &root.defaults(), clock});
        QObject::connect(store.get(), &ProjectStore::copyingProjectIDsChanged, [this] { ++copyingChanges; });
    }
    // A pending save waits on the fake clock, so the copies are awaited by their marks.
    void TearDown() override { EXPECT_TRUE(settle()); }

    // A listing over real media in two source folders, with bookmarked references to both.
    Project addListing()
    {
        Project listing = StoreFixtures::listing(QStringLiteral("12 Elm"));
        const QString one = root.filePath(QStringLiteral("card/one"));
        const QString two = root.filePath(QStringLiteral("card/two"));
        QDir().mkpath(one);
        QDir().mkpath(two);
        listing.photos = {ProjectPhoto::make(MediaFixtures::writeJpeg(one + QStringLiteral("/IMG_1.jpg"), {32, 24})),
                          ProjectPhoto::make(MediaFixtures::writeJpeg(two + QStringLiteral("/IMG_1.jpg"), {24, 32})),
                          ProjectPhoto::make(MediaFixtures::writeClip(two + QStringLiteral("/clip.mp4")))};
        listing.folderRef = FileRef::make(one);
        listing.extraFolderRefs = {FileRef::make(two)};
        store->setProjects({listing});
        return listing;
    }
    const Project& current() const { return store->projects().at(0); }
    QString libraryPath(const Project& listing, int item) const
    {
        return AppPaths::libraryMedia(listing.id) + u'/' + TextForms::uuidText(listing.photos.at(item).id) + u'/' +
               QFileInfo(listing.photos.at(item).path).fileName();
    }
    bool settle() { return waitUntil([this] { return store->copyingProjectIDs().isEmpty(); }); }

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<ProjectStore> store;
    int copyingChanges = 0;
};

}  // namespace

TEST_F(LibraryCopyStore, everyItemGetsItsOwnCopyAndTheListingThenReliesOnItsLibraryFolderAlone)
{
    Project listing = addListing();
    ThumbnailConfig covers;
    covers.heroes = {{QUuid::createUuid(), ThumbnailHero::Still{listing.photos.at(1).path}, {}},
                     {QUuid::createUuid(), ThumbnailHero::External{FileRef{QStringLiteral("/x/logo.png"), {}, {}}}, {}}};
    listing.thumbnailConfig = covers;
    store->setProjects({listing});

    store->copyIntoLibrary(listing.id);
    EXPECT_TRUE(store->copyingProjectIDs().contains(listing.id));
    ASSERT_TRUE(settle());

    for (int i = 0; i < 3; ++i) {
        const QString copy = libraryPath(listing, i);
        EXPECT_EQ(current().photos.at(i).path, copy);
        EXPECT_EQ(readFile(copy), readFile(listing.photos.at(i).path));
    }
    // Two sources named alike, each in the folder of its own item.
    EXPECT_NE(current().photos.at(0).path, current().photos.at(1).path);
    EXPECT_EQ(QFileInfo(current().photos.at(1).path).fileName(), QStringLiteral("IMG_1.jpg"));

    EXPECT_EQ(current().folderRef, (FileRef{AppPaths::libraryMedia(listing.id), std::nullopt, std::nullopt}));
    EXPECT_TRUE(current().extraFolderRefs.isEmpty());
    ASSERT_TRUE(current().thumbnailConfig);
    EXPECT_EQ(current().thumbnailConfig->heroes.at(0).source,
              ThumbnailHero::Source(ThumbnailHero::Still{libraryPath(listing, 1)}));
    EXPECT_EQ(current().thumbnailConfig->heroes.at(1), covers.heroes.at(1));

    const QList<LibraryCopy::Pair> pairs = {{listing.photos.at(0).path, libraryPath(listing, 0)},
                                            {listing.photos.at(2).path, libraryPath(listing, 2)}};
    EXPECT_TRUE(ProjectStore::verifyCopies(pairs).isEmpty());
}

TEST_F(LibraryCopyStore, aMissingSourceKeepsItsPathAndTheListingKeepsItsSourceReferences)
{
    const Project listing = addListing();
    QFile::remove(listing.photos.at(1).path);

    store->copyIntoLibrary(listing.id);
    ASSERT_TRUE(settle());

    EXPECT_EQ(current().photos.at(0).path, libraryPath(listing, 0));
    EXPECT_EQ(current().photos.at(1).path, listing.photos.at(1).path);
    EXPECT_EQ(current().photos.at(2).path, libraryPath(listing, 2));
    EXPECT_EQ(current().folderRef, listing.folderRef);
    EXPECT_EQ(current().extraFolderRefs, listing.extraFolderRefs);
    EXPECT_TRUE(current().folderRef->bookmark.has_value());
}

TEST_F(LibraryCopyStore, requestsDuringARunFoldIntoOneFurtherRunThatCopiesOnlyTheNewMedia)
{
    Project listing = addListing();
    store->copyIntoLibrary(listing.id);

    // Media appended while the first run copies: that run does not see them.
    listing.photos.append(ProjectPhoto::make(MediaFixtures::writePng(root.filePath(QStringLiteral("card/late.png")), {8, 8})));
    store->setProjects({listing});
    for (int i = 0; i < 3; ++i)
        store->copyIntoLibrary(listing.id);
    ASSERT_TRUE(settle());

    // Started, applied, started again, applied: one further run, no more.
    EXPECT_EQ(copyingChanges, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(current().photos.at(i).path, libraryPath(listing, i)) << i;
    EXPECT_TRUE(current().extraFolderRefs.isEmpty());
}

TEST_F(LibraryCopyStore, aListingGoneBeforeItsCopyEndsIsNotBroughtBack)
{
    const Project listing = addListing();
    store->copyIntoLibrary(listing.id);
    store->setProjects({});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(store->projects().isEmpty());

    store->copyIntoLibrary(QUuid::createUuid());
    EXPECT_TRUE(store->copyingProjectIDs().isEmpty());
}
