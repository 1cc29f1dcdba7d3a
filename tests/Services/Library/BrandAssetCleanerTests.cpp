/*
 * Tests the clearing of abandoned files from the brand asset folder, from the bare removal rule up
 * to a launched store. An entry stays if a stored record names it or if it was changed too
 * recently. Files are given modification times in the past, so the grace period needs no waiting.
 * The fixture's open() launches over one temporary application folder, so what one launch saves
 * the next one reads. Cleaning also depends on the store having read its files properly, which two
 * tests break on purpose.
 */
#include "Services/Library/BrandAssetCleaner.h"
#include "Services/Profiles/ProfileEditor.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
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

// Takes a Qt path to std::filesystem, whose last_write_time can date folders as well as files.
fs::path native(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// Writes a file (folders made as needed) last changed `age` ago.
QString writeAged(const QString& path, std::chrono::hours age, const QByteArray& bytes = "asset")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    // Closed before the time is set: bytes still in the buffer would otherwise be written at
    // closing and move the time back to now.
    file.close();
    // The age counts from the real clock, not from the fixture's fake one, and uses the clock that
    // belongs to file_time_type because last_write_time accepts no other.
    fs::last_write_time(native(path), fs::file_time_type::clock::now() - age);
    return path;
}

// Dates an entry that already exists. Folders need it as a last step, since creating a file inside
// one sets the folder's own time to now.
void age(const QString& path, std::chrono::hours age)
{
    fs::last_write_time(native(path), fs::file_time_type::clock::now() - age);
}

FileRef refTo(const QString& path)
{
    return FileRef{path, std::nullopt, std::nullopt};
}

// The two ages lie on either side of the grace interval: eight days must be past it and six days
// still within it.
constexpr auto eightDays = std::chrono::hours(24 * 8);
constexpr auto sixDays = std::chrono::hours(24 * 6);

class BrandAssetCleanerTest : public ::testing::Test {
protected:
    // Each call is a new launch over the same folder, defaults and clock, so a second call plays
    // the part of starting the app again.
    Launched open() { return launch({AppPaths::applicationFolder(), &root.defaults(), clock}); }
    QString asset(const QString& name) const { return QDir(AppPaths::brandAssets()).filePath(name); }

    TempAppRoot root;
    // Starts at the real present because the files are dated by the real clock; with another start
    // the ages seen by the cleaner would not be the eight days intended.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime::currentDateTimeUtc());
};

}  // namespace

TEST(BrandAssetRemovalTest, removesOnlyUnreferencedEntriesPastTheirGraceAndNothingOutsideTheFolder)
{
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("BrandAssets"));
    const QString referenced = writeAged(folder + QStringLiteral("/kept.png"), eightDays);
    const QString old = writeAged(folder + QStringLiteral("/old.png"), eightDays);
    const QString recent = writeAged(folder + QStringLiteral("/recent.png"), sixDays);
    // Old and unreferenced like old.png, so its leading dot is all that keeps it.
    const QString hidden = writeAged(folder + QStringLiteral("/.hidden"), eightDays);
    writeAged(folder + QStringLiteral("/old-folder/inside.png"), eightDays);
    age(folder + QStringLiteral("/old-folder"), eightDays);
    // A link to a folder elsewhere goes as a link; what it points to stays.
    const QString outside = writeAged(temp.filePath(QStringLiteral("elsewhere/precious.png")), eightDays);
    // The link is created only now, so by its own time it would still be in its grace. It is
    // expected to go, which means its age is read from the folder it points to, and that folder
    // has to be old.
    age(temp.filePath(QStringLiteral("elsewhere")), eightDays);
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("elsewhere")), folder + QStringLiteral("/link")));

    // References are given as bare file names, not as paths.
    BrandAssetCleaner::removeUnreferencedAssets({QStringLiteral("kept.png")}, folder, BrandAssetCleaner::graceInterval,
                                           QDateTime::currentDateTimeUtc());

    EXPECT_TRUE(QFile::exists(referenced));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(recent));
    EXPECT_TRUE(QFile::exists(hidden));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/old-folder")));
    // Asks about the link itself, as exists() would answer for its target.
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/link")).isSymLink());
    EXPECT_TRUE(QFile::exists(outside));

    // A folder that is not there is no failure.
    BrandAssetCleaner::removeUnreferencedAssets({}, temp.filePath(QStringLiteral("none")), BrandAssetCleaner::graceInterval,
                                           QDateTime::currentDateTimeUtc());
}

TEST(BrandAssetReferencesTest, everyReferenceIsCollectedInFieldOrder)
{
    BrokerageProfile brokerage;
    brokerage.logoRef = refTo(QStringLiteral("/a/main.png"));
    brokerage.logos = LogoSet{refTo(QStringLiteral("/a/wide.png")), std::nullopt, refTo(QStringLiteral("/a/dark.png"))};

    Project project = listing(QStringLiteral("Covers"));
    ThumbnailConfig covers;
    // The still holds a plain path and the external hero a FileRef. Only the second is expected
    // among the collected references.
    covers.heroes = {ThumbnailHero{QUuid::createUuid(), ThumbnailHero::Still{QStringLiteral("/m/still.jpg")}, std::nullopt},
                     ThumbnailHero{QUuid::createUuid(), ThumbnailHero::External{refTo(QStringLiteral("/x/hero.jpg"))}, std::nullopt}};
    project.thumbnailConfig = covers;
    LegacyBranding legacy;
    legacy.agentPhotoRef = refTo(QStringLiteral("/a/face.jpg"));
    project.legacyBranding = legacy;
    // The media folder's reference is not collected either: "/media" is missing from the expected
    // paths.
    project.folderRef = refTo(QStringLiteral("/media"));

    QList<FileRef> refs;
    // Both calls append to the same list without clearing it, so the brokerage's logos come before
    // the project's files. Inside the logo set, the unset middle entry is skipped.
    BrandAssetCleaner::collectFileRefs(QList<BrokerageProfile>{brokerage}, refs);
    BrandAssetCleaner::collectFileRefs(std::optional<Project>(project), refs);
    QStringList paths;
    for (const FileRef& ref : refs)
        paths.append(ref.path);
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/a/main.png"), QStringLiteral("/a/wide.png"), QStringLiteral("/a/dark.png"),
                                  QStringLiteral("/a/face.jpg"), QStringLiteral("/x/hero.jpg")}));
}

