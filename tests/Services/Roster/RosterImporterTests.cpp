/*
 * Checks how imported rows are merged into a ProjectStore. Agent rows are matched by e-mail and
 * brokerage rows by either of their two names, ignoring case; a match updates the stored profile
 * and keeps its id, and the others are appended in row order. Rows also match profiles added
 * earlier in the same import, so their order matters. The results are counts: agents added, agents
 * updated and brokerages created for agent rows, or brokerages added and updated for brokerage
 * rows.
 */
#include "Services/Roster/RosterImporter.h"
#include "Store/ProjectStore.h"
#include "support/BrandFixtures.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

namespace {

// make gives each row an id of its own, so finding the old id in the store afterwards proves that
// the stored agent was updated and not replaced.
RosterCSV::ImportedAgent row(const QString& name, const QString& email, const QString& brokerage = {})
{
    AgentProfile agent = AgentProfile::make(name);
    agent.agentName = name;
    agent.email = email;
    return {agent, brokerage};
}

// name is the library name and brokerageName the public one. A row can be matched by either, so
// the tests set them apart.
BrokerageProfile brokerageRow(const QString& name, const QString& brokerageName)
{
    BrokerageProfile brokerage = BrokerageProfile::make(name);
    brokerage.brokerageName = brokerageName;
    return brokerage;
}

class RosterImporterTest : public ::testing::Test {
protected:
    // The order of these members matters: store is built from root's defaults and path, and roster
    // from store. They are destroyed in reverse, so root outlives the store that uses it.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    RosterImporter roster{store};
};

}  // namespace

TEST_F(RosterImporterTest, agentRowsMatchByEmailAndLinkToBrokeragesMadeOnce)
{
    AgentProfile existing = AgentProfile::make(QStringLiteral("Ann Old"));
    existing.email = QStringLiteral("  Ann@Example.com \n");
    existing.agentTitle = QStringLiteral("Broker");
    store.setAgentProfiles({existing});

    const auto result = roster.applyImportedAgents({{
        row(QStringLiteral("Ann"), QStringLiteral("ann@example.com"), QStringLiteral("Harbor Realty")),
        row(QStringLiteral("Bo"), QStringLiteral("bo@example.com"), QStringLiteral("HARBOR REALTY")),
        row(QStringLiteral("Bo Again"), QStringLiteral("BO@example.com"), QStringLiteral("harbor realty")),
        row(QStringLiteral("Cy"), QString()),
        row(QStringLiteral("Cy"), QString()),  // no e-mail: never matched, even by name
    }, {}});

    // Added are Bo and the two Cys; updated are Ann and then Bo through "Bo Again", whose address
    // differs only in case. The three spellings of Harbor Realty lead to one new brokerage.
    EXPECT_EQ(result, (RosterImporter::AgentRosterResult{3, 2, 1}));
    ASSERT_EQ(store.brokerageProfiles().size(), 1);
    const BrokerageProfile& harbor = store.brokerageProfiles()[0];
    // The first spelling met is kept, for both names.
    EXPECT_EQ(harbor.name, QStringLiteral("Harbor Realty"));
    EXPECT_EQ(harbor.brokerageName, QStringLiteral("Harbor Realty"));
    EXPECT_EQ(harbor.theme, BrandingTheme());
    EXPECT_FALSE(harbor.logoRef || harbor.licenseNumber || harbor.showsEqualHousing || harbor.contacts);

    const QList<AgentProfile>& agents = store.agentProfiles();
    ASSERT_EQ(agents.size(), 4);
    EXPECT_EQ(agents[0].id, existing.id);
    EXPECT_EQ(agents[0].name, QStringLiteral("Ann"));
    // The row carries no title, so the stored one stays.
    EXPECT_EQ(agents[0].agentTitle, QStringLiteral("Broker"));
    EXPECT_EQ(agents[1].name, QStringLiteral("Bo Again"));
    for (int i : {0, 1})
        EXPECT_EQ(agents[i].brokerageProfileID, harbor.id) << i;
    EXPECT_FALSE(agents[2].brokerageProfileID);
    EXPECT_NE(agents[2].id, agents[3].id);
}

