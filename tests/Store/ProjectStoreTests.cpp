/*
 * Checks when the store writes its JSON files, what it loads at start, and which values go to the
 * settings instead. Most tests open a store over a temporary folder, move a fake clock by hand and
 * then look at the disk. A .bak beside a JSON file is the sign of a further save, since the first
 * save of a new file has nothing to rotate. Tests that expect no save therefore run the clock past
 * the delay and drain pending work before they look.
 */
#include "Models/Listing/EngineMemory.h"
#include "Store/ProjectStore.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

using namespace StoreFixtures;
using namespace std::chrono_literals;

namespace {

class ProjectStoreTest : public ::testing::Test {
protected:
    // Each call builds a new store over the same folder, settings and clock, so a second call
    // stands for a relaunch. The store gets a plain pointer to root's settings and must not
    // outlive the fixture.
    std::unique_ptr<ProjectStore> open()
    {
        return std::make_unique<ProjectStore>(ProjectStore::Setup{folder, &root.defaults(), clock});
    }
    QString file(const QString& name) const { return folder + u'/' + name; }
    bool exists(const QString& name) const { return QFile::exists(file(name)); }

    // Declared before folder, because members are initialised in this order and the tests expect
    // folder to lie under this temporary root.
    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QString folder = AppPaths::applicationFolder();
};

}  // namespace

TEST_F(ProjectStoreTest, aFirstLaunchStartsEmptyAndTrustedAndItsFirstSaveWritesEveryFile)
{
    auto store = open();
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_TRUE(store->agentProfiles().isEmpty());
    EXPECT_EQ(store->userProfile(), UserProfile());
    ASSERT_EQ(store->buildBlueprints().size(), 1);
    EXPECT_EQ(store->buildBlueprints().first().name, QStringLiteral("The Standard"));
    EXPECT_TRUE(store->presets().isEmpty());
    EXPECT_FALSE(store->dataRecoveryNotice().has_value());
    EXPECT_TRUE(store->brandCleanupSafe());
    // Goes through the enum itself, so a new kind is checked here without a change; the file names
    // below are listed by hand and need one.
    for (StoreFileKind kind : enumAllCases<StoreFileKind>()) {
        EXPECT_TRUE(store->fileState(kind).trustworthy);
        EXPECT_TRUE(store->fileState(kind).writable);
    }
    // Opening creates nothing on disk; the folder appears with the first save.
    EXPECT_FALSE(QFile::exists(folder));

    store->saveNow();
    for (const char* name : {"projects.json", "brokerages.json", "agents.json", "teams.json", "nationalBrands.json",
                             "complianceBodies.json", "blueprints.json", "presets.json", "userProfile.json"}) {
        EXPECT_TRUE(exists(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(exists(QString::fromLatin1(name) + QStringLiteral(".bak"))) << name;
    }
    // The standard folders come with the store folder.
    EXPECT_TRUE(QFile::exists(AppPaths::brandAssets()));
}

TEST_F(ProjectStoreTest, aBurstOfChangesSavesOnceHalfASecondAfterTheLast)
{
    auto store = open();
    const Project a = listing(QStringLiteral("A")), b = listing(QStringLiteral("B")), c = listing(QStringLiteral("C"));
    store->setProjects({a});
    clock->advance(100ms);
    store->setProjects({a, b});
    clock->advance(100ms);
    store->setProjects({a, b, c});

    // The changes fall at 0, 100 and 200 ms. This brings the clock to 699 ms, past the 500 and 600
    // ms at which the first two changes would have saved; the last millisecond reaches 700, half a
    // second after the third.
    clock->advance(499ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(exists(QStringLiteral("projects.json")));

    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return exists(QStringLiteral("projects.json")); }));
    EXPECT_EQ(readArray(file(QStringLiteral("projects.json"))).size(), 3);

    // The earlier waits were cancelled: no second save ever rotates a backup.
    clock->advance(2s);
    // Lets queued work finish first, or the missing backup would prove nothing.
    drain();
    EXPECT_FALSE(exists(QStringLiteral("projects.json.bak")));
}