TEST_F(BrandAssetCleanerTest, theLaunchCleanupKeepsEveryAssetAStoredRecordNames)
{
    {
        // The store lives only in this block. It must save and be gone before the second launch
        // reads the records from disk.
        auto store = open().store;
        TeamProfile team;
        team.logoRef = refTo(asset(QStringLiteral("team.png")));
        store->setTeamProfiles({team});
        UserProfile profile;
        // Somewhere else entirely, but the same name as an asset.
        profile.markRef = refTo(QStringLiteral("/Volumes/Card/mark.png"));
        store->setUserProfile(profile);
        Project project = listing(QStringLiteral("Media"));
        // The photo and the music track are stored as plain paths, not as FileRefs, and have to
        // protect their assets all the same.
        project.photos = {ProjectPhoto::make(asset(QStringLiteral("shot.jpg")))};
        project.horizontalMusicTrackPath = asset(QStringLiteral("music.m4a"));
        store->setProjects({project});
        store->saveNow();
    }
    const QStringList kept = {QStringLiteral("team.png"), QStringLiteral("mark.png"), QStringLiteral("shot.jpg"),
                              QStringLiteral("music.m4a")};
    // Written after the first launch, when no record was stored yet, so that launch could not have
    // removed them.
    for (const QString& name : kept)
        writeAged(asset(name), eightDays);
    // Nothing names this file. Its removal proves that the cleanup ran; without it, the kept files
    // would also pass if nothing had happened.
    const QString abandoned = writeAged(asset(QStringLiteral("abandoned.png")), eightDays);

    // No cleaner is called here, as launching does the cleanup itself.
    const Launched launched = open();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(asset(name))) << name.toStdString();
    EXPECT_FALSE(QFile::exists(abandoned));
}

TEST_F(BrandAssetCleanerTest, nothingIsRemovedWhenAStoreFileDidNotReadWhole)
{
    // The JSON breaks off inside its first object. With the agents unread, a photo that one of
    // them names would look abandoned, so the cleanup has to stand back altogether.
    writeAged(AppPaths::applicationFolder() + QStringLiteral("/agents.json"), 0h, "[{\"id\": ");
    const QString abandoned = writeAged(asset(QStringLiteral("abandoned.png")), eightDays);

    const Launched launched = open();
    EXPECT_FALSE(launched.store->brandCleanupSafe());
    EXPECT_TRUE(QFile::exists(abandoned));
}

TEST_F(BrandAssetCleanerTest, aStoreThatNeverLoadedTheFilesRemovesNoAsset)
{
    const QString logo = writeAged(asset(QStringLiteral("logo.png")), eightDays);
    // This store begins empty without having read the records on disk, so the absence of a
    // reference in it says nothing about whether an asset is in use.
    ProjectStore store(ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("selftest")));
    ListingLibrary library(store);
    EXPECT_FALSE(store.brandCleanupSafe());
    // Deleting a profile starts a cleanup, and cleanUp() asks for one directly. The logo is old
    // and unreferenced, so on both routes only the unsafe mark of the store saves it.
    store.setAgentProfiles({AgentProfile{}});
    ProfileEditor(store).deleteAgent(store.agentProfiles().first().id);
    library.cleaner().cleanUp();
    EXPECT_TRUE(QFile::exists(logo));
}

TEST_F(BrandAssetCleanerTest, deletingAProfileThatNamedAnAssetRemovesIt)
{
    const QString logo = asset(QStringLiteral("logo.png"));
    const QString photo = asset(QStringLiteral("photo.jpg"));
    Launched launched = open();
    ProjectStore& store = *launched.store;
    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("Brokerage"));
    brokerage.logoRef = refTo(logo);
    AgentProfile agent = AgentProfile::make(QStringLiteral("Agent"));
    agent.agentPhotoRef = refTo(photo);
    store.setBrokerageProfiles({brokerage});
    store.setAgentProfiles({agent});
    // Written after the launch, whose cleanup would have taken them while no profile named them,
    // and old enough that the grace does not protect them later.
    writeAged(logo, eightDays);
    writeAged(photo, eightDays);

    ProfileEditor(store).deleteAgent(agent.id);
    // Deletion cleans up before it returns, so nothing is awaited. Only the agent's photo goes at
    // first, since the brokerage still names the logo.
    EXPECT_FALSE(QFile::exists(photo));
    EXPECT_TRUE(QFile::exists(logo));
    ProfileEditor(store).deleteBrokerage(brokerage.id);
    EXPECT_FALSE(QFile::exists(logo));
}