TEST_F(RosterImporterTest, aBlankBrokerageNameCreatesNothingAndKeepsAnUpdatedAgentsLink)
{
    const BrokerageProfile old = brokerageRow(QStringLiteral("Old"), QStringLiteral("Old Realty"));
    AgentProfile linked = AgentProfile::make(QStringLiteral("Ann"));
    linked.email = QStringLiteral("ann@example.com");
    linked.brokerageProfileID = old.id;
    store.setBrokerageProfiles({old});
    store.setAgentProfiles({linked});

    // Spaces and tabs alone count as no name, so Ann keeps her link and Di gets none.
    auto result = roster.applyImportedAgents({{row(QStringLiteral("Ann"), QStringLiteral("ann@example.com"), QStringLiteral("   ")),
                                               row(QStringLiteral("Di"), QStringLiteral("di@example.com"), QStringLiteral(" \t"))},
                                              {}});
    EXPECT_EQ(result, (RosterImporter::AgentRosterResult{1, 1, 0}));
    EXPECT_EQ(store.brokerageProfiles(), QList<BrokerageProfile>{old});
    EXPECT_EQ(store.agentProfiles()[0].brokerageProfileID, old.id);
    EXPECT_FALSE(store.agentProfiles()[1].brokerageProfileID);

    // A row naming a brokerage replaces the link; the library name finds it too.
    result = roster.applyImportedAgents({{row(QStringLiteral("Ann"), QStringLiteral("ann@example.com"), QStringLiteral("new"))}, {}});
    EXPECT_EQ(result, (RosterImporter::AgentRosterResult{0, 1, 1}));
    // A brokerage made for a row is appended, so the last one is the one named "new".
    const QUuid fresh = store.brokerageProfiles().last().id;
    EXPECT_EQ(store.agentProfiles()[0].brokerageProfileID, fresh);
    // This matches the library name Old, not the public name Old Realty, so no further brokerage
    // is made.
    result = roster.applyImportedAgents({{row(QStringLiteral("Ann"), QStringLiteral("ann@example.com"), QStringLiteral("OLD"))}, {}});
    EXPECT_EQ(result, (RosterImporter::AgentRosterResult{0, 1, 0}));
    EXPECT_EQ(store.agentProfiles()[0].brokerageProfileID, old.id);
}

TEST_F(RosterImporterTest, brokerageRowsMergeIntoNameMatchesAndKeepTheirIds)
{
    BrokerageProfile existing = brokerageRow(QStringLiteral("Harbor (library)"), QStringLiteral("Harbor Realty"));
    existing.licenseNumber = QStringLiteral("L-1");
    store.setBrokerageProfiles({existing});

    BrokerageProfile update = brokerageRow(QStringLiteral("Harbor"), QStringLiteral("harbor realty"));
    update.websiteURL = QStringLiteral("https://harbor.example");
    const BrokerageProfile added = brokerageRow(QStringLiteral("Cove"), QStringLiteral("Cove Homes"));
    BrokerageProfile again = brokerageRow(QStringLiteral("cove"), QStringLiteral("Cove Homes Inc"));  // matches by name
    again.about = QStringLiteral("Since 1990");

    const auto result = roster.applyImportedBrokerages({{update, added, again}, {}});
    // The public name Cove Homes Inc finds nothing, so the library name decides and that row
    // merges into the Cove added just before it: one added, two updated.
    EXPECT_EQ(result, (RosterImporter::BrokerageRosterResult{1, 2}));
    const QList<BrokerageProfile>& brokerages = store.brokerageProfiles();
    ASSERT_EQ(brokerages.size(), 2);
    // merging keeps the id of the profile it is called on, so the stored one has to be the
    // receiver. The other way round the id would change and agents linked to the old one would
    // lose their brokerage.
    EXPECT_EQ(brokerages[0], existing.merging(update));
    EXPECT_EQ(brokerages[0].id, existing.id);
    EXPECT_EQ(brokerages[1], added.merging(again));
    EXPECT_EQ(brokerages[1].id, added.id);

    EXPECT_EQ(roster.applyImportedBrokerages({}), (RosterImporter::BrokerageRosterResult{0, 0}));
    EXPECT_EQ(roster.applyImportedAgents({}), (RosterImporter::AgentRosterResult{0, 0, 0}));
    EXPECT_EQ(store.brokerageProfiles(), brokerages);
}

