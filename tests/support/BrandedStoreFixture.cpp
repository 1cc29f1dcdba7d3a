/*
 * Fills the store with a chain of branding records before each test. The records are linked by id,
 * so they are built from the top down: the brokerage takes the national brand's id, the team the
 * brokerage's, and Ana the team's. They go into the store only once complete.
 */
#include "support/BrandedStoreFixture.h"

#include "support/BrandFixtures.h"
#include "support/StoreFixtures.h"

using BrandFixtures::ref;

void BrandedStoreFixture::SetUp()
{
    national.brandName = QStringLiteral("North");
    national.requiredDisclaimer = QStringLiteral("Each office independently owned.");
    // The third logo is left unset, so a test can meet a missing variant.
    national.logos = LogoSet{ref(QStringLiteral("/n-wide.png")), ref(QStringLiteral("/n-square.png")), std::nullopt};
    national.voice.summary = QStringLiteral("Calm");
    national.voice.tagline = QStringLiteral("Home, north");

    x = BrokerageProfile::make(QStringLiteral("X Realty"));
    x.brokerageName = QStringLiteral("X Realty Group");
    x.logoRef = ref(QStringLiteral("/x.png"));
    x.theme.primaryColorHex = QStringLiteral("#222222");
    x.nationalBrandID = national.id;

    team = TeamProfile::make(QStringLiteral("Team T"));
    team.teamName = QStringLiteral("The T Team");
    team.theme.accentColorHex = QStringLiteral("#00FF00");
    team.brokerageProfileID = x.id;

    ana = AgentProfile::make(QStringLiteral("Ana"));
    ana.teamProfileID = team.id;
    ben = AgentProfile::make(QStringLiteral("Ben"));

    // Kept in the fixture only; this method doesn't add it to the store.
    project = StoreFixtures::listing(QStringLiteral("Elm"));

    store.setNationalBrands({national});
    store.setBrokerageProfiles({x});
    store.setTeamProfiles({team});
    store.setAgentProfiles({ana, ben});
}
