/*
 * Checks how a store brings older data up to date when it is opened: turning on cutting on beats,
 * converting lane state and pair flags, and splitting legacy branding into agents and brokerages.
 * The tests write the old JSON by hand, open a store and compare its memory, its files and two
 * marks in the settings. The marks tell a later launch that beat sync and the branding split are
 * finished, so they may be set only once the results are on disk. The lane and pair conversion is
 * instead looked for at every launch.
 */
#include "Store/ProjectStore.h"
#include "Platform/Log.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace StoreFixtures;

namespace {

// Both keys are written out here and not taken from the store: under a changed key, settings that
// already hold the mark would look unmigrated, and these tests would fail.
const QString kBeatSyncKey = QStringLiteral("migratedHorizontalCutOnBeats-2026-07-v2");
const QString kBrandingSplitKey = QStringLiteral("migratedBrandingSplit-2026-12");

// A folder so deep that "projects.json" in it can be read and written in place, but the
// temporary file an atomic save needs beside it has a path too long to make.
QString folderWhereSavesFail(const TempAppRoot& root)
{
    QString folder = root.filePath(QStringLiteral("deep"));
    const QString segment(200, u'd');
    constexpr qsizetype kPathMax = 4095;
    const qsizetype fileName = QStringLiteral("/projects.json").size();
    // Adds 201 characters at a time while a further segment still leaves room for the file name.
    // Starting from 100 characters, 19 rounds give 3919. A segment stays at 200 because a single
    // folder name has a limit of its own, far below that of the path.
    while (folder.size() + 1 + segment.size() + fileName < kPathMax)
        folder += u'/' + segment;
    // Fills the rest so that the folder comes to 4080 characters: from 3919 the pad is 160, plus
    // its slash. The 14 characters of /projects.json make that 4094, one below the limit, so a
    // temporary name longer by two or more no longer fits. When the loop has already reached 4079
    // or 4080, the pad is zero or negative and is skipped.
    if (const qsizetype pad = kPathMax - 1 - fileName - folder.size() - 1; pad > 0)
        folder += u'/' + QString(pad, u'e');
    QDir().mkpath(folder);
    return folder;
}

BrandingProfile legacyProfile(const QString& name, const QString& agentName, const QString& brokerage)
{
    BrandingProfile profile;
    profile.name = name;
    profile.agentName = agentName;
    profile.brokerage = brokerage;
    return profile;
}

class ProjectStoreMigrationsTest : public ::testing::Test {
protected:
    // An empty argument means the usual folder. The settings and the clock are the same either
    // way, so a mark set by a store in one folder is seen by a store in another.
    std::unique_ptr<ProjectStore> open(const QString& at = {})
    {
        return std::make_unique<ProjectStore>(ProjectStore::Setup{at.isEmpty() ? folder : at, &root.defaults(), clock});
    }
    QString file(const QString& name) const { return folder + u'/' + name; }
    void write(const QString& name, const QByteArray& bytes, const QString& at = {}) const
    {
        QDir().mkpath(at.isEmpty() ? folder : at);
        QFile out((at.isEmpty() ? folder : at) + u'/' + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Listings as an older version wrote them: each object with extra keys of its own.
    void writeListings(const QList<std::pair<Project, QJsonObject>>& listings, const QString& at = {}) const
    {
        QJsonArray out;
        for (const auto& [project, extra] : listings) {
            QJsonObject object = toJson(project);
            for (auto it = extra.begin(); it != extra.end(); ++it)
                object.insert(it.key(), it.value());
            out.append(object);
        }
        write(QStringLiteral("projects.json"), bytes(out), at);
    }
    // A missing mark counts as not done. Tests that must know the mark was not written at all ask
    // contains instead.
    bool beatSyncDone() { return root.defaults().boolValue(kBeatSyncKey).value_or(false); }
    bool splitDone() { return root.defaults().boolValue(kBrandingSplitKey).value_or(false); }
    // A link into a folder that is not there: the file reads as missing, and no write reaches it.
    void makeUnwritable(const QString& name) const
    {
        // A link cannot be made over an existing name. Opening the link follows it into the folder
        // "gone", which nothing here creates.
        QFile::remove(file(name));
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone/") + name), file(name)));
    }

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QString folder = AppPaths::applicationFolder();
};

// Cutting on beats is off, which gives the migration something to change. The date is fixed in
// UTC, so it does not depend on the machine's time zone.
Project offBeat(const QString& name, int day = 1)
{
    Project project = listing(name, QDateTime(QDate(2025, 1, day), QTime(12, 0), Qt::UTC));
    project.horizontalStyle.cutOnBeats = false;
    return project;
}

}  // namespace

// ---- Cutting on beats ----

TEST_F(ProjectStoreMigrationsTest, beatSyncWaitsForATrustworthyListingsFileThenRunsOnce)
{
    // One unreadable record makes the file untrustworthy for this run.
    QJsonArray partly = array(QList<Project>{offBeat(QStringLiteral("Elm"))});
    partly.append(brokenRecord());
    write(QStringLiteral("projects.json"), bytes(partly));
    EXPECT_FALSE(open()->projects()[0].horizontalStyle.cutOnBeats);
    // Marking the migration done here would leave the listing that could not be read without it
    // for good.
    EXPECT_FALSE(root.defaults().contains(kBeatSyncKey));

    write(QStringLiteral("projects.json"), bytes(array(QList<Project>{offBeat(QStringLiteral("Elm"))})));
    auto store = open();
    EXPECT_TRUE(store->projects()[0].horizontalStyle.cutOnBeats);
    EXPECT_TRUE(beatSyncDone());
    // Saved at once.
    EXPECT_TRUE(Project::fromJson(readArray(file(QStringLiteral("projects.json")))[0])->horizontalStyle.cutOnBeats);

    // Once done, a lane switched off stays off.
    store.reset();
    // The same old file again, in the role of a lane that was switched off later. Nothing but the
    // mark in the settings tells the two apart.
    write(QStringLiteral("projects.json"), bytes(array(QList<Project>{offBeat(QStringLiteral("Elm"))})));
    EXPECT_FALSE(open()->projects()[0].horizontalStyle.cutOnBeats);
}

// The diagnostics' store: migrated in memory only, so the application's next launch still
// finds its work to do and its files as they were.
TEST_F(ProjectStoreMigrationsTest, aReadOnlyStoreMigratesInMemoryAndWritesNothingBack)
{
    write(QStringLiteral("projects.json"), bytes(array(QList<Project>{offBeat(QStringLiteral("Elm"))})));
    QFile stored(file(QStringLiteral("projects.json")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();

    ProjectStore::Setup setup{folder, &root.defaults(), clock};
    // This has to be set before the constructor runs, since opening is already the moment of
    // migration and of its save.
    setup.readOnly = true;
    ProjectStore store(setup);
    EXPECT_TRUE(store.projects()[0].horizontalStyle.cutOnBeats);
    store.saveNow();

    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    EXPECT_FALSE(beatSyncDone());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("projects.json")}) << "no backup either";
}

TEST_F(ProjectStoreMigrationsTest, beatSyncWithoutListingsOnlyMarksItselfDone)
{
    // There is nothing to convert, but the mark still has to be set: otherwise listings made later
    // with the switch off would be changed at the next launch.
    open();
    EXPECT_TRUE(beatSyncDone());
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("projects.json"))));
}

