/*
 * Reorders and renames listings through a short-lived organizer that works directly on the store,
 * and checks the resulting order of names.
 */
#include "Services/Listings/ListingOrganizer.h"

#include "Store/ProjectStore.h"
#include "support/ListingStoreFixture.h"

#include <gtest/gtest.h>

namespace {

class ListingOrganizerTest : public ThreeListingsFixture {};

}  // namespace

TEST_F(ListingOrganizerTest, movingFollowsTheStandardCollectionMove)
{
    // The destination is a position in the list before anything is taken out.
    struct Case {
        QSet<qsizetype> from;
        qsizetype to;
        QStringList expected;
    };
    // Moving {0, 2} to 1 lifts out A and C and leaves B. A stood before position 1, so the
    // insertion point drops to 0 and the result is A, C, B.
    const QList<Case> cases = {
        {{0}, 2, {"B", "A", "C"}},
        {{0}, 3, {"B", "C", "A"}},
        {{2}, 0, {"C", "A", "B"}},
        {{0, 2}, 1, {"A", "C", "B"}},
        {{1}, 1, {"A", "B", "C"}},
        {{1}, 2, {"A", "B", "C"}},
        {{7, -1}, 0, {"A", "B", "C"}},  // positions outside the list move nothing
        {{2}, 9, {"A", "B", "C"}},      // a destination past the end means the end
    };
    for (const Case& each : cases) {
        // Every case starts again from A, B, C, so no case builds on another's result.
        store->setProjects({a, b, c});
        ListingOrganizer(*store).move(each.from, each.to);
        EXPECT_EQ(names(), each.expected) << "to " << each.to;
    }
}

TEST_F(ListingOrganizerTest, renamingTakesTheTextAsItIsAndIgnoresUnknownIds)
{
    ListingOrganizer(*store).rename(b.id, QStringLiteral("  "));
    EXPECT_EQ(names(), (QStringList{"A", "  ", "C"}));
    // An empty name is stored as well; nothing is trimmed or refused.
    ListingOrganizer(*store).rename(b.id, QString());
    EXPECT_EQ(names(), (QStringList{"A", "", "C"}));
    ListingOrganizer(*store).rename(QUuid::createUuid(), QStringLiteral("Nobody"));
    EXPECT_EQ(names(), (QStringList{"A", "", "C"}));
}
