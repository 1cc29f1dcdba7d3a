/*
 * Exercises profile editing against a real store in a temporary application folder with a fake
 * clock. Each check makes a short-lived editor around the shared store, so what one call changes
 * reaches the next through the store alone. Tests seed whole lists with the store's setters, run
 * an edit, then read back the lists, pins, notice or saved files. Saving is separate from editing:
 * a test either advances the clock by the save delay and waits, or calls saveNow. Tests about
 * damaged files drop the fixture's store first, write the file, then open a new store to load it.
 */
#include "Services/Profiles/ProfileEditor.h"
#include "Store/ProjectStore.h"
#include "Platform/Log.h"
#include "Support/AppPaths.h"
#include "support/BrandFixtures.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace BrandFixtures;
using namespace StoreFixtures;

namespace {

// Members initialise in declaration order, and open() reads root, clock and folder, so store must
// stay declared after them. Destruction runs in reverse, which also ends the store while the
// objects it was given still exist.
class ProfileCollectionTest : public ::testing::Test {
protected:
    // Builds another store over the same folder, settings and clock. Calling it again in a test
    // stands in for a later run of the application, which sees just what was persisted.
    std::unique_ptr<ProjectStore> open()
    {
        return std::make_unique<ProjectStore>(ProjectStore::Setup{folder, &root.defaults(), clock});
    }

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QString folder = AppPaths::applicationFolder();
    std::unique_ptr<ProjectStore> store = open();
};

// Collects ids in list order and keeps repeats, so a comparison with its result checks order and
// count as well as membership. Works for any list whose records have an id field.
QList<QUuid> idsOf(const auto& records)
{
    QList<QUuid> out;
    for (const auto& record : records)
        out.append(record.id);
    return out;
}

}  // namespace

TEST_F(ProfileCollectionTest, lookupsTakeTheFirstRecordWithTheIdAndNothingForAnAbsentOrUnknownId)
{
    NationalBrand national;
    national.brandName = QStringLiteral("North");
    const BrokerageProfile x = BrokerageProfile::make(QStringLiteral("X Realty"));
    // The copy keeps the id of x, giving the list two records with one id. Only the name can then
    // show which of them a lookup returned.
    BrokerageProfile twin = x;
    twin.name = QStringLiteral("Twin");
    const AgentProfile ana = AgentProfile::make(QStringLiteral("Ana")), ben = AgentProfile::make(QStringLiteral("Ben"));
    store->setNationalBrands({national});
    store->setBrokerageProfiles({x, twin});
    store->setAgentProfiles({ana, ben});

    EXPECT_EQ(store->brokerage(x.id)->name, QStringLiteral("X Realty"));
    EXPECT_FALSE(store->brokerage(std::nullopt));
    EXPECT_FALSE(store->brokerage(QUuid::createUuid()));
    EXPECT_EQ(store->agent(ben.id), ben);
    EXPECT_FALSE(store->agent(std::nullopt));
    EXPECT_EQ(store->nationalBrand(national.id), national);
    // The id exists, but among the brokerages. A lookup in one collection must not find a record
    // of another.
    EXPECT_FALSE(store->nationalBrand(x.id));
}

