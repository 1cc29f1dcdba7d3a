/*
 * Checks that a store rewrites media paths left over from an earlier home when the same file is
 * found below the current application folder. A test lays JSON and media files into a temporary
 * root, builds a ProjectStore over them, then reads the result from the store, the captured log
 * and the files on disk. Healing happens while the store is being built, unless the setup asks for
 * path checks on request, so the log capture has to be in place before the store is opened. The
 * presence of projects.json.bak serves as the sign of a save.
 */
#include "Store/ProjectStore.h"
#include "Platform/Log.h"
#include "Support/AppPaths.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace StoreFixtures;

namespace {

const QString kHealedLine = QStringLiteral("Quintara: healed container-moved media paths in the stores.");
// The application folder of another home on the original platform.
const QString kOldFolder = QStringLiteral("/Users/former/Library/Application Support/Quintara/");

// The middle field plays the part of a bookmark made in the old home. Its bytes are arbitrary: a
// healed reference shows by their absence that the bookmark was dropped, an untouched one by their
// presence that it was kept.
FileRef bookmarked(const QString& path, const QString& name)
{
    return FileRef{path, QByteArray("opaque"), name};
}

// Each test has a root, settings and a clock of its own, and stores opened within one test share
// them as successive launches would.
class ProjectStoreHealingTest : public ::testing::Test {
protected:
    std::unique_ptr<ProjectStore> open()
    {
        return std::make_unique<ProjectStore>(ProjectStore::Setup{folder, &root.defaults(), clock});
    }
    // A file present below the current application folder; answers its path there.
    QString present(const QString& relative) const
    {
        return root.writeFile(QStringLiteral(".local/share/Quintara/") + relative, "x");
    }
    template <class T>
    void writeStore(const QString& name, const QList<T>& records) const
    {
        root.writeFile(QStringLiteral(".local/share/Quintara/") + name, bytes(array(records)));
    }
    bool exists(const QString& name) const { return QFile::exists(folder + u'/' + name); }

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Declared after root because members are initialised in this order: the folder has to be
    // asked for once the temporary root is set up. The helpers above count on it being
    // .local/share/Quintara below that root.
    QString folder = AppPaths::applicationFolder();
};

}  // namespace

