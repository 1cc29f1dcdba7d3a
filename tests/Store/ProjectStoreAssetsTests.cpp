/*
 * Checks which files the store may delete or link on its own: old brand assets, and media shared
 * between a listing and its duplicate. Cleanup gathers the names that stored records use, then
 * removes other entries once they are past a grace period, and it must hold back when the records
 * were not fully read. The tests set file times by hand to place entries on either side of that
 * period. Other cases cover duplicates getting links of their own, and which unfinished media
 * copies are picked up again.
 */
#include "Store/ProjectStore.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace StoreFixtures;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

// encodeName gives the bytes the file system uses, so Qt and the standard library name the same
// file.
fs::path native(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// Writes a file (folders made as needed) last changed `age` ago.
QString writeAged(const QString& path, std::chrono::hours age, const QByteArray& bytes = "asset")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed open gives an empty path, which makes the checks that use it fail.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    // Closing flushes the bytes, which would set the time to now, so the time is changed
    // afterwards.
    file.close();
    fs::last_write_time(native(path), fs::file_time_type::clock::now() - age);
    return path;
}

// Sets the time of something that already exists. For a folder, call it after its contents are
// made, because adding an entry renews the folder's own time.
void age(const QString& path, std::chrono::hours age)
{
    fs::last_write_time(native(path), fs::file_time_type::clock::now() - age);
}

FileRef refTo(const QString& path)
{
    return FileRef{path, std::nullopt, std::nullopt};
}

// These two ages lie on either side of the grace period: an unreferenced asset eight days old
// goes, one six days old stays.
constexpr auto eightDays = std::chrono::hours(24 * 8);
constexpr auto sixDays = std::chrono::hours(24 * 6);

class ProjectStoreAssetsTest : public ::testing::Test {
protected:
    // Each call builds a store that reads the saved files anew and runs the launch cleanup, so
    // opening a second one acts as a restart.
    std::unique_ptr<ProjectStore> open()
    {
        return std::make_unique<ProjectStore>(ProjectStore::Setup{AppPaths::applicationFolder(), &root.defaults(), clock});
    }
    QString asset(const QString& name) const { return QDir(AppPaths::brandAssets()).filePath(name); }

    TempAppRoot root;
    // It starts at the real time because file ages are set from the system clock, and the two must
    // agree for an age to make sense.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime::currentDateTimeUtc());
};

}  // namespace

TEST(BrandAssetRemoval, removesOnlyUnreferencedEntriesPastTheirGraceAndNothingOutsideTheFolder)
{
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("BrandAssets"));
    const QString referenced = writeAged(folder + QStringLiteral("/kept.png"), eightDays);
    const QString old = writeAged(folder + QStringLiteral("/old.png"), eightDays);
    const QString recent = writeAged(folder + QStringLiteral("/recent.png"), sixDays);
    // Old and unreferenced, yet kept, because hidden entries are passed over.
    const QString hidden = writeAged(folder + QStringLiteral("/.hidden"), eightDays);
    writeAged(folder + QStringLiteral("/old-folder/inside.png"), eightDays);
    age(folder + QStringLiteral("/old-folder"), eightDays);
    // A link to a folder elsewhere goes as a link; what it points to stays.
    const QString outside = writeAged(temp.filePath(QStringLiteral("elsewhere/precious.png")), eightDays);
    // The link made below is itself brand new. Its age is taken from the folder it points to, so
    // without this line it would count as recent and stay.
    age(temp.filePath(QStringLiteral("elsewhere")), eightDays);
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("elsewhere")), folder + QStringLiteral("/link")));

    // References are given as bare file names, not as paths.
    ProjectStore::removeUnreferencedAssets({QStringLiteral("kept.png")}, folder, ProjectStore::brandAssetGraceInterval,
                                           QDateTime::currentDateTimeUtc());

    EXPECT_TRUE(QFile::exists(referenced));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(recent));
    EXPECT_TRUE(QFile::exists(hidden));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/old-folder")));
    // exists() follows a link to its target, so isSymLink is what tells whether the link itself is
    // gone.
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/link")).isSymLink());
    EXPECT_TRUE(QFile::exists(outside));

    // A folder that is not there is no failure.
    ProjectStore::removeUnreferencedAssets({}, temp.filePath(QStringLiteral("none")), ProjectStore::brandAssetGraceInterval,
                                           QDateTime::currentDateTimeUtc());
}

