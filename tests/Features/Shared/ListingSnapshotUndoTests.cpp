/*
 * Checks that an undo step made from a snapshot puts a whole listing back and can alternate with
 * redo. The fixture's rename takes the stored listing, changes it and then pushes the step, so the
 * UndoManager holds the state before each edit. The tests then undo and redo through that manager
 * and read the store to see which state came back, including after the listing or the store itself
 * has gone.
 */
#include "Features/Shared/ListingSnapshotUndo.h"
#include "Services/Listings/ListingOrganizer.h"

#include "Features/Shell/UndoManager.h"
#include "support/ListingStoreFixture.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

class ListingSnapshotUndoTest : public ThreeListingsFixture {
protected:
    // Renames B as an edit would: snapshot first, then change, then push.
    void rename(const QString& name, const QString& step)
    {
        // Must be read before the rename below, or undo would restore the new name.
        const Project before = stored(b.id);
        ListingOrganizer(*store).rename(b.id, name);
        ListingSnapshotUndo::push(undo, *store, before, step);
    }

    UndoManager undo;
};

}  // namespace

TEST_F(ListingSnapshotUndoTest, undoAndRedoAlternateWholeListingsUnderOneName)
{
    rename(QStringLiteral("B2"), QStringLiteral("Reorder"));
    // An edit that pushed no step is taken back too: the step restores the whole listing.
    ListingOrganizer(*store).rename(b.id, QStringLiteral("B3"));

    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Reorder"));
    undo.undo();
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(undo.redoTitle(), QStringLiteral("Redo Reorder"));
    undo.redo();
    // Redo gives B3, not the B2 of the push: the state it returns to is the one found when undo
    // ran.
    EXPECT_EQ(stored(b.id).name, QStringLiteral("B3"));
    undo.undo();
    EXPECT_EQ(stored(b.id).name, QStringLiteral("B"));
    EXPECT_EQ(stored(a.id).name, QStringLiteral("A"));
}

TEST_F(ListingSnapshotUndoTest, aListingGoneMeanwhileStaysGoneAndTheStepStillAlternates)
{
    rename(QStringLiteral("B2"), QStringLiteral("Move Caption"));
    // B leaves the store while its step is still in the history.
    store->setProjects({a, c});

    undo.undo();
    EXPECT_EQ(names(), (QStringList{"A", "C"}));
    ASSERT_TRUE(undo.canRedo());
    undo.redo();
    EXPECT_EQ(names(), (QStringList{"A", "C"}));
    EXPECT_TRUE(undo.canUndo());
}

TEST_F(ListingSnapshotUndoTest, aStepOutlivesItsViewButNotItsStoreAndTheHistoryKeepsItsNewest)
{
    for (int i = 0; i < UndoManager::maximumSteps + 5; ++i)
        rename(QStringLiteral("B%1").arg(i), QStringLiteral("Reorder"));
    int undone = 0;
    while (undo.canUndo()) {
        undo.undo();
        ++undone;
    }
    EXPECT_EQ(undone, UndoManager::maximumSteps);
    // The first five steps were dropped. The oldest one kept belongs to B5, whose snapshot holds
    // the name before it, B4.
    EXPECT_EQ(stored(b.id).name, QStringLiteral("B4"));

    rename(QStringLiteral("gone"), QStringLiteral("Reorder"));
    library.reset();
    store.reset();
    undo.undo();  // must not touch the store that went
    EXPECT_FALSE(undo.canRedo());
}