TEST_F(ProjectStoreMigrationsTest, aLaunchWhoseSavesFailLosesNoMigration)
{
    const QString failing = folderWhereSavesFail(root);
    BrandingProfile legacy = legacyProfile(QStringLiteral("Ann"), QStringLiteral("Ann Lee"), QStringLiteral("Harbor"));
    const QByteArray legacyFile = bytes(array(QList<BrandingProfile>{legacy}));
    Project linked = offBeat(QStringLiteral("Elm"));
    const QList<std::pair<Project, QJsonObject>> listings = {
        {linked, QJsonObject{{QStringLiteral("brandingProfileID"), TextForms::uuidText(legacy.id)}}}};
    writeListings(listings, failing);
    write(QStringLiteral("branding.json"), legacyFile, failing);
    const QByteArray original = readFile(failing + QStringLiteral("/projects.json"));

    {
        // The inner block ends the store before its files are compared, so a write made on closing
        // would be noticed too.
        Log::Capture log;
        auto store = open(failing);
        ASSERT_EQ(store->projects().size(), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("Quintara: failed to save store: ")));
        // The split waits: its brokerages file cannot even be read there.
        EXPECT_FALSE(store->projects()[0].agentProfileID.has_value());
    }
    EXPECT_EQ(readFile(failing + QStringLiteral("/projects.json")), original);
    // The settings lie outside the failing folder, so the missing marks mean that the store held
    // them back after the failed save.
    EXPECT_FALSE(root.defaults().contains(kBeatSyncKey));
    EXPECT_FALSE(root.defaults().contains(kBrandingSplitKey));

    // The same files where saving works: both migrations run again and reach the disk.
    writeListings(listings);
    write(QStringLiteral("branding.json"), legacyFile);
    // Opens another folder with the same settings. A mark left by the failed launch would make
    // this one skip its work.
    open();
    EXPECT_TRUE(beatSyncDone());
    EXPECT_TRUE(splitDone());
    const auto saved = Project::fromJson(readArray(file(QStringLiteral("projects.json")))[0]);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->horizontalStyle.cutOnBeats);
    const QJsonArray agents = readArray(file(QStringLiteral("agents.json")));
    ASSERT_EQ(agents.size(), 1);
    EXPECT_EQ(saved->agentProfileID, AgentProfile::fromJson(agents[0])->id);
}