TEST_F(ProfileCollectionTest, blankProfilesAreAppendedInCallOrderWithFreshIdsAndSavedLater)
{
    // The two initialisers run left to right, so first is in the store before second is made. The
    // order check below relies on this.
    const TeamProfile first = ProfileEditor(*store).addBlankTeam(), second = ProfileEditor(*store).addBlankTeam();
    EXPECT_EQ(idsOf(store->teamProfiles()), (QList<QUuid>{first.id, second.id}));
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(second.name, QStringLiteral("New Team"));
    EXPECT_EQ(second.teamName, QStringLiteral("New Team"));
    EXPECT_EQ(second.theme, BrandingTheme());
    // All three optionals must be empty; a single one that is set makes the whole condition true
    // and fails the check.
    EXPECT_FALSE(second.logoRef || second.brokerageProfileID || second.about);

    EXPECT_EQ(ProfileEditor(*store).addBlankAgent().name, QStringLiteral("New Agent"));
    EXPECT_EQ(ProfileEditor(*store).addBlankBrokerage().name, QStringLiteral("New Brokerage"));
    const NationalBrand brand = ProfileEditor(*store).addBlankNationalBrand();
    const ComplianceBody body = ProfileEditor(*store).addBlankComplianceBody();
    EXPECT_EQ(store->nationalBrands(), QList<NationalBrand>{brand});
    EXPECT_EQ(store->complianceBodies(), QList<ComplianceBody>{body});
    EXPECT_TRUE(brand.brandName.isEmpty());
    EXPECT_NE(brand.id, body.id);

    // Reaching the save delay on the fake clock makes the save due, but the file may appear a
    // little later, hence the polling. The assertion stops the test before it tries to read a file
    // that was not written.
    clock->advance(ProjectStore::saveDelay);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(store->filePath(StoreFileKind::teams)); }));
    EXPECT_EQ(readArray(store->filePath(StoreFileKind::teams)).size(), 2);
}

TEST_F(ProfileCollectionTest, duplicatesRenameOnlyTheProfileNameAndShareTheirFiles)
{
    AgentProfile lead = AgentProfile::make(QStringLiteral("Lead"));
    lead.agentName = QStringLiteral("Lea Lead");
    lead.agentPhotoRef = ref(QStringLiteral("/assets/lea.jpg"));
    // This id belongs to no stored team. The duplicate must carry it over unchanged all the same.
    lead.teamProfileID = QUuid::createUuid();
    lead.email = QStringLiteral("lea@example.com");
    BrokerageProfile office = BrokerageProfile::make(QStringLiteral("Office"));
    office.brokerageName = QStringLiteral("Office Realty");
    office.logoRef = ref(QStringLiteral("/assets/office.png"));
    store->setAgentProfiles({lead});
    store->setBrokerageProfiles({office});

    const auto copy = ProfileEditor(*store).duplicateAgent(lead.id);
    ASSERT_TRUE(copy);
    // Starting from the original and changing just id and name makes the comparison cover every
    // other field that equality looks at, including the agent name, photo, team link and email.
    AgentProfile expected = lead;
    expected.id = copy->id;
    expected.name = QStringLiteral("Lead copy");
    EXPECT_EQ(*copy, expected);
    EXPECT_NE(copy->id, lead.id);
    // The suffix is added to whatever name the source has, with no numbering: "Lead" gives "Lead
    // copy", and copying that gives "Lead copy copy".
    EXPECT_EQ(ProfileEditor(*store).duplicateAgent(copy->id)->name, QStringLiteral("Lead copy copy"));
    EXPECT_EQ(store->agentProfiles().size(), 3);
    EXPECT_EQ(store->agentProfiles().last().name, QStringLiteral("Lead copy copy"));

    const auto officeCopy = ProfileEditor(*store).duplicateBrokerage(office.id);
    ASSERT_TRUE(officeCopy);
    EXPECT_EQ(officeCopy->name, QStringLiteral("Office copy"));
    EXPECT_EQ(officeCopy->brokerageName, QStringLiteral("Office Realty"));
    EXPECT_EQ(officeCopy->logoRef, office.logoRef);
    EXPECT_EQ(store->brokerageProfiles().last(), *officeCopy);

    // Connected after the successful duplicates, so the count covers just the calls with unknown
    // ids. Zero shows that a failed duplicate does not even announce a change to the agents.
    int agentsChanged = 0;
    QObject::connect(store.get(), &ProjectStore::agentProfilesChanged, [&] { ++agentsChanged; });
    EXPECT_FALSE(ProfileEditor(*store).duplicateAgent(QUuid::createUuid()));
    EXPECT_FALSE(ProfileEditor(*store).duplicateBrokerage(QUuid::createUuid()));
    EXPECT_EQ(agentsChanged, 0);
    EXPECT_EQ(store->brokerageProfiles().size(), 2);
}