TEST_F(ProjectStoreTest, anEqualAssignmentAnnouncesNothingButStillSaves)
{
    auto store = open();
    int announced = 0;
    QObject::connect(store.get(), &ProjectStore::agentProfilesChanged, [&] { ++announced; });
    const AgentProfile agent = AgentProfile::make(QStringLiteral("Dana"));
    store->setAgentProfiles({agent});
    EXPECT_EQ(announced, 1);
    // Writes the first agents.json and leaves no save pending, so a backup can come from the
    // second assignment alone.
    store->saveNow();

    store->setAgentProfiles({agent});
    EXPECT_EQ(announced, 1);
    clock->advance(ProjectStore::saveDelay);
    // A save rotates the first one into the backup.
    EXPECT_TRUE(waitUntil([&] { return exists(QStringLiteral("agents.json.bak")); }));
}

TEST_F(ProjectStoreTest, saveNowWritesAtOnceAndDropsThePendingSave)
{
    auto store = open();
    store->setProjects({listing(QStringLiteral("A"))});
    clock->advance(100ms);
    store->saveNow();
    EXPECT_EQ(readArray(file(QStringLiteral("projects.json"))).size(), 1);

    // Well past the half second of the dropped save, which would have moved the file just written
    // into a backup.
    clock->advance(1s);
    drain();
    EXPECT_FALSE(exists(QStringLiteral("projects.json.bak")));
}

TEST_F(ProjectStoreTest, aStoreReleasedBeforeItsSaveWritesNothing)
{
    auto store = open();
    store->setProjects({listing(QStringLiteral("A"))});
    // Destroying the store cancels the pending save and does not write it out; an owner who wants
    // the change kept has to call saveNow() first. The clock lives on in the fixture, so a
    // leftover callback could still fire below.
    store.reset();
    clock->advance(1s);
    drain();
    EXPECT_FALSE(exists(QStringLiteral("projects.json")));
}

TEST_F(ProjectStoreTest, loadingSchedulesNoSave)
{
    // The files exist beforehand so that a save set off by loading would leave a .bak.
    root.writeFile(QStringLiteral(".local/share/Quintara/projects.json"), bytes(array(QList<Project>{listing(QStringLiteral("A"))})));
    root.writeFile(QStringLiteral(".local/share/Quintara/agents.json"),
                   bytes(array(QList<AgentProfile>{AgentProfile::make(QStringLiteral("Dana"))})));
    auto store = open();
    ASSERT_EQ(store->projects().size(), 1);
    ASSERT_EQ(store->agentProfiles().size(), 1);
    clock->advance(1s);
    drain();
    EXPECT_FALSE(exists(QStringLiteral("projects.json.bak")));
    EXPECT_FALSE(exists(QStringLiteral("agents.json.bak")));
}

TEST_F(ProjectStoreTest, pinsAndDefaultPresetAreReadFromTheSettings)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    struct Case {
        const char* name;
        std::function<void(Defaults&)> stored;
        QSet<QUuid> pins;
    };
    const QList<Case> cases = {
        {"two ids and a stray text",
         [&](Defaults& d) {
             // Upper-case and lower-case ids are both accepted and the text that is no id is
             // dropped, so three entries give two pins.
             d.setStringList(QStringLiteral("pinnedProfileIDs"),
                             {TextForms::uuidText(a), QStringLiteral("pinned"), b.toString(QUuid::WithoutBraces)});
         },
         {a, b}},
        {"a value of another type", [](Defaults& d) { d.setString(QStringLiteral("pinnedProfileIDs"), QStringLiteral("x")); }, {}},
        {"nothing stored", [](Defaults&) {}, {}},
    };
    for (const Case& c : cases) {
        auto defaults = Defaults::inMemory();
        c.stored(*defaults);
        // Declared after defaults, so it is destroyed before the settings it points to.
        ProjectStore store(ProjectStore::Setup{folder, defaults.get(), clock});
        EXPECT_EQ(store.pinnedProfileIDs(), c.pins) << c.name;
    }

    root.defaults().setString(QStringLiteral("defaultPresetID"), TextForms::uuidText(a));
    EXPECT_EQ(open()->defaultPresetID(), a);
    // Text that is no id gives no value, not a null id.
    root.defaults().setString(QStringLiteral("defaultPresetID"), QStringLiteral("house style"));
    EXPECT_FALSE(open()->defaultPresetID().has_value());
}

