/*
 * Checks how the store treats its list of listings: putting back a snapshot, saving after a pause,
 * announcing removals and choosing a blueprint. The tests change the list through setProjects,
 * restore or a ListingOrganizer working on the same store, then look at the list, the
 * projectRemoved signal or the saved file. A listing is followed by its id, so moving or renaming
 * it does not make it a different one.
 */
#include "Store/ProjectStore.h"
#include "Services/Listings/ListingOrganizer.h"
#include "Platform/Log.h"
#include "Platform/TextForms.h"
#include "support/ListingStoreFixture.h"
#include "support/StoreFixtures.h"

#include <gtest/gtest.h>

using namespace StoreFixtures;
using namespace std::chrono_literals;

namespace {

class ListingStateTest : public ThreeListingsFixture {};

}  // namespace

TEST_F(ListingStateTest, restoringASnapshotReplacesTheListingWhereItStandsNow)
{
    Project snapshot = a;
    snapshot.address = QStringLiteral("Before the edit");
    // Moves the first listing to the end: 3 is a gap in the list before the move, so A, B, C
    // becomes B, C, A. The snapshot knows nothing of this, and restore has to find the place by
    // id.
    ListingOrganizer(*store).move({0}, 3);
    store->restore(snapshot);
    EXPECT_EQ(names(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(store->projects().last(), snapshot);
}

TEST_F(ListingStateTest, restoringADeletedListingIsSkippedWithALogLine)
{
    store->setProjects({a, c});
    const QList<Project> before = store->projects();
    Log::Capture log;
    store->restore(b);
    EXPECT_EQ(store->projects(), before);
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: undo restore skipped — listing ") + TextForms::uuidText(b.id)
                             + QStringLiteral(" no longer exists.")));
}

TEST_F(ListingStateTest, aChangeIsSavedHalfASecondLater)
{
    // Writes what is pending first, so that the rename alone starts the half second measured here.
    store->saveNow();
    ListingOrganizer(*store).rename(a.id, QStringLiteral("Renamed"));
    clock->advance(500ms);
    ASSERT_TRUE(waitUntil([&] {
        const QJsonArray saved = readArray(store->filePath(StoreFileKind::projects));
        return !saved.isEmpty() && saved.first().toObject().value(QStringLiteral("name")) == QStringLiteral("Renamed");
    }));
}

TEST_F(ListingStateTest, aListingThatLeavesTheListIsAnnouncedOnceAfterTheNewListIsInPlace)
{
    QList<QUuid> removed;
    QList<qsizetype> sizesSeen;
    QObject::connect(store.get(), &ProjectStore::projectRemoved, [&](const QUuid& id) {
        removed.append(id);
        sizesSeen.append(store->projects().size());
    });

    Project d = listing(QStringLiteral("D"));
    store->setProjects({c, a, d});  // b goes; the others move or arrive
    EXPECT_EQ(removed, QList<QUuid>{b.id});
    EXPECT_EQ(sizesSeen, QList<qsizetype>{3});

    removed.clear();
    // Renaming, restoring and moving keep the same ids in the list, so none of them counts as a
    // removal.
    ListingOrganizer(*store).rename(a.id, QStringLiteral("Renamed"));
    store->restore(a);
    ListingOrganizer(*store).move({0}, 3);
    EXPECT_TRUE(removed.isEmpty());

    store->setProjects({});
    // Compared as a set because the order of the announcements is left open; the size then rules
    // out an id announced twice.
    EXPECT_EQ(QSet<QUuid>(removed.cbegin(), removed.cend()), (QSet<QUuid>{a.id, c.id, d.id}));
    EXPECT_EQ(removed.size(), 3);
}

// ---- Blueprints ----

TEST_F(ListingStateTest, aListingTakesItsAgentsBlueprintElseTheDefault)
{
    BuildBlueprint standard = BuildBlueprint::starter();
    BuildBlueprint own = BuildBlueprint::starter();
    own.isDefault = false;
    AgentProfile withOwn = AgentProfile::make(QStringLiteral("Own"));
    withOwn.buildBlueprintID = own.id;
    AgentProfile withDeleted = AgentProfile::make(QStringLiteral("Deleted"));
    withDeleted.buildBlueprintID = QUuid::createUuid();
    AgentProfile without = AgentProfile::make(QStringLiteral("Without"));
    store->setAgentProfiles({withOwn, withDeleted, without});
    // The default stands second, so simply taking the first blueprint would fail the cases that
    // expect it.
    store->setBuildBlueprints({own, standard});

    struct Case {
        std::optional<QUuid> agent;
        std::optional<BuildBlueprint> expected;
    };
    const QList<Case> cases = {
        {withOwn.id, own},
        {withDeleted.id, standard},
        {without.id, standard},
        {QUuid::createUuid(), standard},
        {std::nullopt, standard},
    };
    for (const Case& each : cases) {
        Project project = a;
        project.agentProfileID = each.agent;
        EXPECT_EQ(store->blueprint(project), each.expected);
    }

    // Without a default there is nothing to fall back to: the one remaining blueprint is not used
    // in its place, and the answer is empty.
    store->setBuildBlueprints({own});
    Project project = a;
    project.agentProfileID = withDeleted.id;
    EXPECT_FALSE(store->blueprint(project));
}