TEST_F(ProjectStoreHealingTest, deadPathsOfEveryCollectionMoveToTheCurrentFolderAndAreSavedAtOnce)
{
    const QString logo = present(QStringLiteral("BrandAssets/logo.png"));
    const QString photo = present(QStringLiteral("ImportedMedia/L/a.jpg"));
    const QString music = present(QStringLiteral("Music/bed.m4a"));
    const FileRef healedLogo{logo, std::nullopt, QStringLiteral("Logo")};
    // Healing keeps the part after the old folder, here BrandAssets/logo.png, and puts the current
    // folder in front of it. The bookmark goes and the name stays, which gives healedLogo.
    const FileRef staleLogo = bookmarked(kOldFolder + QStringLiteral("BrandAssets/logo.png"), QStringLiteral("Logo"));

    Project listing = StoreFixtures::listing(QStringLiteral("Elm"));
    listing.photos = {ProjectPhoto::make(kOldFolder + QStringLiteral("ImportedMedia/L/a.jpg"))};
    writeStore(QStringLiteral("projects.json"), QList<Project>{listing});

    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("Acme"));
    brokerage.logoRef = staleLogo;
    // The middle logo alone is set here, and the national brand below sets the two outer ones.
    // Between them the three places are covered, and an empty place is seen to stay empty.
    brokerage.logos = LogoSet{std::nullopt, staleLogo, std::nullopt};
    writeStore(QStringLiteral("brokerages.json"), QList<BrokerageProfile>{brokerage});
    TeamProfile team = TeamProfile::make(QStringLiteral("Team"));
    team.logoRef = staleLogo;
    writeStore(QStringLiteral("teams.json"), QList<TeamProfile>{team});
    AgentProfile agent = AgentProfile::make(QStringLiteral("Ann"));
    agent.agentPhotoRef = staleLogo;
    writeStore(QStringLiteral("agents.json"), QList<AgentProfile>{agent});
    NationalBrand brand;
    brand.id = QUuid::createUuid();
    brand.logos = LogoSet{staleLogo, std::nullopt, staleLogo};
    writeStore(QStringLiteral("nationalBrands.json"), QList<NationalBrand>{brand});
    Preset preset = Preset::make(QStringLiteral("Look"), listing);
    preset.horizontalMusicTrackPath = kOldFolder + QStringLiteral("Music/bed.m4a");
    preset.verticalMusicTrackPath = QStringLiteral("/Users/former/Music/mine.m4a");  // never ours
    writeStore(QStringLiteral("presets.json"), QList<Preset>{preset});
    UserProfile user;
    user.markRef = staleLogo;
    // The user profile is one JSON object and not a list, so it bypasses writeStore, which wraps
    // its records in an array.
    root.writeFile(QStringLiteral(".local/share/Quintara/userProfile.json"), bytes(toJson(user)));

    Log::Capture log;
    auto store = open();
    // Seven files hold stale paths, yet the line is logged once for the whole launch.
    EXPECT_EQ(log.lines().count(kHealedLine), 1);

    EXPECT_EQ(store->projects()[0].photos[0].path, photo);
    EXPECT_EQ(store->brokerageProfiles()[0].logoRef, healedLogo);
    EXPECT_EQ(store->brokerageProfiles()[0].logos, (LogoSet{std::nullopt, healedLogo, std::nullopt}));
    EXPECT_EQ(store->teamProfiles()[0].logoRef, healedLogo);
    EXPECT_EQ(store->agentProfiles()[0].agentPhotoRef, healedLogo);
    EXPECT_EQ(store->nationalBrands()[0].logos, (LogoSet{healedLogo, std::nullopt, healedLogo}));
    EXPECT_EQ(store->presets()[0].horizontalMusicTrackPath, music);
    EXPECT_EQ(store->presets()[0].verticalMusicTrackPath, preset.verticalMusicTrackPath);
    EXPECT_EQ(store->userProfile().markRef, healedLogo);
    EXPECT_FALSE(store->userProfile().logoRef);

    // Saved at once, not after the debounce.
    const QJsonArray saved = readArray(folder + QStringLiteral("/brokerages.json"));
    // The clock has not been advanced since the store was opened, so what is found here cannot
    // come from a delayed save.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(BrokerageProfile::fromJson(saved[0]), store->brokerageProfiles()[0]);
    EXPECT_EQ(Project::fromJson(readArray(folder + QStringLiteral("/projects.json"))[0])->photos[0].path, photo);

    // The next launch finds every path alive: no line, no save.
    store.reset();
    drain();
    // Removing the backup gives the last check its meaning: if it is back after reopening,
    // projects.json was saved again.
    QFile::remove(folder + QStringLiteral("/projects.json.bak"));
    Log::Capture again;
    auto reopened = open();
    EXPECT_FALSE(again.contains(kHealedLine));
    EXPECT_FALSE(exists(QStringLiteral("projects.json.bak")));
}

TEST_F(ProjectStoreHealingTest, pathsThatCannotOrMustNotBeHealedStayAndCauseNoSave)
{
    const QString alive = present(QStringLiteral("ImportedMedia/L/alive.jpg"));
    // A file outside the application folder that a climbing path would reach.
    root.writeFile(QStringLiteral("private.txt"), "secret");
    // The old folder plus ../private.txt, moved to the current folder, lands exactly here. As this
    // file exists, the path has to be refused for climbing out and not for being dead.
    root.writeFile(QStringLiteral(".local/share/private.txt"), "secret");

    Project listing = StoreFixtures::listing(QStringLiteral("Elm"));
    listing.photos = {
        ProjectPhoto::make(alive),
        ProjectPhoto::make(QStringLiteral("/Users/former/Pictures/gone.jpg")),
        ProjectPhoto::make(kOldFolder + QStringLiteral("ImportedMedia/L/missing.jpg")),
        ProjectPhoto::make(kOldFolder + QStringLiteral("../private.txt")),
        ProjectPhoto::make(kOldFolder + QStringLiteral("ImportedMedia/../../../private.txt")),
    };
    // Moved to the current folder, this would name its parent, which exists as a directory, so
    // existence alone cannot decide for folder references either.
    listing.folderRef = bookmarked(kOldFolder + QStringLiteral(".."), QStringLiteral("Up"));
    writeStore(QStringLiteral("projects.json"), QList<Project>{listing});

    Log::Capture log;
    auto store = open();
    EXPECT_FALSE(log.contains(kHealedLine));
    ASSERT_EQ(store->projects().size(), 1);
    EXPECT_EQ(store->projects()[0].photos, listing.photos);
    EXPECT_EQ(store->projects()[0].folderRef, listing.folderRef);
    EXPECT_FALSE(exists(QStringLiteral("projects.json.bak")));
}

