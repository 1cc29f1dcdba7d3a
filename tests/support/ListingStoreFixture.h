#pragma once

#include "Store/ProjectStore.h"
#include "support/FakeClock.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

// A launched store in a temporary home, for the tests of whole-listing operations.
class ListingStoreFixture : public ::testing::Test {
protected:
    ListingStoreFixture();
    // Background copies end before the temporary home goes.
    ~ListingStoreFixture() override;

    // A folder with one small file in it, made as needed; answers the file's path.
    static QString fileIn(const QString& folder, const QString& name = QStringLiteral("shot.jpg"));
    // The listing with this id as the store holds it now.
    const Project& stored(const QUuid& id) const;

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<ProjectStore> store;
};
