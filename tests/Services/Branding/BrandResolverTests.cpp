/*
 * Checks which profile supplies each part of a listing's branding: theme, logo, display name,
 * disclaimer and voice text. Each test edits the fixture's profiles, hands them back to the store
 * and asks the resolver again, so the answers must follow the store's current content. The listing
 * itself is passed straight to the resolver, and changes to its links count at once. The parts do
 * not share one fallback order: a team leads the theme and name, while the slot logos and the
 * disclaimer need the listing's own brokerage link.
 */
#include "Services/Branding/BrandResolver.h"
#include "support/BrandFixtures.h"
#include "support/BrandedStoreFixture.h"

#include <gtest/gtest.h>

using BrandFixtures::ref;

namespace {

// The base class, and with it the store, is constructed before this member, so the resolver can be
// bound to it here.
class BrandResolverTest : public BrandedStoreFixture {
protected:
    BrandResolver brand{store};
};

constexpr LogoSlot kSlots[] = {LogoSlot::wide, LogoSlot::vertical, LogoSlot::watermark};

}  // namespace

TEST_F(BrandResolverTest, aListingWithoutLinksResolvesToTheNeutralBrand)
{
    EXPECT_FALSE(brand.resolvedBrokerage(project));
    EXPECT_EQ(brand.brandTheme(project), BrandingTheme());
    EXPECT_FALSE(brand.brandLogoRef(project));
    EXPECT_EQ(brand.brandDisplayName(project), QString());
    for (LogoSlot slot : kSlots)
        EXPECT_FALSE(brand.resolvedLogo(project, slot));
    EXPECT_EQ(brand.nationalDisclaimer(project), QString());
    EXPECT_EQ(brand.brandVoice(project), QString());
}

TEST_F(BrandResolverTest, theTeamLeadsTheLookWhileLogosDisclaimerAndVoiceFollowOnlyTheListingsOwnLink)
{
    ana.about = QStringLiteral("  Ana sells lake homes.\n");
    // The braces copy the profiles, so an edit to ana stays unseen by the resolver until the list
    // is set again.
    store.setAgentProfiles({ana, ben});
    project.agentProfileID = ana.id;

    // The listing has only an agent link here; x is reached through the agent's side.
    EXPECT_EQ(brand.resolvedBrokerage(project), x);
    EXPECT_EQ(brand.brandTheme(project), team.theme);
    EXPECT_EQ(brand.brandLogoRef(project), x.logoRef);  // the team has none of its own
    EXPECT_EQ(brand.brandDisplayName(project), QStringLiteral("The T Team"));
    // Without its own brokerage link the listing gets neither X's logos nor its national brand's.
    for (LogoSlot slot : kSlots)
        EXPECT_FALSE(brand.resolvedLogo(project, slot));
    EXPECT_EQ(brand.nationalDisclaimer(project), QString());
    // The spaces and the line break around the about text are trimmed. Without the brokerage link
    // no brand lines come before it.
    EXPECT_EQ(brand.brandVoice(project), QStringLiteral("Ana sells lake homes."));

    project.brokerageProfileID = x.id;
    EXPECT_EQ(brand.resolvedLogo(project, LogoSlot::wide), x.logoRef);
    EXPECT_EQ(brand.nationalDisclaimer(project), QStringLiteral("Each office independently owned."));
    EXPECT_TRUE(brand.brandVoice(project).startsWith(QStringLiteral("Brand voice: Calm\nTagline: Home, north\n")));

    // A brokerage without logos of its own lends its national brand's.
    x.logoRef.reset();
    store.setBrokerageProfiles({x});
    // Each slot picks its own image of the national brand: wide gives the wide one, watermark the
    // square one.
    EXPECT_EQ(brand.resolvedLogo(project, LogoSlot::wide), ref(QStringLiteral("/n-wide.png")));
    EXPECT_EQ(brand.resolvedLogo(project, LogoSlot::watermark), ref(QStringLiteral("/n-square.png")));
}