// ---- Pairs and cut lists ----

TEST_F(ProjectStoreMigrationsTest, olderLaneStateAndPairFlagsAreConvertedAtEveryLaunchUntilNoneRemain)
{
    Project older = listing(QStringLiteral("Elm"));
    older.photos = {ProjectPhoto::make(QStringLiteral("/m/a.jpg")), ProjectPhoto::make(QStringLiteral("/m/b.jpg"))};
    older.horizontalCut.reset();
    QJsonObject object = toJson(older);
    // Qt's JSON values are copied when taken out, so the changed photo has to be put back into the
    // array and the array into the object.
    QJsonArray photos = object.value(QStringLiteral("photos")).toArray();
    QJsonObject first = photos[0].toObject();
    first.insert(QStringLiteral("pairWithNext"), true);
    photos[0] = first;
    object.insert(QStringLiteral("photos"), photos);
    write(QStringLiteral("projects.json"), bytes(QJsonArray{object}));

    {
        Log::Capture log;
        auto store = open();
        EXPECT_TRUE(log.contains(QStringLiteral("Quintara: migrated hero-pair adjacency flags to pairs-by-ID.")));
        EXPECT_TRUE(log.contains(QStringLiteral("Quintara: migrated opt-out lane state to explicit cut lists.")));
        EXPECT_TRUE(store->projects()[0].horizontalCut.has_value());
        // Clearing the flag is what ends the conversion: were it to stay, the next launch would
        // find the pair again.
        EXPECT_FALSE(store->projects()[0].photos[0].legacyPairWithNext);
    }
    Log::Capture again;
    open();
    // This prefix is shared by both messages above. Their absence also shows that the converted
    // listings had reached the disk by the time the first store was gone.
    EXPECT_FALSE(again.contains(QStringLiteral("Quintara: migrated")));
}

// ---- Legacy branding ----

