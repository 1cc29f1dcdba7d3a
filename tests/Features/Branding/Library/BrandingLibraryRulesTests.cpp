/*
 * Checks the rules that turn the contents of a ProjectStore into library sections: order, sorting,
 * filtering, subtitles and visibility, without building a widget. Each test fills the fixture's
 * empty store through its setters and then asks for the sections through small lookup helpers.
 * Those helpers recompute the sections on every call, so a later change to the store shows up in
 * the next lookup. The remaining rules are called directly with a section, a flag or a filter
 * text.
 */
#include "Features/Branding/Library/BrandingLibraryRules.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

namespace {

using BrandingLibraryRules::Kind;

class BrandingLibraryRulesTest : public ::testing::Test {
protected:
    // Returns a copy, or a default-built section when the rules deliver none of this kind, so
    // callers see an empty row list instead of a failure.
    const BrandingLibraryRules::Section sectionOf(Kind kind, const QString& filter = {}) const
    {
        for (const auto& section : BrandingLibraryRules::sections(store, filter))
            if (section.kind == kind)
                return section;
        return {};
    }
    QStringList titles(Kind kind, const QString& filter = {}) const
    {
        // Looping over the rows member of the returned temporary keeps the whole section alive
        // until the loop ends. As the section is const, the Qt list is read without detaching.
        QStringList out;
        for (const auto& row : sectionOf(kind, filter).rows)
            out.append(row.title);
        return out;
    }
    QString subtitleOf(Kind kind, const QUuid& id) const
    {
        for (const auto& row : sectionOf(kind).rows)
            if (row.id == id)
                return row.subtitle;
        // A row may rightly have an empty subtitle, so a missing row needs a text of its own.
        // Otherwise the checks against an empty string would also pass when the row is gone.
        return QStringLiteral("<missing>");
    }

    static AgentProfile agent(const QString& name, const QString& agentName = {}, const QString& title = {})
    {
        AgentProfile a = AgentProfile::make(name);
        a.agentName = agentName;
        a.agentTitle = title;
        return a;
    }

    // The root must be declared before the store, because the store's initializer takes its
    // defaults and its folder from it. Destruction runs the other way round, so the store goes
    // first.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
};

}  // namespace

TEST_F(BrandingLibraryRulesTest, sectionsComeInTheirOrderAndSortCaseInsensitivelyAndStably)
{
    // These two names are equal once case is ignored, so only their order in the store can decide
    // which comes first.
    const AgentProfile upper = agent(QStringLiteral("Sam"), QStringLiteral("first"));
    const AgentProfile lower = agent(QStringLiteral("sam"), QStringLiteral("second"));
    // The nameless agent is stored in the middle but expected last: it sorts as "Untitled", after
    // "sam". An empty sort key would have put it in front.
    store.setAgentProfiles({agent(QStringLiteral("beta")), upper, agent(QString()), lower, agent(QStringLiteral("Alpha"))});
    QStringList order;
    for (const auto& section : BrandingLibraryRules::sections(store, {}))
        order.append(section.title);
    EXPECT_EQ(order, (QStringList{QStringLiteral("Agents"), QStringLiteral("Teams"), QStringLiteral("Brokerages"),
                                  QStringLiteral("National Brands"), QStringLiteral("Compliance & MLS")}));
    EXPECT_EQ(titles(Kind::agent), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Sam"),
                                                QStringLiteral("sam"), QStringLiteral("Untitled")}));
    store.setAgentProfiles({lower, upper});
    EXPECT_EQ(titles(Kind::agent), (QStringList{QStringLiteral("sam"), QStringLiteral("Sam")}));  // store order kept

    // Stored second yet expected first, since "Aardvark" sorts before "Beaver". Sorting by the
    // displayed title "Untitled" would put it after.
    TeamProfile byTeamName = TeamProfile::make(QString());
    byTeamName.teamName = QStringLiteral("Aardvark");
    TeamProfile named = TeamProfile::make(QStringLiteral("Beaver"));
    store.setTeamProfiles({named, byTeamName});
    // An unnamed team sorts by its team name but is titled "Untitled".
    EXPECT_EQ(titles(Kind::team), (QStringList{QStringLiteral("Untitled"), QStringLiteral("Beaver")}));
}

