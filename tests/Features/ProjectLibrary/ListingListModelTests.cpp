/*
 * Checks that changes in the store reach the list model as the smallest matching signals, and that
 * selection, accessibility and tooltips follow the rows. Edits go in through ListingOrganizer or
 * straight into the store, and the tests then read the model's rows and the recorded signals. A
 * narrow signal matters because a reset would drop the view's selection. The steps of the first
 * test build on each other, each starting from the order the previous one left.
 */
#include "Features/ProjectLibrary/ListingListModel.h"
#include "Features/ProjectLibrary/ListingRowDelegate.h"

#include "Services/Listings/ListingOrganizer.h"
#include "support/LibraryViewFixture.h"
#include "support/StoreFixtures.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// Every way the model can tell its view that rows changed, counted.
struct ModelSignals {
    // Counting starts at construction, so each block of a test makes a new one just before the
    // change it watches.
    explicit ModelSignals(QAbstractItemModel& model)
        : changed(&model, &QAbstractItemModel::dataChanged)
        , inserted(&model, &QAbstractItemModel::rowsInserted)
        , removed(&model, &QAbstractItemModel::rowsRemoved)
        , moved(&model, &QAbstractItemModel::rowsMoved)
        , reset(&model, &QAbstractItemModel::modelReset)
        , layout(&model, &QAbstractItemModel::layoutChanged)
    {
    }
    // The rows named by each dataChanged, as "first-last".
    QStringList changedRows() const
    {
        QStringList out;
        // Each entry of a spy holds one emission's arguments; for dataChanged the first two are
        // the top left and bottom right index.
        for (const QList<QVariant>& call : changed)
            out.append(QStringLiteral("%1-%2").arg(call[0].toModelIndex().row()).arg(call[1].toModelIndex().row()));
        return out;
    }

    QSignalSpy changed, inserted, removed, moved, reset, layout;
};

class ListingListModelTest : public LibraryViewFixture {
protected:
    ListingListModel& model() const { return *list().listings(); }
    QStringList shownNames() const
    {
        QStringList out;
        for (int i = 0; i < model().rowCount(); ++i)
            out.append(model().row(i)->nameText());
        return out;
    }
};

}  // namespace

TEST_F(ListingListModelTest, anEditRepaintsItsOwnRowAndRowsComeGoAndMoveOneByOne)
{
    {
        ModelSignals seen(model());
        ListingOrganizer(*store).rename(b.id, QStringLiteral("B2"));
        EXPECT_EQ(seen.changedRows(), QStringList{"1-1"});
        // Counts cannot be negative, so a sum of zero means that none of these signals was sent.
        EXPECT_EQ(seen.inserted.size() + seen.removed.size() + seen.moved.size() + seen.reset.size() + seen.layout.size(), 0);
        EXPECT_EQ(model().row(1)->nameText(), QStringLiteral("B2"));
    }
    {
        ModelSignals seen(model());
        // The target is counted before the row is taken out, so 3 means past the last of three
        // rows: A, B2, C becomes B2, C, A.
        ListingOrganizer(*store).move({0}, 3);
        ASSERT_EQ(seen.moved.size(), 1);
        // The arguments of rowsMoved are source parent, first row, last row, target parent and
        // target row, so 1 is the start and 4 the destination.
        EXPECT_EQ(seen.moved[0][1].toInt(), 0);  // the first row moved
        EXPECT_EQ(seen.moved[0][4].toInt(), 3);  // to the end
        EXPECT_TRUE(seen.changed.isEmpty());
        EXPECT_EQ(shownNames(), (QStringList{"B2", "C", "A"}));
    }
    {
        ModelSignals seen(model());
        const Project d = StoreFixtures::listing(QStringLiteral("D"));
        // The order goes from B2, C, A to D, B2, A. C leaves and D arrives, while B2 and A keep
        // their rows instead of being rebuilt.
        store->setProjects({d, stored(b.id), stored(a.id)});
        EXPECT_EQ(seen.removed.size(), 1);
        EXPECT_EQ(seen.inserted.size(), 1);
        EXPECT_EQ(seen.reset.size() + seen.layout.size(), 0);
        EXPECT_EQ(shownNames(), (QStringList{"D", "B2", "A"}));
    }
    {
        // Copying starts and ends on one listing: its row alone, each time.
        ModelSignals seen(model());
        store->setCopyingProjectIDs({a.id});
        EXPECT_TRUE(model().row(2)->isBusy());
        store->setCopyingProjectIDs({});
        EXPECT_EQ(seen.changedRows(), (QStringList{"2-2", "2-2"}));
    }
}

