/*
 * Checks that an editor host writes only into the listing it holds and lets go when that listing
 * leaves the store. Each test starts with two listings in a store under a temporary root. The
 * tests open one by its id, write through the host, and look in the store itself to see where the
 * change landed.
 */
#include "Features/Shell/EditorHost.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class EditorHostTest : public ::testing::Test {
protected:
    EditorHostTest()
    {
        store.setProjects({first, second});
    }

    // Gives a null string for an id that is not in the store, so a lost listing fails a comparison
    // with its expected name.
    QString nameOf(const QUuid& id) const
    {
        for (const Project& listing : store.projects())
            if (listing.id == id)
                return listing.name;
        return {};
    }

    // The name is captured by value, so the returned change does not depend on the caller's
    // string.
    static std::function<void(Project&)> rename(const QString& name)
    {
        return [name](Project& listing) { listing.name = name; };
    }

    // The order matters: the store is built from the root and the host from the store, and they
    // are destroyed the other way round.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    Project first = Project::make(QStringLiteral("First"), QStringLiteral("1 One St"));
    Project second = Project::make(QStringLiteral("Second"), QStringLiteral("2 Two St"));
    EditorHost host{store};
};

}  // namespace

TEST_F(EditorHostTest, writesIntoTheListingItHoldsAndRefusesAnyOther)
{
    EXPECT_FALSE(host.write(first.id, rename(QStringLiteral("Nothing held"))));
    host.open(first.id);
    EXPECT_TRUE(host.write(first.id, rename(QStringLiteral("First, edited"))));
    EXPECT_FALSE(host.write(second.id, rename(QStringLiteral("Not mine"))));
    EXPECT_EQ(nameOf(first.id), QStringLiteral("First, edited"));
    EXPECT_EQ(nameOf(second.id), QStringLiteral("Second"));
    // The host's own view must show the edit as well, not the listing as it was when opened.
    ASSERT_NE(host.listing(), nullptr);
    EXPECT_EQ(host.listing()->name, QStringLiteral("First, edited"));
}

TEST_F(EditorHostTest, aChangeCannotMoveTheListingToAnotherId)
{
    host.open(first.id);
    // The change overwrites the id with the second listing's. The new name still lands under the
    // first id, and the second listing keeps its own.
    EXPECT_TRUE(host.write(first.id, [&](Project& listing) {
        listing.id = second.id;
        listing.name = QStringLiteral("Renamed");
    }));
    EXPECT_EQ(nameOf(first.id), QStringLiteral("Renamed"));
    EXPECT_EQ(nameOf(second.id), QStringLiteral("Second"));
}

TEST_F(EditorHostTest, closesWhenItsListingLeavesTheStoreAndDropsLateWrites)
{
    host.open(first.id);
    QLabel* editor = new QLabel(host.editorSlot());
    QPointer<QLabel> watched(editor);
    QSignalSpy closed(&host, &EditorHost::closed);
    store.setProjects({second});
    // No events have run yet, so the host closes within the store's change itself.
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(host.listingId(), std::nullopt);
    EXPECT_EQ(host.listing(), nullptr);
    // The editor is freed by a deferred delete, and with no event loop running the test has to
    // deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "the editor of the removed listing is discarded";

    // The old editor still holds the removed listing's id; whatever it writes lands nowhere.
    EXPECT_FALSE(host.write(first.id, rename(QStringLiteral("Late"))));
    host.open(second.id);
    // Holding a different listing must not let the old id back in, nor redirect the write to the
    // one now held.
    EXPECT_FALSE(host.write(first.id, rename(QStringLiteral("Later"))));
    EXPECT_EQ(store.projects().size(), 1);
    EXPECT_EQ(nameOf(second.id), QStringLiteral("Second"));
}

TEST_F(EditorHostTest, removingAnotherListingLeavesTheHeldOneOpen)
{
    host.open(first.id);
    QSignalSpy closed(&host, &EditorHost::closed);
    // The whole list is replaced, but the held id is still in it, so the host stays open.
    store.setProjects({first});
    EXPECT_EQ(closed.size(), 0);
    EXPECT_TRUE(host.write(first.id, rename(QStringLiteral("Still mine"))));
    EXPECT_EQ(nameOf(first.id), QStringLiteral("Still mine"));
}