TEST_F(BrandResolverTest, aTeamAlwaysWinsTheThemeAndTheNameButNotAMissingLogo)
{
    project.agentProfileID = ana.id;
    team.teamName.clear();
    store.setTeamProfiles({team});
    // An empty team name is still the answer; the brokerage's name does not step in.
    EXPECT_EQ(brand.brandDisplayName(project), QString());
    EXPECT_EQ(brand.brandTheme(project), team.theme);

    team.theme = BrandingTheme();
    team.logoRef = ref(QStringLiteral("/team.png"));
    store.setTeamProfiles({team});
    // A default theme on the team counts as its theme too, and x.theme is not consulted.
    EXPECT_EQ(brand.brandTheme(project), BrandingTheme());
    EXPECT_EQ(brand.brandLogoRef(project), ref(QStringLiteral("/team.png")));

    // Without a team the brokerage of record speaks: here Ben's own brokerage.
    ben.brokerageProfileID = x.id;
    store.setAgentProfiles({ana, ben});
    project.agentProfileID = ben.id;
    EXPECT_EQ(brand.brandTheme(project), x.theme);
    EXPECT_EQ(brand.brandLogoRef(project), x.logoRef);
    EXPECT_EQ(brand.brandDisplayName(project), QStringLiteral("X Realty Group"));
}

TEST_F(BrandResolverTest, theBrandVoiceListsItsLinesInOrderAndSkipsEmptyOnes)
{
    // The summary is left empty, so the expected "Calm" comes from the national brand while the
    // filled fields come from x. The voices merge field by field.
    BrandVoice own;
    own.tagline = QStringLiteral("Yours, truly");
    // The leading space is kept. Joined with a comma and a space, it gives the two spaces in
    // "warm,  bold".
    own.toneAttributes = {QStringLiteral("warm"), QStringLiteral(" bold")};
    own.positioning = QStringLiteral("Boutique");
    own.targetMarket = QStringLiteral("Families");
    own.keyPhrases = {QStringLiteral("never shown")};
    x.voice = own;
    x.about = QStringLiteral("X since 1990.");
    x.awards = QList<QString>{QStringLiteral("Best 2024"), QStringLiteral("Top 10")};
    ana.about = QStringLiteral("Ana, lake homes.");
    ana.designations = QList<QString>{QStringLiteral("CRS"), QStringLiteral("ABR")};
    // A list that is present but empty must make no line, just like one that is absent.
    ana.languages = QList<QString>{};
    ben.about = QStringLiteral("Ben is only the co-agent.");
    store.setBrokerageProfiles({x});
    store.setAgentProfiles({ana, ben});
    project.brokerageProfileID = x.id;
    project.agentProfileID = ana.id;
    project.coAgentProfileID = ben.id;

    // Lines are joined by single line breaks with none at the end. Key phrases and the co-agent's
    // about text must not appear.
    EXPECT_EQ(brand.brandVoice(project), QStringLiteral("Brand voice: Calm\n"
                                                        "Tagline: Yours, truly\n"
                                                        "Tone: warm,  bold\n"
                                                        "Positioning: Boutique\n"
                                                        "Target market: Families\n"
                                                        "X since 1990.\n"
                                                        "Ana, lake homes.\n"
                                                        "Agent designations: CRS, ABR\n"
                                                        "Awards / recognition: Best 2024, Top 10"));

    // An about text of only spaces and line breaks makes no line; a single space elsewhere does.
    national.voice = BrandVoice();
    // The label "Brand voice: " followed by this one space gives the two spaces expected below.
    national.voice.summary = QStringLiteral(" ");
    // With x's own voice gone, only the national voice is left to supply brand lines.
    x.voice.reset();
    x.about = QStringLiteral(" \n\t ");
    x.awards.reset();
    ana.designations.reset();
    store.setNationalBrands({national});
    store.setBrokerageProfiles({x});
    store.setAgentProfiles({ana, ben});
    EXPECT_EQ(brand.brandVoice(project), QStringLiteral("Brand voice:  \nAna, lake homes."));
}