TEST(BrandingSplitTest, profilesShareBrokeragesByTrimmedTextAndEachGivesOneAgent)
{
    // The split works on the list alone, so no store or folder is needed. The first two brokerage
    // texts are equal once trimmed and compared without case; the last two profiles have no texts
    // at all.
    const QList<BrandingProfile> profiles = {
        legacyProfile(QStringLiteral("One"), QStringLiteral("Ann"), QStringLiteral("Harbor Realty")),
        legacyProfile(QStringLiteral("Two"), QString(), QStringLiteral("  harbor realty\n")),
        legacyProfile(QStringLiteral("Three"), QStringLiteral("Cy"), QStringLiteral("Cove")),
        legacyProfile(QString(), QString(), QString()),
        legacyProfile(QString(), QString(), QString()),
    };
    const auto split = ProjectStore::splitBranding(profiles);

    // Five profiles give four brokerages: Harbor Realty is shared by the first two, Cove stands
    // alone, and the two empty texts are not taken as equal. The spelling met first gives the
    // name.
    ASSERT_EQ(split.brokerages.size(), 4);
    EXPECT_EQ(split.brokerages[0].name, QStringLiteral("Harbor Realty"));
    EXPECT_EQ(split.brokerages[1].name, QStringLiteral("Cove"));
    for (int i : {2, 3}) {
        EXPECT_EQ(split.brokerages[i].name, QStringLiteral("Brokerage"));
        // The fallback word goes into name alone; brokerageName stays empty, so it cannot match a
        // real brokerage text later.
        EXPECT_TRUE(split.brokerages[i].brokerageName.isEmpty());
    }
    ASSERT_EQ(split.agents.size(), 5);
    // The agent's own name comes first, then the profile's name, as for Two, and "Agent" when both
    // are empty.
    const QStringList names = {QStringLiteral("Ann"), QStringLiteral("Two"), QStringLiteral("Cy"), QStringLiteral("Agent"),
                               QStringLiteral("Agent")};
    const QList<int> brokerageOf = {0, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(split.agents[i].name, names[i]) << i;
        // The agent itself is not tied to the brokerage. The pair is kept in links, under the id
        // of the old profile, for the listings to take over.
        EXPECT_FALSE(split.agents[i].brokerageProfileID) << i;
        EXPECT_EQ(split.links.value(profiles[i].id),
                  (ProjectStore::BrandingLink{split.agents[i].id, split.brokerages[brokerageOf[i]].id}))
            << i;
    }
}

TEST_F(ProjectStoreMigrationsTest, legacyProfilesBecomeProfilesAndListingsAreRelinked)
{
    const BrandingProfile ann = legacyProfile(QStringLiteral("Ann"), QStringLiteral("Ann Lee"), QStringLiteral("Harbor"));
    const BrandingProfile bo = legacyProfile(QStringLiteral("Bo"), QStringLiteral("Bo Park"), QStringLiteral("Cove"));
    write(QStringLiteral("branding.json"), bytes(array(QList<BrandingProfile>{ann, bo})));
    Project relinked = listing(QStringLiteral("Elm"), QDateTime(QDate(2025, 1, 2), QTime(12, 0), Qt::UTC));
    Project unknown = listing(QStringLiteral("Oak"));
    // This listing already has an agent, while its legacy id below matches no profile: the agent
    // has to be kept and the dead id dropped.
    unknown.agentProfileID = QUuid::createUuid();
    writeListings({
        {relinked, QJsonObject{{QStringLiteral("brandingProfileID"), TextForms::uuidText(ann.id)},
                               {QStringLiteral("coMarketingProfileID"), TextForms::uuidText(bo.id)}}},
        {unknown, QJsonObject{{QStringLiteral("brandingProfileID"), TextForms::uuidText(QUuid::createUuid())}}},
    });

    auto store = open();
    ASSERT_EQ(store->agentProfiles().size(), 2);
    ASSERT_EQ(store->brokerageProfiles().size(), 2);
    EXPECT_TRUE(store->legacyBrandingProfiles().isEmpty());
    const Project& elm = store->projects()[0];
    EXPECT_EQ(elm.agentProfileID, store->agentProfiles()[0].id);
    EXPECT_EQ(elm.brokerageProfileID, store->brokerageProfiles()[0].id);
    EXPECT_EQ(elm.coAgentProfileID, store->agentProfiles()[1].id);
    const Project& oak = store->projects()[1];
    EXPECT_EQ(oak.agentProfileID, unknown.agentProfileID);
    EXPECT_FALSE(oak.brokerageProfileID);
    for (const Project& project : store->projects())
        EXPECT_FALSE(project.legacyBrandingProfileID || project.legacyCoMarketingProfileID);
    // Saved at once.
    EXPECT_EQ(readArray(file(QStringLiteral("agents.json"))).size(), 2);
}

