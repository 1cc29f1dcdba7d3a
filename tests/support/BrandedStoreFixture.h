#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/NationalBrand.h"
#include "Models/Branding/TeamProfile.h"
#include "Models/Listing/Project.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

// A store that never saves, holding: brokerage X under national brand N, team T with X as its
// licence holder, agent Ana in T, and agent Ben with no team; and a listing Elm that names none.
class BrandedStoreFixture : public ::testing::Test {
protected:
    void SetUp() override;

    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    NationalBrand national;
    BrokerageProfile x;
    TeamProfile team;
    AgentProfile ana, ben;
    Project project;
};
