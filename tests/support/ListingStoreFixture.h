#pragma once

#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "support/FakeClock.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

// A launched store and its library in a temporary home, for the tests of whole-listing
// operations.
class ListingStoreFixture : public ::testing::Test {
protected:
    ListingStoreFixture();
    // The library goes before the store, and background copies end before the temporary home.
    ~ListingStoreFixture() override;

    // A folder with one small file in it, made as needed; answers the file's path.
    static QString fileIn(const QString& folder, const QString& name = QStringLiteral("shot.jpg"));
    // The listing with this id as the store holds it now.
    const Project& stored(const QUuid& id) const;

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<ListingLibrary> library;
};

// The same with three listings, "A", "B" and "C" in that order.
class ThreeListingsFixture : public ListingStoreFixture {
protected:
    void SetUp() override;
    // The listings' names in the store's order.
    QStringList names() const;

    Project a;
    Project b;
    Project c;
};