TEST_F(ProjectStoreMigrationsTest, legacyProfilesAreLeftAloneOnceAnyBrokerageExists)
{
    const BrandingProfile ann = legacyProfile(QStringLiteral("Ann"), QStringLiteral("Ann Lee"), QStringLiteral("Harbor"));
    write(QStringLiteral("branding.json"), bytes(array(QList<BrandingProfile>{ann})));
    const BrokerageProfile existing = BrokerageProfile::make(QStringLiteral("Mine"));
    write(QStringLiteral("brokerages.json"), bytes(array(QList<BrokerageProfile>{existing})));
    const Project elm = listing(QStringLiteral("Elm"));
    writeListings({{elm, QJsonObject{{QStringLiteral("brandingProfileID"), TextForms::uuidText(ann.id)}}}});

    auto store = open();
    EXPECT_EQ(store->brokerageProfiles(), QList<BrokerageProfile>{existing});
    EXPECT_TRUE(store->agentProfiles().isEmpty());
    EXPECT_EQ(store->legacyBrandingProfiles(), QList<BrandingProfile>{ann});
    EXPECT_EQ(store->projects()[0].legacyBrandingProfileID, ann.id);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("agents.json"))));
}

TEST_F(ProjectStoreMigrationsTest, flatListingBrandingBecomesAnAgentAndAFoundOrNewBrokerage)
{
    BrokerageProfile harbor = BrokerageProfile::make(QStringLiteral("Harbor (library)"));
    // Differs from the listing's text in case and outer spaces, while the name above differs
    // altogether, so the match has to come from brokerageName.
    harbor.brokerageName = QStringLiteral(" Harbor Realty ");
    write(QStringLiteral("brokerages.json"), bytes(array(QList<BrokerageProfile>{harbor})));
    AgentProfile agent = AgentProfile::make(QStringLiteral("Kept"));
    write(QStringLiteral("agents.json"), bytes(array(QList<AgentProfile>{agent})));

    // The days run from 4 down to 1 in the order written, so the indexes below hold for file order
    // and for newest first alike.
    auto at = [](int day) { return QDateTime(QDate(2025, 1, day), QTime(12, 0), Qt::UTC); };
    const QJsonObject ann{{QStringLiteral("agentName"), QStringLiteral("Ann Lee")},
                          {QStringLiteral("brokerage"), QStringLiteral("HARBOR REALTY")},
                          {QStringLiteral("agentEmail"), QStringLiteral("ann@example.com")},
                          {QStringLiteral("phone"), QStringLiteral("555")}};
    const QJsonObject nameless{{QStringLiteral("phone"), QStringLiteral("556")}};
    // Both links are set already, so the flat text of this listing is dropped without making a
    // second Ann.
    Project withAgent = listing(QStringLiteral("Pine"), at(1));
    withAgent.agentProfileID = agent.id;
    withAgent.brokerageProfileID = harbor.id;
    writeListings({
        {listing(QStringLiteral("Elm"), at(4)), ann},
        {listing(QStringLiteral("Oak"), at(3)), nameless},
        {listing(QStringLiteral("Ash"), at(2)), nameless},
        {withAgent, ann},
    });

    auto store = open();
    const QList<Project>& projects = store->projects();
    const QList<AgentProfile>& agents = store->agentProfiles();
    const QList<BrokerageProfile>& brokerages = store->brokerageProfiles();
    // The kept agent and three new ones, for Elm, Oak and Ash; the kept brokerage and two new
    // ones, since Elm finds Harbor.
    ASSERT_EQ(agents.size(), 4);
    ASSERT_EQ(brokerages.size(), 3);

    EXPECT_EQ(projects[0].brokerageProfileID, harbor.id);
    EXPECT_EQ(projects[0].agentProfileID, agents[1].id);
    EXPECT_EQ(agents[1].name, QStringLiteral("Ann Lee"));
    EXPECT_EQ(agents[1].email, QStringLiteral("ann@example.com"));
    EXPECT_EQ(agents[1].phone, QStringLiteral("555"));
    EXPECT_FALSE(agents[1].brokerageProfileID);

    // Empty brokerage texts never match: each listing gets a brokerage of its own.
    for (int i : {1, 2}) {
        // Agents are shifted by one because the kept agent and Ann's both come before: listing 1
        // has agent 2 and brokerage 1, listing 2 has agent 3 and brokerage 2.
        EXPECT_EQ(projects[i].agentProfileID, agents[i + 1].id) << i;
        EXPECT_EQ(agents[i + 1].name, QStringLiteral("Agent")) << i;
        EXPECT_EQ(projects[i].brokerageProfileID, brokerages[i].id) << i;
        EXPECT_EQ(brokerages[i].name, QStringLiteral("Brokerage")) << i;
        EXPECT_TRUE(brokerages[i].brokerageName.isEmpty()) << i;
    }
    EXPECT_EQ(projects[3].agentProfileID, agent.id);
    EXPECT_EQ(projects[3].brokerageProfileID, harbor.id);
    for (const Project& project : projects)
        EXPECT_FALSE(project.legacyBranding);
}