TEST_F(ProjectStoreHealingTest, legacyProfilesAreHealedInMemoryAndTheirFileIsNeverWritten)
{
    const QString headshot = present(QStringLiteral("BrandAssets/ann.jpg"));
    BrandingProfile legacy;
    legacy.agentPhotoRef = bookmarked(kOldFolder + QStringLiteral("BrandAssets/ann.jpg"), QStringLiteral("Ann"));
    const QByteArray legacyBytes = bytes(array(QList<BrandingProfile>{legacy}));
    root.writeFile(QStringLiteral(".local/share/Quintara/branding.json"), legacyBytes);
    // An existing brokerage keeps the legacy profiles from being split, so they stay visible.
    writeStore(QStringLiteral("brokerages.json"), QList<BrokerageProfile>{BrokerageProfile::make(QStringLiteral("Acme"))});

    Log::Capture log;
    auto store = open();
    // The line tells of a change in memory; it appears here although the legacy file on disk stays
    // as it was.
    EXPECT_TRUE(log.contains(kHealedLine));
    ASSERT_EQ(store->legacyBrandingProfiles().size(), 1);
    EXPECT_EQ(store->legacyBrandingProfiles()[0].agentPhotoRef, (FileRef{headshot, std::nullopt, QStringLiteral("Ann")}));
    EXPECT_EQ(readFile(folder + QStringLiteral("/branding.json")), legacyBytes);
}

TEST_F(ProjectStoreHealingTest, pathsCheckedInTheBackgroundHealWhenTheAnswerIsBackAndAGoneFileStaysMissing)
{
    const QString photo = present(QStringLiteral("ImportedMedia/L/a.jpg"));
    Project listing = StoreFixtures::listing(QStringLiteral("Elm"));
    listing.photos = {ProjectPhoto::make(kOldFolder + QStringLiteral("ImportedMedia/L/a.jpg")),
                      ProjectPhoto::make(kOldFolder + QStringLiteral("ImportedMedia/L/gone.jpg")),
                      ProjectPhoto::make(QStringLiteral("/Users/former/Pictures/elsewhere.jpg"))};
    writeStore(QStringLiteral("projects.json"), QList<Project>{listing});

    Log::Capture log;
    // With onRequest the constructor takes the stored paths as they are and leaves looking for
    // files to checkPathsInBackground.
    auto store = std::make_unique<ProjectStore>(
        ProjectStore::Setup{folder, &root.defaults(), clock, ProjectStore::PathChecks::onRequest});
    // Nothing looked at while the store was built: the moved file reads as missing for now.
    EXPECT_EQ(store->projects()[0].photos, listing.photos);
    EXPECT_FALSE(log.contains(kHealedLine));

    store->checkPathsInBackground();
    // An edit made while the worker looks is kept when its answer comes back.
    QList<Project> edited = store->projects();
    edited[0].name = QStringLiteral("Elm Street");
    // This puts a list with the stale path back into the store while the check is under way. The
    // answer must therefore be applied to the list as it is by then; writing back the list the
    // worker started from would undo the new name.
    store->setProjects(edited);
    ASSERT_TRUE(waitUntil([&] { return store->projects()[0].photos[0].path == photo; }));

    const Project& healed = store->projects()[0];
    EXPECT_EQ(healed.name, QStringLiteral("Elm Street"));
    EXPECT_EQ(healed.photos[0].path, photo);
    EXPECT_EQ(healed.photos[1].path, listing.photos[1].path);
    EXPECT_EQ(healed.photos[2].path, listing.photos[2].path);
    EXPECT_EQ(log.lines().count(kHealedLine), 1);
    // Saved at once, with the edit.
    const auto saved = Project::fromJson(readArray(folder + QStringLiteral("/projects.json"))[0]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->photos[0].path, photo);
    EXPECT_EQ(saved->name, QStringLiteral("Elm Street"));
}
