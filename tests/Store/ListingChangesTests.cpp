/*
 * Checks that the difference between two listing lists comes out as steps a view can apply one
 * after another, and that the store sends those steps as signals. Each step's rows refer to the
 * list as the earlier steps left it, so order matters. The first test replays random edits on a
 * mirror of ids, and the second writes through the store and compares a text log of its signals.
 * That log also shows the general signal coming last, and silence when nothing changed.
 */
#include "Store/ListingChanges.h"
#include "Services/Listings/ListingOrganizer.h"
#include "Store/ProjectStore.h"
#include "support/ListingStoreFixture.h"
#include "support/StoreFixtures.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// Plays the steps on a mirror of the old list, as a view does, checking each row it is told.
::testing::AssertionResult replays(const QList<Project>& before, const QList<Project>& after)
{
    // The mirror holds ids alone, so it follows rows and not the contents of listings.
    QList<QUuid> mirror = StoreFixtures::ids(before);
    for (const ListingChange& step : ListingChanges::between(before, after)) {
        switch (step.kind) {
        case ListingChange::Kind::removed:
            // value() gives a null id for a row out of range, so a wrong row ends in a failed
            // comparison and not in a crash.
            if (mirror.value(step.from) != step.id)
                return ::testing::AssertionFailure() << "removal names the wrong row " << step.from;
            mirror.removeAt(step.from);
            break;
        case ListingChange::Kind::moved:
            // The target must be an existing row, since a move leaves the length as it was. The
            // check comes first because QList::move requires valid rows.
            if (mirror.value(step.from) != step.id || step.to < 0 || step.to >= mirror.size())
                return ::testing::AssertionFailure() << "move names the wrong rows " << step.from << "→" << step.to;
            // The item is taken out and then put in, so "to" is the row where it ends up.
            mirror.move(step.from, step.to);
            break;
        case ListingChange::Kind::inserted:
            // A row equal to the size is allowed here: it appends.
            if (step.to < 0 || step.to > mirror.size())
                return ::testing::AssertionFailure() << "insertion past the end " << step.to;
            mirror.insert(step.to, step.id);
            break;
        case ListingChange::Kind::changed:
            // A change leaves the order alone, so there is only the row to check, counted after
            // the steps before it.
            if (mirror.value(step.to) != step.id)
                return ::testing::AssertionFailure() << "change names the wrong row " << step.to;
            break;
        }
    }
    if (mirror != StoreFixtures::ids(after))
        return ::testing::AssertionFailure() << "the replayed list differs from the new one";
    return ::testing::AssertionSuccess();
}

// The store's four signals, written as "kind name rows".
class SignalLog : public QObject {
public:
    // Passing this as the context ends the connections when the log is destroyed, which matters
    // because the store outlives each log.
    explicit SignalLog(ProjectStore& store)
    {
        connect(&store, &ProjectStore::listingInserted, this,
                [this](const QUuid& id, qsizetype row) { lines.append(QStringLiteral("inserted %1 %2").arg(name(id)).arg(row)); });
        connect(&store, &ProjectStore::listingRemoved, this,
                [this](const QUuid& id, qsizetype row) { lines.append(QStringLiteral("removed %1 %2").arg(name(id)).arg(row)); });
        connect(&store, &ProjectStore::listingMoved, this, [this](const QUuid& id, qsizetype from, qsizetype to) {
            lines.append(QStringLiteral("moved %1 %2 %3").arg(name(id)).arg(from).arg(to));
        });
        connect(&store, &ProjectStore::listingChanged, this,
                [this](const QUuid& id) { lines.append(QStringLiteral("changed %1").arg(name(id))); });
        connect(&store, &ProjectStore::projectsChanged, this, [this] { lines.append(QStringLiteral("all")); });
    }

    // Signals carry ids, so the names must be known before the write; an id not remembered is
    // logged as "?".
    void remember(const QList<Project>& projects)
    {
        for (const Project& project : projects)
            m_names.insert(project.id, project.name);
    }

    QStringList lines;

private:
    QString name(const QUuid& id) const { return m_names.value(id, QStringLiteral("?")); }

    QHash<QUuid, QString> m_names;
};

class ListingSignalsTest : public ThreeListingsFixture {};

}  // namespace