// Walks one linked set of records through five kinds of delete. Later steps put back or replace
// records removed earlier, so the order of the blocks matters.
TEST_F(ProfileCollectionTest, deletesClearTheLinksTheyNameAndLeaveTheRest)
{
    const NationalBrand brand = ProfileEditor(*store).addBlankNationalBrand();
    BrokerageProfile office = BrokerageProfile::make(QStringLiteral("Office"));
    office.nationalBrandID = brand.id;
    const BrokerageProfile other = BrokerageProfile::make(QStringLiteral("Other"));
    TeamProfile team = TeamProfile::make(QStringLiteral("Team"));
    team.brokerageProfileID = office.id;
    AgentProfile ana = AgentProfile::make(QStringLiteral("Ana")), ben = AgentProfile::make(QStringLiteral("Ben"));
    ana.teamProfileID = team.id;
    ana.brokerageProfileID = office.id;
    ben.brokerageProfileID = other.id;
    const ComplianceBody body = ProfileEditor(*store).addBlankComplianceBody();
    Project both = listing(QStringLiteral("Both")), coOnly = listing(QStringLiteral("Co"));
    // The same agent fills both places on this listing, so one delete has to clear two links. On
    // the second listing that agent is only the co-agent, and the other agent's link must survive.
    both.agentProfileID = ana.id;
    both.coAgentProfileID = ana.id;
    both.brokerageProfileID = office.id;
    both.complianceBodyIDs = {body.id};
    coOnly.agentProfileID = ben.id;
    coOnly.coAgentProfileID = ana.id;
    store->setBrokerageProfiles({office, other});
    store->setTeamProfiles({team});
    store->setAgentProfiles({ana, ben});
    store->setProjects({both, coOnly});
    // One pin is for an agent and one for a compliance body. Both records are deleted below, and
    // both pins are expected to remain.
    store->setPinnedProfileIDs({ana.id, body.id});

    ProfileEditor(*store).deleteAgent(ana.id);
    EXPECT_EQ(idsOf(store->agentProfiles()), QList<QUuid>{ben.id});
    EXPECT_FALSE(store->projects().at(0).agentProfileID);
    EXPECT_FALSE(store->projects().at(0).coAgentProfileID);
    EXPECT_EQ(store->projects().at(1).agentProfileID, ben.id);
    EXPECT_FALSE(store->projects().at(1).coAgentProfileID);
    EXPECT_TRUE(store->pinnedProfileIDs().contains(ana.id));

    // The first agent is gone by now, so this one takes over as the agent linked to both the team
    // and the brokerage. The setter replaces the whole list, which puts it at index 1.
    AgentProfile cara = AgentProfile::make(QStringLiteral("Cara"));
    cara.teamProfileID = team.id;
    cara.brokerageProfileID = office.id;
    store->setAgentProfiles({ben, cara});
    // Taken after the agent delete has already changed the listings, so the comparison isolates
    // the effect of deleting the team.
    const QList<Project> listingsBefore = store->projects();
    ProfileEditor(*store).deleteTeam(team.id);
    EXPECT_TRUE(store->teamProfiles().isEmpty());
    EXPECT_FALSE(store->agentProfiles().at(1).teamProfileID);
    EXPECT_EQ(store->agentProfiles().at(1).brokerageProfileID, office.id);
    EXPECT_EQ(store->projects(), listingsBefore);

    // The local team still holds its brokerage link. Putting it back lets the next delete show
    // which links to the brokerage are cleared (listings and agents) and which stay (teams).
    store->setTeamProfiles({team});
    ProfileEditor(*store).deleteBrokerage(office.id);
    EXPECT_EQ(idsOf(store->brokerageProfiles()), QList<QUuid>{other.id});
    EXPECT_FALSE(store->projects().at(0).brokerageProfileID);
    EXPECT_FALSE(store->agentProfiles().at(1).brokerageProfileID);
    EXPECT_EQ(store->agentProfiles().at(0).brokerageProfileID, other.id);
    // The team still names its removed licence holder and so resolves none through it.
    EXPECT_EQ(store->teamProfiles().at(0).brokerageProfileID, office.id);

    // The brokerage was just deleted, so it is restored from the local copy, which still names the
    // brand. Without it there would be no brand link to clear.
    store->setBrokerageProfiles({office, other});
    ProfileEditor(*store).deleteNationalBrand(brand.id);
    EXPECT_TRUE(store->nationalBrands().isEmpty());
    EXPECT_FALSE(store->brokerageProfiles().at(0).nationalBrandID);

    ProfileEditor(*store).deleteComplianceBody(body.id);
    EXPECT_TRUE(store->complianceBodies().isEmpty());
    // Unlike the agent and brokerage links, the listing's list of compliance bodies keeps the id
    // of the deleted one. Code reading that list has to cope with ids that match no record.
    EXPECT_EQ(store->projects().at(0).complianceBodyIDs, QList<QUuid>{body.id});
    EXPECT_TRUE(store->pinnedProfileIDs().contains(body.id));

    // An id that names nothing removes nothing.
    const auto agents = store->agentProfiles();
    ProfileEditor(*store).deleteAgent(QUuid::createUuid());
    EXPECT_EQ(store->agentProfiles(), agents);
}