TEST_F(RosterImporterTest, aLargeSheetIsAppliedInOneWriteOfEachList)
{
    // Thousands of rows: a walk over the whole lists per row would take minutes here.
    constexpr int rows = 3000;
    RosterCSV::AgentImport sheet;
    // The remainders create the repeats: 2000 addresses and 500 brokerage names in 3000 rows, so
    // 1000 rows update an agent added earlier in the sheet.
    for (int i = 0; i < rows; ++i)
        sheet.agents.append(row(QStringLiteral("Agent %1").arg(i), QStringLiteral("agent%1@example.com").arg(i % 2000),
                                QStringLiteral("Brokerage %1").arg(i % 500)));
    int brokeragesChanged = 0;
    int agentsChanged = 0;
    // These lambdas run inside the emit itself, so the counts are final once the import returns. A
    // count of 1 shows that the changes are gathered first and not stored row by row.
    QObject::connect(&store, &ProjectStore::brokerageProfilesChanged, [&] { ++brokeragesChanged; });
    QObject::connect(&store, &ProjectStore::agentProfilesChanged, [&] { ++agentsChanged; });

    EXPECT_EQ(roster.applyImportedAgents(sheet), (RosterImporter::AgentRosterResult{2000, 1000, 500}));
    EXPECT_EQ(brokeragesChanged, 1);
    EXPECT_EQ(agentsChanged, 1);
    ASSERT_EQ(store.agentProfiles().size(), 2000);
    ASSERT_EQ(store.brokerageProfiles().size(), 500);
    // The last row of each e-mail wins, linked to its own row's brokerage.
    EXPECT_EQ(store.agentProfiles()[7].name, QStringLiteral("Agent 2007"));
    EXPECT_EQ(store.agentProfiles()[7].brokerageProfileID, store.brokerageProfiles()[2007 % 500].id);

    RosterCSV::BrokerageImport brokerages;
    // The public name differs in every row, so only the library name, written in lower case here,
    // can find a match.
    for (int i = 0; i < rows; ++i)
        brokerages.brokerages.append(brokerageRow(QStringLiteral("brokerage %1").arg(i % 1000), QStringLiteral("Public %1").arg(i)));
    // The agent import above has already counted one change.
    brokeragesChanged = 0;
    // Rows 0 to 499 merge into the brokerages made above by their library name and rename them;
    // rows from 500 on are new up to 999, and the rest merge into those by the same name.
    EXPECT_EQ(roster.applyImportedBrokerages(brokerages), (RosterImporter::BrokerageRosterResult{500, 2500}));
    EXPECT_EQ(brokeragesChanged, 1);
    ASSERT_EQ(store.brokerageProfiles().size(), 1000);
    // Rows 0, 1000 and 2000 all carry the library name "brokerage 0", and the last of them sets
    // the public name.
    EXPECT_EQ(store.brokerageProfiles()[0].brokerageName, QStringLiteral("Public 2000"));
}

TEST_F(RosterImporterTest, aBrokerageRenamedByARowIsFoundByItsNewNameOnly)
{
    const BrokerageProfile harbor = brokerageRow(QStringLiteral("harbor-lib"), QStringLiteral("Harbor"));
    store.setBrokerageProfiles({harbor});

    // Name lookup has to follow each merge. If "harbor" still led to the renamed profile, the
    // second row would merge into it too, and the result would be none added and three updated.
    const auto result = roster.applyImportedBrokerages({{
        brokerageRow(QStringLiteral("HARBOR-LIB"), QStringLiteral("Seaside")),  // renames its public name
        brokerageRow(QStringLiteral("other-lib"), QStringLiteral("harbor")),    // the old name finds nothing now
        brokerageRow(QStringLiteral("third-lib"), QStringLiteral("SEASIDE")),   // the new one finds it
    }, {}});
    EXPECT_EQ(result, (RosterImporter::BrokerageRosterResult{1, 2}));
    const QList<BrokerageProfile>& brokerages = store.brokerageProfiles();
    ASSERT_EQ(brokerages.size(), 2);
    EXPECT_EQ(brokerages[0].id, harbor.id);
    EXPECT_EQ(brokerages[0].brokerageName, QStringLiteral("SEASIDE"));
    // The third row matched by its public name, and it replaces the library name in turn.
    EXPECT_EQ(brokerages[0].name, QStringLiteral("third-lib"));
    EXPECT_EQ(brokerages[1].brokerageName, QStringLiteral("harbor"));
}