TEST(ListingChangesTest, replayingTheStepsGivesTheNewListWithTheFewestMoves)
{
    // A fixed seed makes a failing round repeatable.
    QRandomGenerator random(50);
    for (int round = 0; round < 300; ++round) {
        QList<Project> before;
        for (int i = 0, count = random.bounded(9); i < count; ++i)
            before.append(StoreFixtures::listing(QString::number(i)));
        // The copy keeps the ids, so the shuffle below reads as moves and not as removals and
        // insertions.
        QList<Project> after = before;
        std::shuffle(after.begin(), after.end(), random);
        // The list may be empty or run out after one drop, and there is then no row to pick.
        for (int i = 0, drops = random.bounded(3); i < drops && !after.isEmpty(); ++i)
            after.removeAt(random.bounded(after.size()));
        // The upper bound is exclusive, so size + 1 lets the new listing land at the very end.
        for (int i = 0, adds = random.bounded(3); i < adds; ++i)
            after.insert(random.bounded(after.size() + 1), StoreFixtures::listing(QStringLiteral("new")));
        if (!after.isEmpty() && random.bounded(2))
            after[random.bounded(after.size())].address = QStringLiteral("Edited");
        ASSERT_TRUE(replays(before, after)) << "round " << round;
    }

    // One listing dragged down past three others is one move, not three.
    const QList<Project> four = {StoreFixtures::listing("A"), StoreFixtures::listing("B"), StoreFixtures::listing("C"),
                                 StoreFixtures::listing("D")};
    // Taking A from row 0 and putting it at row 3 turns A B C D into B C D A; moving the other
    // three up would give the same list in three steps.
    const QList<ListingChange> steps = ListingChanges::between(four, {four[1], four[2], four[3], four[0]});
    EXPECT_EQ(steps, (QList<ListingChange>{{ListingChange::Kind::moved, four[0].id, 0, 3}}));
}

TEST_F(ListingSignalsTest, eachWriteOfTheListSaysWhatChangedListingByListing)
{
    const Project d = StoreFixtures::listing(QStringLiteral("D"));
    struct Case {
        const char* what;
        std::function<void()> write;
        QStringList expected;
    };
    // The organizer's target is a gap in the list before the drag: gap 3 lies after C, and once A
    // is taken out that is row 2. Dragging B and C to the top is reported as A moving down, one
    // move instead of two. Clearing removes from the end, so the rows still to be named stay
    // valid.
    const QList<Case> cases = {
        {"append", [&] { store->setProjects({a, b, c, d}); }, {"inserted D 3", "all"}},
        {"delete", [&] { store->setProjects({a, c}); }, {"removed B 1", "all"}},
        {"drag down", [&] { ListingOrganizer(*store).move({0}, 3); }, {"moved A 0 2", "all"}},
        {"drag two up", [&] { ListingOrganizer(*store).move({1, 2}, 0); }, {"moved A 0 2", "all"}},
        {"drag in place", [&] { ListingOrganizer(*store).move({1}, 1); }, {}},
        {"rename", [&] { ListingOrganizer(*store).rename(b.id, QStringLiteral("B2")); }, {"changed B", "all"}},
        {"rename to the same", [&] { ListingOrganizer(*store).rename(b.id, QStringLiteral("B")); }, {}},
        {"restore",
         [&] {
             Project snapshot = c;
             snapshot.address = QStringLiteral("Before");
             store->restore(snapshot);
         },
         {"changed C", "all"}},
        {"restore the deleted", [&] {
             // Restoring a listing that is no longer in the list adds nothing, so the log holds
             // just the deletion.
             store->setProjects({a, c});
             store->restore(b);
         },
         {"removed B 1", "all"}},
        {"one batch write",
         [&] {
             // Traced from A B C: removing B leaves A C, moving C from 1 to 0 gives C A, and
             // inserting D at 0 gives D C A. The edit of A is told last, when the rows are final.
             Project edited = a;
             edited.address = QStringLiteral("Edited");
             store->setProjects({d, c, edited});
         },
         {"removed B 1", "moved C 1 0", "inserted D 0", "changed A", "all"}},
        {"clear", [&] { store->setProjects({}); }, {"removed C 2", "removed B 1", "removed A 0", "all"}},
    };
    for (const Case& each : cases) {
        // The list is reset before the log connects, so the signals of the reset are not recorded.
        store->setProjects({a, b, c});
        SignalLog log(*store);
        log.remember({a, b, c, d});
        each.write();
        EXPECT_EQ(log.lines, each.expected) << each.what;
    }
}