TEST_F(ProjectStoreTest, pinsAndDefaultPresetAreWrittenToTheSettingsAtOnceAndNeverToTheStore)
{
    auto store = open();
    int announced = 0;
    QObject::connect(store.get(), &ProjectStore::pinnedProfileIDsChanged, [&] { ++announced; });
    const QUuid id = QUuid::createUuid();

    store->setPinnedProfileIDs({id});
    EXPECT_EQ(root.defaults().stringListValue(QStringLiteral("pinnedProfileIDs")), QStringList{TextForms::uuidText(id)});
    EXPECT_EQ(announced, 1);
    store->setDefaultPresetID(id);
    EXPECT_EQ(root.defaults().stringValue(QStringLiteral("defaultPresetID")), TextForms::uuidText(id));
    EXPECT_EQ(TextForms::uuidText(id), TextForms::uuidText(id).toUpper());
    store->setDefaultPresetID(std::nullopt);
    EXPECT_FALSE(root.defaults().contains(QStringLiteral("defaultPresetID")));

    clock->advance(1s);
    drain();
    // The store folder was never created, so neither setter scheduled a save of the store files.
    EXPECT_FALSE(QFile::exists(folder));
}

TEST_F(ProjectStoreTest, theSelfTestStoreReadsNothingAndWritesOnlyWhenAsked)
{
    // One project in the standard folder and two in the self-test store below: the differing
    // counts show at the end which file belongs to which.
    root.writeFile(QStringLiteral(".local/share/Quintara/projects.json"), bytes(array(QList<Project>{listing(QStringLiteral("A"))})));
    auto own = Defaults::inMemory();
    const QUuid pinned = QUuid::createUuid();
    own->setStringList(QStringLiteral("pinnedProfileIDs"), {TextForms::uuidText(pinned)});
    const QString selfTestFolder = root.filePath(QStringLiteral("selftest"));

    ProjectStore store(ProjectStore::SelfTestEmpty{}, *own, selfTestFolder);
    EXPECT_TRUE(store.projects().isEmpty());
    EXPECT_EQ(store.pinnedProfileIDs(), QSet<QUuid>{pinned});

    store.setProjects({listing(QStringLiteral("B")), listing(QStringLiteral("C"))});
    store.setPinnedProfileIDs({});
    clock->advance(1s);
    drain();
    EXPECT_FALSE(QFile::exists(selfTestFolder + QStringLiteral("/projects.json")));
    // Its settings are its own; the standard ones are never touched.
    EXPECT_TRUE(own->stringListValue(QStringLiteral("pinnedProfileIDs"))->isEmpty());
    EXPECT_FALSE(root.defaults().contains(QStringLiteral("pinnedProfileIDs")));

    store.saveNow();
    EXPECT_EQ(readArray(selfTestFolder + QStringLiteral("/projects.json")).size(), 2);
    EXPECT_EQ(readArray(file(QStringLiteral("projects.json"))).size(), 1);
}

TEST(ProjectStoreLaunchTest, remembersTheEngineOfTheNewestListingsWalkthroughAtStart)
{
    TempAppRoot root;
    {
        ProjectStore first(ProjectStore::Setup{root.path() + QStringLiteral("/store"), &root.defaults(), nullptr});
        Project walk = Project::make(QStringLiteral("Walk"), QStringLiteral("1 Way"));
        walk.walkthroughMode = true;
        first.setProjects({walk});
        // Needed before the block ends, since a store destroyed with a pending save writes
        // nothing.
        first.saveNow();
    }
    // Clears what the first store may have left in the shared settings, so the engine recalled
    // below has to come from the second store's start.
    root.defaults().remove(QStringLiteral("lastEngineHorizontal"));
    ProjectStore second(ProjectStore::Setup{root.path() + QStringLiteral("/store"), &root.defaults(), nullptr});
    EXPECT_EQ(EngineMemory::recall(false, root.defaults()), MotionEngine::aiCinematic);
}