TEST_F(BrandingLibraryRulesTest, filtersSearchEachKindsTextsAndTrimOnlySpacesAndTabs)
{
    // Ann matches "agent" through her title and Bob through his agent name in another letter case.
    // Cy has neither, which shows that belonging to the agent section is not enough to match.
    store.setAgentProfiles({agent(QStringLiteral("Ann"), QStringLiteral("Ann Lee"), QStringLiteral("Listing Agent")),
                            agent(QStringLiteral("Bob"), QStringLiteral("Secret AGENT man")), agent(QStringLiteral("Cy")),
                            agent(QString())});
    NationalBrand brand;
    brand.brandName = QStringLiteral("Hidden");  // found only through the label, i.e. when name is empty
    brand.name = QStringLiteral("Shown");
    brand.brandType = QStringLiteral("luxury");
    ComplianceBody regulator;
    regulator.name = QStringLiteral("Texas Real Estate Commission");
    regulator.kind = ComplianceKind::regulator;
    regulator.jurisdiction = {JurisdictionLevel::state, QStringLiteral("TX"), {}};
    store.setNationalBrands({brand});
    store.setComplianceBodies({regulator});

    struct Case {
        QString filter;
        QStringList agents;
        QStringList brands;
        QStringList bodies;
    };
    const QStringList allAgents = {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy"), QStringLiteral("Untitled")};
    // Each row gives one filter and the titles it must leave in three sections. "untitled" finds
    // the nameless agent through its displayed fallback title, and "regulator" finds the body
    // through its kind, as the word is not part of its name. "ann" with a line break finds nothing
    // because the break stays part of the search text.
    const Case cases[] = {
        {QStringLiteral("   "), allAgents, {QStringLiteral("Shown")}, {regulator.name}},
        {QStringLiteral("\tagent "), {QStringLiteral("Ann"), QStringLiteral("Bob")}, {}, {}},
        {QStringLiteral("untitled"), {QStringLiteral("Untitled")}, {}, {}},
        {QStringLiteral("LUXURY"), {}, {QStringLiteral("Shown")}, {}},
        {QStringLiteral("hidden"), {}, {}, {}},
        {QStringLiteral("regulator"), {}, {}, {regulator.name}},
        {QStringLiteral("TX"), {}, {}, {}},  // the jurisdiction is not searched
        {QStringLiteral("ann\n"), {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(titles(Kind::agent, c.filter), c.agents);
        EXPECT_EQ(titles(Kind::nationalBrand, c.filter), c.brands);
        EXPECT_EQ(titles(Kind::complianceBody, c.filter), c.bodies);
    }
    // The counterpart to the "TX" case above: the same letters do match once they stand in the
    // name, so the earlier miss was down to the field and not to the text.
    regulator.name = QStringLiteral("TX Board");
    store.setComplianceBodies({regulator});
    EXPECT_EQ(titles(Kind::complianceBody, QStringLiteral("tx")), QStringList{regulator.name});
}

TEST_F(BrandingLibraryRulesTest, subtitlesDropWhatTheTitleAlreadySays)
{
    // The agent name repeats the profile name apart from case, so it is dropped and only the title
    // remains. For agents this comparison ignores case.
    const AgentProfile sameUpToCase = agent(QStringLiteral("Jane Doe"), QStringLiteral("jane doe"), QStringLiteral("Broker"));
    const AgentProfile both = agent(QStringLiteral("JD"), QStringLiteral("Jane Doe"), QStringLiteral("Broker"));
    const AgentProfile bare = agent(QStringLiteral("Bare"));
    store.setAgentProfiles({sameUpToCase, both, bare});
    EXPECT_EQ(subtitleOf(Kind::agent, sameUpToCase.id), QStringLiteral("Broker"));
    EXPECT_EQ(subtitleOf(Kind::agent, both.id), QStringLiteral("Jane Doe \u00b7 Broker"));
    EXPECT_EQ(subtitleOf(Kind::agent, bare.id), QString());

    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("Alder"));
    brokerage.brokerageName = QStringLiteral("Alder & Brook");
    BrokerageProfile plain = BrokerageProfile::make(QStringLiteral("Same"));
    plain.brokerageName = QStringLiteral("Same");
    store.setBrokerageProfiles({brokerage, plain});
    EXPECT_EQ(subtitleOf(Kind::brokerage, brokerage.id), QStringLiteral("Alder & Brook"));
    EXPECT_EQ(subtitleOf(Kind::brokerage, plain.id), QString());

    // Teams compare exactly, unlike agents: "PEAK" differs from "Peak" and is therefore shown. The
    // second part is the linked brokerage's brokerageName, not its profile name "Alder".
    TeamProfile caseOnly = TeamProfile::make(QStringLiteral("Peak"));
    caseOnly.teamName = QStringLiteral("PEAK");
    caseOnly.brokerageProfileID = brokerage.id;
    TeamProfile orphan = TeamProfile::make(QStringLiteral("Solo"));
    orphan.teamName = QStringLiteral("Solo");
    // A fresh id matches no stored brokerage. Such a dangling link reads the same to the user as
    // having no brokerage.
    orphan.brokerageProfileID = QUuid::createUuid();
    store.setTeamProfiles({caseOnly, orphan});
    EXPECT_EQ(subtitleOf(Kind::team, caseOnly.id), QStringLiteral("PEAK \u00b7 Alder & Brook"));
    EXPECT_EQ(subtitleOf(Kind::team, orphan.id), QStringLiteral("no brokerage set"));

    ComplianceBody mls;
    mls.kind = ComplianceKind::mls;
    mls.jurisdiction = {JurisdictionLevel::metro, QStringLiteral("TX"), QStringLiteral("Austin")};
    // Both bodies are default-built and then looked up by id, so the two checks depend on each
    // body getting an id of its own.
    ComplianceBody blank;
    store.setComplianceBodies({mls, blank});
    EXPECT_EQ(subtitleOf(Kind::complianceBody, mls.id), QStringLiteral("MLS \u00b7 Austin"));
    EXPECT_EQ(subtitleOf(Kind::complianceBody, blank.id), QStringLiteral("Association"));
    // The level stays at metro, but with the metro text gone the subtitle falls back to the state.
    // While both were filled in, the metro won.
    mls.jurisdiction.metro.clear();
    store.setComplianceBodies({mls});
    EXPECT_EQ(subtitleOf(Kind::complianceBody, mls.id), QStringLiteral("MLS \u00b7 TX"));
}

TEST_F(BrandingLibraryRulesTest, visibilityHeadersDefaultsAndTheEmptyState)
{
    const QString none = QStringLiteral("zzz");
    const BrandingLibraryRules::Section empty = sectionOf(Kind::agent);
    // An empty section keeps its header while the filter is blank, and disappears once a real
    // filter leaves it without rows.
    EXPECT_TRUE(BrandingLibraryRules::sectionShown(empty, {}));
    EXPECT_TRUE(BrandingLibraryRules::sectionShown(empty, QStringLiteral("  ")));
    EXPECT_FALSE(BrandingLibraryRules::sectionShown(empty, none));
    // The first argument is the stored open state. A real filter overrides a collapsed section,
    // while a filter of only spaces and tabs counts as none and leaves it closed.
    EXPECT_TRUE(BrandingLibraryRules::rowsShown(false, none));
    EXPECT_FALSE(BrandingLibraryRules::rowsShown(false, QStringLiteral(" \t")));

    struct Header {
        int count;
        bool expanded;
        const char* name;
    };
    // One is the only count here with the singular; zero takes the plural just as two does.
    for (const Header& h : {Header{1, true, "Agents, 1 item, expanded"}, Header{2, true, "Agents, 2 items, expanded"},
                            Header{0, false, "Agents, 0 items, collapsed"}})
        EXPECT_EQ(BrandingLibraryRules::headerAccessibleName(QStringLiteral("Agents"), h.count, h.expanded),
                  QString::fromUtf8(h.name));

    // The view stores each section's open state under these keys, so renaming one would leave a
    // user's saved state behind under the old name.
    const QList<std::pair<Kind, QString>> keys = {{Kind::agent, QStringLiteral("brandingExpandAgents")},
                                                  {Kind::team, QStringLiteral("brandingExpandTeams")},
                                                  {Kind::brokerage, QStringLiteral("brandingExpandBrokerages")},
                                                  {Kind::nationalBrand, QStringLiteral("brandingExpandNational")},
                                                  {Kind::complianceBody, QStringLiteral("brandingExpandCompliance")}};
    for (const auto& [kind, key] : keys) {
        EXPECT_EQ(BrandingLibraryRules::expansionKey(kind), key);
        EXPECT_EQ(BrandingLibraryRules::expandedByDefault(kind), kind != Kind::nationalBrand && kind != Kind::complianceBody);
    }

    // A team alone does not end the empty state; it ends when an agent is added.
    EXPECT_TRUE(BrandingLibraryRules::showsEmptyState(store));
    store.setTeamProfiles({TeamProfile::make(QStringLiteral("T"))});
    EXPECT_TRUE(BrandingLibraryRules::showsEmptyState(store));
    store.setAgentProfiles({agent(QStringLiteral("A"))});
    EXPECT_FALSE(BrandingLibraryRules::showsEmptyState(store));
}