TEST(BrandAssetReferences, everyReferenceIsCollectedInFieldOrder)
{
    BrokerageProfile brokerage;
    brokerage.logoRef = refTo(QStringLiteral("/a/main.png"));
    // The empty slot in the middle adds nothing to the collected list.
    brokerage.logos = LogoSet{refTo(QStringLiteral("/a/wide.png")), std::nullopt, refTo(QStringLiteral("/a/dark.png"))};

    Project project = listing(QStringLiteral("Covers"));
    ThumbnailConfig covers;
    // A still is a plain path and gives no reference, while an external hero holds one and is
    // collected.
    covers.heroes = {ThumbnailHero{QUuid::createUuid(), ThumbnailHero::Still{QStringLiteral("/m/still.jpg")}, std::nullopt},
                     ThumbnailHero{QUuid::createUuid(), ThumbnailHero::External{refTo(QStringLiteral("/x/hero.jpg"))}, std::nullopt}};
    project.thumbnailConfig = covers;
    LegacyBranding legacy;
    legacy.agentPhotoRef = refTo(QStringLiteral("/a/face.jpg"));
    project.legacyBranding = legacy;
    // The media folder is no brand asset, so its reference is missing from the expected list.
    project.folderRef = refTo(QStringLiteral("/media"));

    QList<FileRef> refs;
    // Both calls append to the same list, so what the first one found is kept. The agent photo
    // comes before the hero image although it was assigned later here.
    ProjectStore::collectFileRefs(QList<BrokerageProfile>{brokerage}, refs);
    ProjectStore::collectFileRefs(std::optional<Project>(project), refs);
    QStringList paths;
    for (const FileRef& ref : refs)
        paths.append(ref.path);
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/a/main.png"), QStringLiteral("/a/wide.png"), QStringLiteral("/a/dark.png"),
                                  QStringLiteral("/a/face.jpg"), QStringLiteral("/x/hero.jpg")}));
}

TEST_F(ProjectStoreAssetsTest, theLaunchCleanupKeepsEveryAssetAStoredRecordNames)
{
    {
        auto store = open();
        TeamProfile team;
        team.logoRef = refTo(asset(QStringLiteral("team.png")));
        store->setTeamProfiles({team});
        UserProfile profile;
        // Somewhere else entirely, but the same name as an asset.
        profile.markRef = refTo(QStringLiteral("/Volumes/Card/mark.png"));
        store->setUserProfile(profile);
        Project project = listing(QStringLiteral("Media"));
        // Photos and music are stored as plain paths, and these must protect an asset just as the
        // references do.
        project.photos = {ProjectPhoto::make(asset(QStringLiteral("shot.jpg")))};
        project.horizontalMusicTrackPath = asset(QStringLiteral("music.m4a"));
        store->setProjects({project});
        // The records must be on disk before this store goes away, as the next one knows only what
        // it can read.
        store->saveNow();
    }
    const QStringList kept = {QStringLiteral("team.png"), QStringLiteral("mark.png"), QStringLiteral("shot.jpg"),
                              QStringLiteral("music.m4a")};
    // The assets are written after the first store has opened, so the cleanup under test is that
    // of the second launch.
    for (const QString& name : kept)
        writeAged(asset(name), eightDays);
    const QString abandoned = writeAged(asset(QStringLiteral("abandoned.png")), eightDays);

    auto store = open();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(asset(name))) << name.toStdString();
    EXPECT_FALSE(QFile::exists(abandoned));
}

TEST_F(ProjectStoreAssetsTest, nothingIsRemovedWhenAStoreFileDidNotReadWhole)
{
    // The text breaks off in the middle of a record, so the assets these agents use are unknown.
    // An asset that looks abandoned could be one of them.
    writeAged(AppPaths::applicationFolder() + QStringLiteral("/agents.json"), 0h, "[{\"id\": ");
    const QString abandoned = writeAged(asset(QStringLiteral("abandoned.png")), eightDays);

    auto store = open();
    EXPECT_FALSE(store->brandCleanupSafe());
    EXPECT_TRUE(QFile::exists(abandoned));
}