TEST_F(ProfileCollectionTest, aBrokerageConvertedToATeamTakesItsAgentsAndStaysListed)
{
    // The profile name is left empty on purpose, so the new team has to take both of its names
    // from the brokerage name.
    BrokerageProfile office = BrokerageProfile::make(QString());
    office.brokerageName = QStringLiteral("Office One");
    office.logoRef = ref(QStringLiteral("/assets/one.png"));
    office.theme.primaryColorHex = QStringLiteral("#123456");
    office.about = QStringLiteral("Since 1990");
    AgentProfile ana = AgentProfile::make(QStringLiteral("Ana")), ben = AgentProfile::make(QStringLiteral("Ben"));
    ana.brokerageProfileID = office.id;
    // The agent already belongs to another team. Conversion must overwrite that link with the new
    // team's id, not just fill an empty one.
    ana.teamProfileID = QUuid::createUuid();
    Project project = listing(QStringLiteral("Elm"));
    project.brokerageProfileID = office.id;
    store->setBrokerageProfiles({office});
    store->setAgentProfiles({ana, ben});
    store->setProjects({project});

    const auto team = ProfileEditor(*store).convertBrokerageToTeam(office.id);
    ASSERT_TRUE(team);
    EXPECT_EQ(team->name, QStringLiteral("Office One"));
    EXPECT_EQ(team->teamName, QStringLiteral("Office One"));
    EXPECT_EQ(team->logoRef, office.logoRef);
    EXPECT_EQ(team->theme, office.theme);
    EXPECT_EQ(team->about, office.about);
    EXPECT_FALSE(team->brokerageProfileID);
    EXPECT_NE(team->id, office.id);
    // Conversion adds a team without removing the brokerage. Agents move from the brokerage to the
    // team, while the listing goes on naming the brokerage.
    EXPECT_EQ(store->teamProfiles(), QList<TeamProfile>{*team});
    EXPECT_EQ(store->agentProfiles().at(0).teamProfileID, team->id);
    EXPECT_FALSE(store->agentProfiles().at(0).brokerageProfileID);
    EXPECT_EQ(store->agentProfiles().at(1), ben);
    EXPECT_EQ(store->brokerageProfiles(), QList<BrokerageProfile>{office});
    EXPECT_EQ(store->projects().at(0).brokerageProfileID, office.id);

    // A name falls back to the other one when empty.
    BrokerageProfile named = BrokerageProfile::make(QStringLiteral("Named"));
    store->setBrokerageProfiles({named});
    EXPECT_EQ(ProfileEditor(*store).convertBrokerageToTeam(named.id)->teamName, QStringLiteral("Named"));

    EXPECT_FALSE(ProfileEditor(*store).convertBrokerageToTeam(QUuid::createUuid()));
    // Replacing the brokerage list left the first team in place. The two teams come from the two
    // successful conversions, and the unknown id added none.
    EXPECT_EQ(store->teamProfiles().size(), 2);
}