TEST_F(ProjectStoreMigrationsTest, theSplitsProfilesAreSavedBeforeTheListingsThatPointAtThem)
{
    const BrandingProfile ann = legacyProfile(QStringLiteral("Ann"), QStringLiteral("Ann Lee"), QStringLiteral("Harbor"));
    write(QStringLiteral("branding.json"), bytes(array(QList<BrandingProfile>{ann})));
    writeListings({{listing(QStringLiteral("Elm")), QJsonObject{{QStringLiteral("brandingProfileID"), TextForms::uuidText(ann.id)}}}});
    const QByteArray original = readFile(file(QStringLiteral("projects.json")));
    // The missing target makes agents.json look absent, so the split goes ahead in memory, and
    // then its save fails.
    makeUnwritable(QStringLiteral("agents.json"));

    {
        Log::Capture log;
        auto store = open();
        EXPECT_TRUE(store->projects()[0].agentProfileID.has_value());
        EXPECT_TRUE(log.contains(QStringLiteral("Quintara: failed to save store: ")));
    }
    // Had the listings gone first, they would name an agent found in no file and have lost the
    // legacy id needed to try again.
    EXPECT_EQ(readFile(file(QStringLiteral("projects.json"))), original);
    EXPECT_FALSE(splitDone());

    // The next launch finds the part that was saved and completes the same split, adding no copies.
    QFile::remove(file(QStringLiteral("agents.json")));
    auto store = open();
    EXPECT_TRUE(splitDone());
    const QJsonArray agents = readArray(file(QStringLiteral("agents.json")));
    const QJsonArray brokerages = readArray(file(QStringLiteral("brokerages.json")));
    // One of each: what the failed launch had saved neither blocks the split nor is made a second
    // time.
    ASSERT_EQ(agents.size(), 1);
    ASSERT_EQ(brokerages.size(), 1);
    const auto saved = Project::fromJson(readArray(file(QStringLiteral("projects.json")))[0]);
    EXPECT_EQ(saved->agentProfileID, AgentProfile::fromJson(agents[0])->id);
    EXPECT_EQ(saved->brokerageProfileID, BrokerageProfile::fromJson(brokerages[0])->id);

    // With the split on disk, saves go back to the listings first, and a profile failure stops nothing.
    makeUnwritable(QStringLiteral("agents.json"));
    QList<Project> renamed = store->projects();
    renamed[0].name = QStringLiteral("Elm Court");
    store->setProjects(renamed);
    Log::Capture log;
    store->saveNow();
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: failed to save agents.json: ")));
    EXPECT_EQ(Project::fromJson(readArray(file(QStringLiteral("projects.json")))[0])->name, QStringLiteral("Elm Court"));
}