TEST(ContainerMediaClaim, eachClaimedItemGetsAFileOfItsOwnThatOutlivesTheSource)
{
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("ImportedMedia/SOURCE"));
    const QString duplicateFolder = temp.filePath(QStringLiteral("ImportedMedia/DUPLICATE"));

    Project duplicate = listing(QStringLiteral("Copy"));
    ProjectPhoto first = ProjectPhoto::make(writeAged(source + QStringLiteral("/A/room.jpg"), 1h, "first"));
    // Both files are called room.jpg, so a flat target folder would let one overwrite the other.
    ProjectPhoto second = ProjectPhoto::make(writeAged(source + QStringLiteral("/B/room.jpg"), 1h, "second"));
    const QString externalPath = writeAged(temp.filePath(QStringLiteral("Volume/room.jpg")), 1h, "external");
    ProjectPhoto external = ProjectPhoto::make(externalPath);
    writeAged(temp.filePath(QStringLiteral("ImportedMedia/outside.jpg")), 1h);
    // The path begins with the source folder's text but leads out of it through "..", so comparing
    // prefixes without resolving the path would claim it wrongly.
    ProjectPhoto climbing = ProjectPhoto::make(source + QStringLiteral("/../outside.jpg"));
    duplicate.photos = {first, second, external, climbing};

    // The count covers the two claimed photos; the external and the climbing one keep their paths.
    EXPECT_EQ(ProjectStore::claimContainerMedia(duplicate, source, duplicateFolder), 2);

    // A folder named by the photo's id keeps equal file names apart.
    const QString firstPath = duplicateFolder + u'/' + TextForms::uuidText(first.id) + QStringLiteral("/room.jpg");
    const QString secondPath = duplicateFolder + u'/' + TextForms::uuidText(second.id) + QStringLiteral("/room.jpg");
    EXPECT_EQ(duplicate.photos[0].path, firstPath);
    EXPECT_EQ(duplicate.photos[1].path, secondPath);
    EXPECT_EQ(duplicate.photos[2].path, externalPath);
    EXPECT_EQ(duplicate.photos[3].path, climbing.path);
    // A count of two means that the claimed file is a second name for the same data and not a
    // copy.
    EXPECT_EQ(fs::hard_link_count(native(firstPath)), 2u);

    // Deleting the source takes away one name, and the data lives on under the other.
    ASSERT_TRUE(QDir(source).removeRecursively());
    EXPECT_EQ(readFile(firstPath), QByteArray("first"));
    EXPECT_EQ(readFile(secondPath), QByteArray("second"));
}

TEST_F(ProjectStoreAssetsTest, onlyCopiesThatStartedAndNeverFinishedAreResumed)
{
    // The two switches are the traces a copy leaves: the bookmark on the folder reference and the
    // listing's folder in the library.
    auto withFolder = [](const char* name, bool bookmarked, bool libraryFolder) {
        Project project = listing(QString::fromLatin1(name));
        project.folderRef = FileRef{QStringLiteral("/Volumes/Card"),
                                    bookmarked ? std::optional<QByteArray>("bookmark") : std::nullopt, std::nullopt};
        if (libraryFolder)
            QDir().mkpath(AppPaths::libraryMedia(project.id));
        return project;
    };
    const Project interrupted = withFolder("Interrupted", true, true);
    const Project finished = withFolder("Finished", false, true);
    const Project neverStarted = withFolder("Never started", true, false);
    Project noFolder = listing(QStringLiteral("No folder"));
    QDir().mkpath(AppPaths::libraryMedia(noFolder.id));

    // A copy counts as interrupted when both traces are there. Without a bookmark it has finished,
    // without a library folder it never began, and without a folder reference there is nothing to
    // copy from.
    EXPECT_EQ(ProjectStore::incompleteCopies({finished, interrupted, neverStarted, noFolder}), QList<QUuid>{interrupted.id});
}

TEST_F(ProjectStoreAssetsTest, aStoreThatNeverLoadedTheFilesRemovesNoAsset)
{
    const QString logo = writeAged(asset(QStringLiteral("logo.png")), eightDays);
    ProjectStore store(ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("selftest")));
    store.setAgentProfiles({AgentProfile{}});
    // This store starts empty without reading files, so its lack of references says nothing about
    // the logo. Deleting an agent must not take it, although it is past its grace.
    store.deleteAgent(store.agentProfiles().first().id);
    EXPECT_TRUE(QFile::exists(logo));
}
