/*
 * Checks how a listing's team and brokerage of record are found by following ids through lists of
 * profiles, and how a team profile survives JSON. Each cascade test fills a new Library with links
 * and hands TeamCascade a ListingProfileLinks, whose members stand in the order brokerage, agent,
 * co-agent. Results are compared by name through nameOf, which turns an empty result into "none",
 * so a table row can expect no match as plain text.
 */
#include "Models/Branding/TeamCascade.h"
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

using namespace BrandFixtures;

namespace {

// A small library: agents 1..3, teams T1 (licence holder B1), T2 (B2), T3 (no holder), brokerages B1..B4.
struct Library {
    QList<BrokerageProfile> brokerages;
    QList<TeamProfile> teams;
    QList<AgentProfile> agents;
    // Matches no entry in the three lists, so a link to it acts like one whose target was deleted.
    QUuid dangling = QUuid::createUuid();

    Library()
    {
        for (const char* name : {"B1", "B2", "B3", "B4"})
            brokerages.append(BrokerageProfile::make(name));
        for (const char* name : {"T1", "T2", "T3"})
            teams.append(TeamProfile::make(name));
        // No team points at B3 or B4, so an answer of B4 below can come only from a listing's or
        // an agent's own link.
        teams[0].brokerageProfileID = brokerages[0].id;
        teams[1].brokerageProfileID = brokerages[1].id;
        for (const char* name : {"A1", "A2", "A3"})
            agents.append(AgentProfile::make(name));
    }
    QUuid brokerage(int i) const { return brokerages[i].id; }
    QUuid team(int i) const { return teams[i].id; }
    QUuid agent(int i) const { return agents[i].id; }
};

QString nameOf(const std::optional<TeamProfile>& t) { return t ? t->name : QStringLiteral("none"); }
QString nameOf(const std::optional<BrokerageProfile>& b) { return b ? b->name : QStringLiteral("none"); }

}  // namespace

TEST(TeamProfileTest, makeAndJsonForm)
{
    const TeamProfile t = TeamProfile::make("New Team");
    EXPECT_EQ(t.name, "New Team");
    EXPECT_EQ(t.teamName, "New Team");
    EXPECT_EQ(t.theme, BrandingTheme{});
    EXPECT_EQ(keys(toJson(t)), QStringList({"id", "name", "teamName", "theme"}));
    EXPECT_EQ(roundTrip(t), t);

    TeamProfile full = t;
    full.logoRef = ref("/team.png");
    full.brokerageProfileID = QUuid::createUuid();
    full.about = "We sound warm";
    EXPECT_EQ(roundTrip(full), full);

    // theme is required, while about may be absent but must not have the wrong type.
    QJsonObject noTheme = toJson(t);
    noTheme.remove("theme");
    EXPECT_FALSE(TeamProfile::fromJson(noTheme));
    QJsonObject wrongAbout = toJson(t);
    wrongAbout.insert("about", QJsonArray());
    EXPECT_FALSE(TeamProfile::fromJson(wrongAbout));
}

TEST(TeamCascadeTest, teamComesFromTheAgentThenTheCoAgent)
{
    Library lib;
    lib.agents[0].teamProfileID = lib.team(0);
    lib.agents[1].teamProfileID = lib.team(1);
    lib.agents[2].teamProfileID = lib.dangling;  // a deleted team
    // A missing agent and a team id that matches nothing both move the search on to the co-agent.
    // The listing's own brokerage link plays no part in finding a team.
    const struct {
        const char* name;
        ListingProfileLinks links;
        const char* expected;
    } cases[] = {
        {"agent's team", {std::nullopt, lib.agent(0), lib.agent(1)}, "T1"},
        {"team-less agent, co-agent's team", {std::nullopt, lib.agent(2), lib.agent(1)}, "T2"},
        {"missing agent, co-agent's team", {std::nullopt, lib.dangling, lib.agent(1)}, "T2"},
        {"no agents", {lib.brokerage(0), std::nullopt, std::nullopt}, "none"},
        {"dangling team only", {std::nullopt, lib.agent(2), std::nullopt}, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameOf(TeamCascade::team(c.links, lib.agents, lib.teams)), c.expected);
    }
}

TEST(TeamCascadeTest, brokerageOfRecordOrder)
{
    Library lib;
    lib.agents[0].teamProfileID = lib.team(0);     // T1 holds B1
    lib.agents[0].brokerageProfileID = lib.brokerage(2);
    lib.agents[1].teamProfileID = lib.team(2);     // T3 holds nothing
    lib.agents[1].brokerageProfileID = lib.brokerage(3);
    lib.agents[2].teamProfileID = lib.team(1);     // T2 holds B2
    lib.agents[2].brokerageProfileID = lib.brokerage(2);
    // The listing's own link comes first, then the agent's team's licence holder, then the agent's
    // own brokerage, and only then the co-agent. With A2 as agent and A3 as co-agent, T3 has no
    // holder, so A2's own B4 is the answer and the B2 behind A3's team is never reached.
    const struct {
        const char* name;
        ListingProfileLinks links;
        const char* expected;
    } cases[] = {
        {"listing's own link wins", {lib.brokerage(3), lib.agent(0), std::nullopt}, "B4"},
        {"team's licence holder over the agent's own", {std::nullopt, lib.agent(0), std::nullopt}, "B1"},
        {"dangling own link falls through", {lib.dangling, lib.agent(0), std::nullopt}, "B1"},
        {"team without holder: agent's own, not co-agent's team", {std::nullopt, lib.agent(1), lib.agent(2)}, "B4"},
        {"no agent: co-agent's team", {std::nullopt, std::nullopt, lib.agent(2)}, "B2"},
        {"nothing", {std::nullopt, lib.dangling, std::nullopt}, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameOf(TeamCascade::brokerage(c.links, lib.agents, lib.teams, lib.brokerages)), c.expected);
    }
}

TEST(TeamCascadeTest, fallsBackToTheCoAgentsOwnBrokerageAndUsesTheFirstOfRepeatedIDs)
{
    Library lib;
    lib.agents[1].brokerageProfileID = lib.brokerage(1);
    // A1 has no links at all and A2 has no team, which leaves A2's own brokerage as the last step.
    const ListingProfileLinks links{std::nullopt, lib.agent(0), lib.agent(1)};
    EXPECT_EQ(nameOf(TeamCascade::brokerage(links, lib.agents, lib.teams, lib.brokerages)), "B2");

    // The copy keeps B2's id, so once it stands first in the list the lookup has to stop at it.
    BrokerageProfile twin = lib.brokerages[1];
    twin.name = "B2 twin";
    lib.brokerages.prepend(twin);
    EXPECT_EQ(nameOf(TeamCascade::brokerage(links, lib.agents, lib.teams, lib.brokerages)), "B2 twin");
}