TEST_F(ProjectStoreMigrationsTest, profilesDeletedAfterTheSplitNeverComeBackFromTheLegacyFile)
{
    const BrandingProfile ann = legacyProfile(QStringLiteral("Ann"), QStringLiteral("Ann Lee"), QStringLiteral("Harbor"));
    const AgentProfile earlierAgent = AgentProfile::make(QStringLiteral("Ann Lee"));
    const BrokerageProfile earlierBrokerage = BrokerageProfile::make(QStringLiteral("Harbor"));
    struct Case {
        const char* name;
        bool splitByAnEarlierVersion;  // its profiles on disk, and no mark in the settings
    };
    for (const Case& c : {Case{"split at this launch", false}, Case{"split by an earlier version", true}}) {
        const QString at = root.filePath(QString::fromLatin1(c.name));
        // The settings outlive the round, and the mark set by the first case would stop the second
        // from starting unmarked.
        root.defaults().remove(kBrandingSplitKey);
        write(QStringLiteral("branding.json"), bytes(array(QList<BrandingProfile>{ann})), at);
        Project elm = listing(QStringLiteral("Elm"));
        if (c.splitByAnEarlierVersion) {
            elm.agentProfileID = earlierAgent.id;
            elm.brokerageProfileID = earlierBrokerage.id;
            write(QStringLiteral("agents.json"), bytes(array(QList<AgentProfile>{earlierAgent})), at);
            write(QStringLiteral("brokerages.json"), bytes(array(QList<BrokerageProfile>{earlierBrokerage})), at);
        }
        writeListings({{elm, QJsonObject{{QStringLiteral("brandingProfileID"), TextForms::uuidText(ann.id)}}}}, at);
        {
            auto store = open(at);
            // In the second case this shows that the profiles on disk were recognised and not
            // added again. The mark is set there too, for work done before.
            EXPECT_EQ(store->agentProfiles().size(), 1) << c.name;
            EXPECT_EQ(store->brokerageProfiles().size(), 1) << c.name;
            EXPECT_TRUE(splitDone()) << c.name;
            store->setAgentProfiles({});
            store->setBrokerageProfiles({});
            store->saveNow();
        }
        // With both profile lists empty the folder looks much as it did before a first split, so
        // it is up to the mark to keep Ann and Harbor from being made again.
        auto store = open(at);
        EXPECT_TRUE(store->agentProfiles().isEmpty()) << c.name;
        EXPECT_TRUE(store->brokerageProfiles().isEmpty()) << c.name;
    }
}

TEST_F(ProjectStoreMigrationsTest, theSplitWaitsForProfileFilesThatReadWhole)
{
    const BrandingProfile ann = legacyProfile(QStringLiteral("Ann"), QStringLiteral("Ann Lee"), QStringLiteral("Harbor"));
    // In the first case the file is sound JSON with a record that cannot be read, in the second it
    // is no JSON at all. Both have to count as unknown content and not as an empty list.
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"an unreadable record", bytes(QJsonArray{brokenRecord()})},
        {"not JSON, without a backup", "not json"},
    };
    for (const auto& [name, agents] : cases) {
        const QString at = root.filePath(QString::fromLatin1(name));
        write(QStringLiteral("branding.json"), bytes(array(QList<BrandingProfile>{ann})), at);
        write(QStringLiteral("agents.json"), agents, at);
        writeListings({{listing(QStringLiteral("Elm")), QJsonObject{{QStringLiteral("brandingProfileID"), TextForms::uuidText(ann.id)}}}}, at);

        auto store = open(at);
        EXPECT_TRUE(store->agentProfiles().isEmpty()) << name;
        EXPECT_TRUE(store->brokerageProfiles().isEmpty()) << name;
        EXPECT_EQ(store->legacyBrandingProfiles(), QList<BrandingProfile>{ann}) << name;
        EXPECT_EQ(store->projects()[0].legacyBrandingProfileID, ann.id) << name;
        // The mark stays unset in both rounds, so it need not be removed between them, and a later
        // launch can still split once the file is readable.
        EXPECT_FALSE(splitDone()) << name;
        // Saving the split would put a new list in place of bytes that may still hold agents.
        EXPECT_EQ(readFile(at + QStringLiteral("/agents.json")), agents) << name;
    }
}