TEST_F(ProfileCollectionTest, catalogEntriesAreCopiedWithFreshIdsAndMatchedByWholeNameInAnyCase)
{
    EXPECT_FALSE(ProfileEditor(*store).hasNationalBrand(QString()));
    EXPECT_FALSE(ProfileEditor(*store).hasComplianceBody(QStringLiteral("NAR")));

    NationalBrand catalogBrand;
    catalogBrand.brandName = QStringLiteral("NORTH");
    catalogBrand.requiredDisclaimer = QStringLiteral("Independently owned.");
    const NationalBrand added = ProfileEditor(*store).addNationalBrand(catalogBrand);
    EXPECT_NE(added.id, catalogBrand.id);
    // Comparing with the catalog entry under the new id shows that the id is the one difference
    // between the entry and what was stored.
    NationalBrand expected = catalogBrand;
    expected.id = added.id;
    EXPECT_EQ(added, expected);
    // The store does not refuse a second copy; the picker asks first.
    ProfileEditor(*store).addNationalBrand(catalogBrand);
    EXPECT_EQ(store->nationalBrands().size(), 2);

    ComplianceBody catalogBody;
    catalogBody.orgName = QStringLiteral("Realtors Association");
    ProfileEditor(*store).addComplianceBody(catalogBody);

    // Letter case is ignored, but spaces and length count: "north" matches "NORTH", while " north"
    // and "nort" do not. Each row also asks the other collection, so a brand name must not be
    // reported as a compliance body or the reverse.
    const struct {
        const char* name;
        bool brand;
        bool body;
    } cases[] = {
        {"north", true, false},
        {" north", false, false},
        {"nort", false, false},
        {"REALTORS association", false, true},
        {"Realtors Association ", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileEditor(*store).hasNationalBrand(QString::fromUtf8(c.name)), c.brand) << c.name;
        EXPECT_EQ(ProfileEditor(*store).hasComplianceBody(QString::fromUtf8(c.name)), c.body) << c.name;
    }
}

TEST_F(ProfileCollectionTest, pinsToggleInTheSettingsAndSurviveDeletes)
{
    const QUuid id = QUuid::createUuid(), other = QUuid::createUuid();
    // The toggles pin one id, pin the second, then unpin the second, leaving just the first. Sets
    // are compared, so the order of pinning plays no part.
    ProfileEditor(*store).togglePinned(other);
    ProfileEditor(*store).togglePinned(id);
    EXPECT_EQ(store->pinnedProfileIDs(), (QSet<QUuid>{id, other}));
    ProfileEditor(*store).togglePinned(id);
    EXPECT_EQ(store->pinnedProfileIDs(), QSet<QUuid>{other});
    // The settings hold them at once; a store opened later reads them back.
    EXPECT_EQ(open()->pinnedProfileIDs(), QSet<QUuid>{other});
}