TEST_F(ListingListModelTest, theSelectionStaysOnItsListingThroughEditsAndMovesOfOthers)
{
    // The spy exists before the selection is set, so a selection made by code must not count as a
    // pick by the user either.
    QSignalSpy picked(&list(), &ListingList::selectionPicked);
    list().setSelectedListing(b.id);
    ListingOrganizer(*store).rename(a.id, QStringLiteral("A2"));
    // Moving the last row to the front turns A2, B, C into C, A2, B. B was not touched but now
    // stands in row 2, and the selection has to follow it there.
    ListingOrganizer(*store).move({2}, 0);
    EXPECT_EQ(list().currentRow(), 2);
    EXPECT_EQ(list().selectedListing(), std::optional(b.id));

    // The selected listing leaves: nothing is selected, and the window is not told the user
    // picked anything.
    store->setProjects({stored(a.id), stored(c.id)});
    EXPECT_TRUE(list().selectionModel()->selectedIndexes().isEmpty());
    EXPECT_TRUE(picked.isEmpty());
}

TEST_F(ListingListModelTest, eachRowIsAnAccessibleItemNamedForWhatItShows)
{
    store->setCopyingProjectIDs({c.id});
    QAccessibleInterface* column = QAccessible::queryAccessibleInterface(&list());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->text(QAccessible::Name), QStringLiteral("Listings"));
    QStringList names;
    // The children of an item view can include more than its rows, so only those with the list
    // item role are collected.
    for (int i = 0; i < column->childCount(); ++i)
        if (QAccessibleInterface* item = column->child(i); item && item->role() == QAccessible::ListItem)
            names.append(item->text(QAccessible::Name));
    EXPECT_EQ(names, (QStringList{"A, Empty", "B, Empty", "C, Copying to library…"}));
}

TEST_F(ListingListModelTest, eachRowsPictureTellsWhatItStandsForInItsTooltipAndOnlyThere)
{
    Project photos = stored(b.id);
    photos.photos = {ProjectPhoto::make(QStringLiteral("/m/1.jpg"), MediaKind::still),
                     ProjectPhoto::make(QStringLiteral("/m/2.jpg"), MediaKind::still)};
    Project mixed = stored(c.id);
    mixed.photos = {ProjectPhoto::make(QStringLiteral("/m/3.jpg"), MediaKind::still),
                    ProjectPhoto::make(QStringLiteral("/m/4.mov"), MediaKind::video)};
    Project clips = StoreFixtures::listing(QStringLiteral("D"));
    clips.photos = {ProjectPhoto::make(QStringLiteral("/m/5.mov"), MediaKind::video)};
    store->setProjects({stored(a.id), photos, mixed, clips});
    // The mixed listing is busy on purpose: its media line changes while it copies, but its
    // tooltip must not.
    store->setCopyingProjectIDs({mixed.id});

    QStringList tips;
    for (int i = 0; i < model().rowCount(); ++i)
        tips.append(model().data(model().index(i), Qt::ToolTipRole).toString());
    EXPECT_EQ(tips, (QStringList{"No media", "Photos", "Photos + video", "Video clips"}))
        << "a busy row's picture still tells its media";

    // Sends the tooltip event straight to the viewport, where a real one would arrive. The point
    // is either the middle of the picture or 40 pixels to the right of it, at the row's mid
    // height.
    const auto hover = [&](int row, bool onPicture) {
        const QRect rect = list().rowRect(row);
        const QRect picture = ListingRowDelegate::glyphFrame(rect);
        const QPoint at = onPicture ? picture.center() : QPoint(picture.right() + 40, rect.center().y());
        QHelpEvent event(QEvent::ToolTip, at, list().viewport()->mapToGlobal(at));
        QApplication::sendEvent(list().viewport(), &event);
    };
    // The spot beside the picture comes first, because a "Photos" tooltip left over from the
    // picture would spoil this check.
    hover(1, false);
    EXPECT_NE(QToolTip::text(), QStringLiteral("Photos")) << "the name and media line have no tooltip";
    hover(1, true);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Photos"));
    hover(3, true);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Video clips"));
}
