/*
 * Checks the rules that turn profiles and listing values into row texts, switch states, attached
 * ids and agent choices, without building a widget or a store. The rules return their answer from
 * the values passed in, except setAttached, which edits the caller's list in place. Where a rule
 * has several outcomes, a table keeps the inputs beside the expected result, so a new case is one
 * more row.
 */
#include "Features/Inspector/BrandingRules.h"

#include <gtest/gtest.h>

namespace BrandingRulesTestsCases {

// Both answers are optional because a brokerage that has said nothing is kept apart from one that
// said no, even though the rules below treat the two alike.
BrokerageProfile brokerage(std::optional<bool> mandates, std::optional<bool> discloses)
{
    BrokerageProfile profile;
    profile.brokerageName = QStringLiteral("Harbor Realty");
    profile.mandatesDisclaimer = mandates;
    profile.disclosesAnimatedStills = discloses;
    return profile;
}

TEST(BrandingRules, theBrokerageRowSaysWhyThereIsNone)
{
    // The second argument tells whether an agent is chosen. It matters only without a brokerage,
    // where it decides between the dash and the sentence about the agent.
    EXPECT_EQ(BrandingRules::brokerageRowText(brokerage({}, {}), true), QStringLiteral("Harbor Realty"));
    EXPECT_EQ(BrandingRules::brokerageRowText(std::nullopt, false), QStringLiteral("\u2014"));
    EXPECT_EQ(BrandingRules::brokerageRowText(std::nullopt, true), QStringLiteral("No brokerage set on this agent"));
}

TEST(BrandingRules, onlyAnExplicitYesOfTheBrokerageMandatesOrDisclosesAndTheListingsOwnValueWins)
{
    // The disclosure is settled in order: the listing's own value, then the brokerage's yes, then
    // off. With a brokerage of (true, true), a listing value of false turns disclosure off, yet
    // the disclaimer stays mandated.
    const struct {
        std::optional<BrokerageProfile> resolved;
        bool mandated;
        std::optional<bool> listing;
        bool discloseOn;
    } cases[] = {
        {std::nullopt, false, std::nullopt, false},
        {brokerage(std::nullopt, std::nullopt), false, std::nullopt, false},
        {brokerage(false, false), false, std::nullopt, false},
        {brokerage(true, true), true, std::nullopt, true},
        {brokerage(true, true), true, false, false},
        {brokerage(false, false), false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BrandingRules::disclaimerMandated(c.resolved), c.mandated);
        EXPECT_EQ(BrandingRules::discloseShownOn(c.listing, c.resolved), c.discloseOn);
    }
    // Either argument is enough on its own to offer the disclosure switch.
    EXPECT_TRUE(BrandingRules::discloseOffered(true, false));
    EXPECT_TRUE(BrandingRules::discloseOffered(false, true));
    EXPECT_FALSE(BrandingRules::discloseOffered(false, false));
}

TEST(BrandingRules, attachingAppendsOnceAndDetachingRemovesEveryCopy)
{
    const QUuid nar = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();
    QList<QUuid> ids{gone};
    BrandingRules::setAttached(ids, nar, true);
    // Attaching the same id again must change nothing, so the list stays at two entries with the
    // new id last.
    BrandingRules::setAttached(ids, nar, true);
    EXPECT_EQ(ids, (QList<QUuid>{gone, nar}));
    // Puts in a second copy by hand, which setAttached would not do itself. The list is then gone,
    // nar, nar, and one detach must bring it back to gone alone.
    ids.append(nar);
    BrandingRules::setAttached(ids, nar, false);
    EXPECT_EQ(ids, QList<QUuid>{gone}) << "an id of a deleted body stays";
}

TEST(BrandingRules, aComplianceRowNamesItsKindAndItsMetroElseItsState)
{
    // The metro wins over the state, so TX with Austin shows Austin, and with both empty the
    // separator is dropped too. The test for empty does not trim: a metro of two spaces still
    // counts as filled and hides TX.
    const struct {
        ComplianceKind kind;
        QString state;
        QString metro;
        QString detail;
    } cases[] = {
        {ComplianceKind::association, "", "", "Association"},
        {ComplianceKind::regulator, "TX", "", "Regulator \u00B7 TX"},
        {ComplianceKind::mls, "TX", "Austin", "MLS \u00B7 Austin"},
        {ComplianceKind::mls, "TX", "  ", "MLS \u00B7   "},
    };
    for (const auto& c : cases) {
        ComplianceBody body;
        body.kind = c.kind;
        body.jurisdiction.state = c.state;
        body.jurisdiction.metro = c.metro;
        EXPECT_EQ(BrandingRules::complianceDetail(body), c.detail);
    }
}

TEST(BrandingRules, theCoAgentListLeavesOutTheListingAgentAndTheOutroSwitchReadsEveryOtherFormatAsVertical)
{
    AgentProfile first = AgentProfile::make(QStringLiteral("First"));
    AgentProfile second = AgentProfile::make(QStringLiteral("Second"));
    const QList<AgentProfile> agents{first, second};
    EXPECT_EQ(BrandingRules::coAgentCandidates(agents, first.id), QList<AgentProfile>{second});
    // With no agent on the listing there is nobody to leave out, so the whole list comes back in
    // its order.
    EXPECT_EQ(BrandingRules::coAgentCandidates(agents, std::nullopt), agents);

    using F = RenderFormat;
    // The outro choice has just two sides, so these four formats share the vertical one and only
    // horizontal16x9 maps to the other.
    for (F format : {F::vertical9x16, F::portrait4x5, F::ririv9x16, F::ping9x16})
        EXPECT_EQ(BrandingRules::outroSegment(format), F::vertical9x16);
    EXPECT_EQ(BrandingRules::outroSegment(F::horizontal16x9), F::horizontal16x9);
}

}  // namespace BrandingRulesTestsCases