TEST_F(ProfileCollectionTest, anEditToAProfileFileThatIsNotSavedThisRunIsNeverShownAsSaved)
{
    // A store reads its files when it is opened, so the old one is dropped and the damaged file
    // put in place before the next is created.
    store.reset();
    const QString agentsPath = folder + QStringLiteral("/agents.json");
    QDir().mkpath(folder);
    {
        // The inner scope closes the file, which flushes the text to disk before the store is
        // opened on it.
        QFile file(agentsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("garbage");
    }
    store = open();
    ASSERT_FALSE(store->fileState(StoreFileKind::agents).writable);
    // Opening the store has already raised a notice about the unreadable file. Its text is kept so
    // that the later checks can tell that an edit brings back exactly this notice.
    const QString leftUntouched = *store->dataRecoveryNotice();
    store->setDataRecoveryNotice(std::nullopt);  // the user dismissed it

    Log::Capture log;
    ProfileEditor(*store).addBlankAgent();
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: agents.json is left untouched this run; the change to it will not be saved.")));
    EXPECT_EQ(store->dataRecoveryNotice(), leftUntouched);
    // Told once: a second edit neither repeats the text nor loses it.
    ProfileEditor(*store).duplicateAgent(store->agentProfiles().first().id);
    EXPECT_EQ(store->dataRecoveryNotice(), leftUntouched);
    store->saveNow();
    // Even an explicit save leaves the unreadable file byte for byte as it was. The two agents
    // added in memory exist for this run only.
    EXPECT_EQ(readFile(agentsPath), QByteArray("garbage"));

    // Files that save normally raise nothing, and their edits do land.
    store->setDataRecoveryNotice(std::nullopt);
    ProfileEditor(*store).addBlankTeam();
    EXPECT_FALSE(store->dataRecoveryNotice());
    store->saveNow();
    EXPECT_EQ(readArray(store->filePath(StoreFileKind::teams)).size(), 1);
}

TEST_F(ProfileCollectionTest, aPartlyReadProfileFileTakesEditsWithItsUnreadRecordsKept)
{
    store.reset();
    const AgentProfile ana = AgentProfile::make(QStringLiteral("Ana"));
    QDir().mkpath(folder);
    {
        QFile file(folder + QStringLiteral("/agents.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One readable record and one broken one. Unlike a file that cannot be parsed at all, this
        // leaves the file writable.
        file.write(bytes(QJsonArray{toJson(ana), brokenRecord()}));
    }
    store = open();
    ASSERT_TRUE(store->fileState(StoreFileKind::agents).writable);

    ProfileEditor(*store).deleteAgent(ana.id);
    const AgentProfile added = ProfileEditor(*store).addBlankAgent();
    EXPECT_FALSE(store->dataRecoveryNotice());
    store->saveNow();
    const QJsonArray saved = readArray(store->filePath(StoreFileKind::agents));
    ASSERT_EQ(saved.size(), 2);
    // The deleted agent is gone, the new one comes first, and the unread record follows it
    // unchanged. Both edits and the record that could not be read therefore survive the save.
    EXPECT_EQ(AgentProfile::fromJson(saved.at(0)), added);
    EXPECT_EQ(saved.at(1), QJsonValue(brokenRecord()));
}

TEST_F(ProfileCollectionTest, onlyTheChosenBlueprintIsTheDefault)
{
    BuildBlueprint first = BuildBlueprint::starter();
    BuildBlueprint second = BuildBlueprint::starter();
    store->setBuildBlueprints({first, second});
    // Reads the store afresh on each call and returns one flag per blueprint in list order, so the
    // whole list is checked after each change.
    const auto defaults = [&] {
        QList<bool> flags;
        for (const BuildBlueprint& blueprint : store->buildBlueprints())
            flags.append(blueprint.isDefault);
        return flags;
    };

    ProfileEditor(*store).setDefaultBlueprint(second.id);
    EXPECT_EQ(defaults(), (QList<bool>{false, true}));
    // An id that matches no blueprint still clears the current default, leaving none.
    ProfileEditor(*store).setDefaultBlueprint(QUuid::createUuid());
    EXPECT_EQ(defaults(), (QList<bool>{false, false}));
    // Makes the first blueprint the default again so that the call without an id has a flag to
    // clear.
    ProfileEditor(*store).setDefaultBlueprint(first.id);
    ProfileEditor(*store).setDefaultBlueprint(std::nullopt);
    EXPECT_EQ(defaults(), (QList<bool>{false, false}));
}
