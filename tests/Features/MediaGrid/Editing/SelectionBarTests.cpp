/*
 * Drives the selection bar and the shelf strip as real widgets over a four-item listing, checking
 * both what they show and what their buttons do to the stored project. A test puts the grid's
 * inputs and selection on the shared surface, builds the widget, clicks it or calls it, then reads
 * the outcome from the surface, the project or the undo history. The strip's tests build on the
 * bar's fixture, so the last one can lay out both widgets on one page and compare them with a
 * stored picture.
 */
#include "Features/MediaGrid/Editing/SelectionBar.h"

#include "Features/MediaGrid/Editing/AutoPickBest.h"
#include "Features/MediaGrid/Editing/ShelfStrip.h"
#include "Features/Shell/AppStyle.h"
#include "Features/Shared/TrimWindowTarget.h"
#include "GridEditFixture.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using LaneFixtures::ids;
using LaneFixtures::letters;

namespace {

class SelectionBarTest : public GridEditFixture {
protected:
    // Letters name the items in master order: a, b and c are stills and d is the video, so
    // selecting "d" is what brings up the clip actions.
    SelectionBarTest() : GridEditFixture("sssv") {}

    // Builds a new bar for one mode and selection. The bar from the previous call is destroyed
    // here, so references and button pointers taken from it must not be kept.
    SelectionBar& bar(const GridInputs& inputs, const char* selected)
    {
        surface.editInputs = inputs;
        select(selected);
        made = std::make_unique<SelectionBar>(listing, surface, edits, autoPick,
                                              [] { return RenderFormat::vertical9x16; });
        made->resize(600, 32);
        return *made;
    }
    // The visible buttons, left to right.
    QStringList buttons() const
    {
        // isVisibleTo asks whether a button would show if the bar did. The bar is not on screen in
        // most tests, where isVisible would be false for a button that is offered.
        QStringList texts;
        for (QPushButton* button : made->findChildren<QPushButton*>())
            if (button->isVisibleTo(made.get()))
                texts.append(button->text());
        return texts;
    }
    // Finds a button by its exact text and skips hidden ones, so a null result means the current
    // mode does not offer that action.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* each : made->findChildren<QPushButton*>())
            if (each->text() == text && each->isVisibleTo(made.get()))
                return each;
        return nullptr;
    }

    // Order matters: autoPick is built from tasks and the bar is handed autoPick. Members are
    // destroyed in reverse, so the bar goes before both.
    Tasks tasks{1};
    AutoPickBest autoPick{listing, {}, tasks};
    std::unique_ptr<SelectionBar> made;
};

}  // namespace

TEST_F(SelectionBarTest, eachModeOffersItsRemovalAndOneClipItsCutAndTrim)
{
    bar(GridInputs{}, "d");
    EXPECT_EQ(made->countText(), QStringLiteral("1 selected"));
    EXPECT_EQ(buttons(), (QStringList{"AI Cut", "Trim Clip", "Delete from Project", "Done"}));
    QTest::mouseClick(button(QStringLiteral("Trim Clip")), Qt::LeftButton);
    EXPECT_TRUE(button(QStringLiteral("Trim Clip"))->toolTip().isEmpty());
    ASSERT_EQ(surface.trimsOpened.size(), 1);

    bar(GridInputs{}, "a");
    EXPECT_EQ(buttons(), (QStringList{"Delete from Project", "Done"}));
    bar(clipFactory(), "ab");
    EXPECT_EQ(made->countText(), QStringLiteral("2 selected"));
    EXPECT_EQ(buttons(), (QStringList{"Remove", "Delete from Project", "Done"}));
    bar(footageRoom(RenderFormat::horizontal16x9), "d");
    EXPECT_EQ(buttons(), (QStringList{"AI Cut", "Trim Clip", "Remove", "Delete from Project", "Done"}));
    // The curated lane drops Delete from Project, which the four cases above all offer.
    bar(curating(RenderFormat::ririv9x16), "abc");
    EXPECT_EQ(made->countText(), QStringLiteral("3 selected"));
    EXPECT_EQ(buttons(), (QStringList{"Remove from cut", "Done"}));

    // The selection is emptied behind the bar's back, so refresh() has to be called by hand before
    // the bar can hide.
    surface.selected.clear();
    made->refresh();
    EXPECT_TRUE(made->isHidden());
}

TEST_F(SelectionBarTest, removingDeletingAndDoneEmptyTheSelectionAndOnlyDeletingIsAStep)
{
    bar(curating(RenderFormat::ririv9x16), "abc");
    QTest::mouseClick(button(QStringLiteral("Remove from cut")), Qt::LeftButton);
    EXPECT_TRUE(surface.selected.isEmpty());
    EXPECT_TRUE(made->isHidden());
    // Leaving the lane is not leaving the project: the three stills are out of the cut, the master
    // list still has four items, and no undo step exists.
    for (const char still : {'a', 'b', 'c'})
        EXPECT_FALSE(stored().isIncluded(at(still), RenderFormat::ririv9x16));
    EXPECT_EQ(master(), "abcd");
    EXPECT_FALSE(undo.canUndo());

    bar(clipFactory(), "bc");
    QTest::mouseClick(button(QStringLiteral("Delete from Project")), Qt::LeftButton);
    EXPECT_EQ(master(), "ad");
    EXPECT_TRUE(made->isHidden());
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Delete Photos"));
    // One undo restores both deleted stills at their old places, "ad" back to "abcd".
    undo.undo();
    EXPECT_EQ(master(), "abcd");

    bar(GridInputs{}, "a");
    // Gives Done a cursor to clear; without it the nullopt check below would not depend on the
    // click.
    surface.cursor = 0;
    QTest::mouseClick(button(QStringLiteral("Done")), Qt::LeftButton);
    EXPECT_TRUE(surface.selected.isEmpty());
    EXPECT_EQ(surface.cursor, std::nullopt);
    EXPECT_EQ(master(), "abcd");
}

// The shelf of a 16:9 curation grid; the editor's own grids never show one.
class ShelfStripTest : public SelectionBarTest {
protected:
    // The clip d is marked as made from b, which gives b a clip to swap with while c has none. The
    // shelf is filled as c, b, against master order, so sorting can be told from plain listing.
    ShelfStripTest()
    {
        edit([](Project& project) {
            project.photos[3].sourceStillIDs = ids("b");
            project.shelvedIDs = ids("cb");
        });
        surface.editInputs = curating(RenderFormat::horizontal16x9);
    }
    ShelfStrip& strip()
    {
        shelf = std::make_unique<ShelfStrip>(listing, surface, root.defaults());
        shelf->resize(600, 120);
        return *shelf;
    }

    std::unique_ptr<ShelfStrip> shelf;
};

TEST_F(ShelfStripTest, theHeaderOpensTheStripAndTheTilesMenusBringStillsBack)
{
    strip();
    EXPECT_FALSE(shelf->isHidden());
    EXPECT_EQ(shelf->header()->accessibleName(), QStringLiteral("Shelf, 2 items, collapsed"));
    EXPECT_TRUE(shelf->returnAllButton()->isHidden());
    EXPECT_TRUE(shelf->tiles().isEmpty());

    QTest::mouseClick(shelf->header(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(shelf->isExpanded());
    EXPECT_EQ(root.defaults().boolValue(ShelfStrip::expandedKey), true);
    EXPECT_EQ(shelf->header()->accessibleName(), QStringLiteral("Shelf, 2 items, expanded"));
    ASSERT_EQ(shelf->tiles().size(), 2);  // master order, not shelving order

    EXPECT_EQ(shelf->menuEntries(at('c')), QStringList{"Return to Grid"});
    EXPECT_EQ(shelf->menuEntries(at('b')),
              (QStringList{"Swap Back in Place of Its Clip", "Return to Grid (keep the clip too)"}));
    shelf->choose(at('c'), QStringLiteral("Return to Grid"));
    EXPECT_EQ(letters(stored().shelvedIDs), "b");
    EXPECT_EQ(shelf->tiles().size(), 1);
    // Swapping b back takes out its clip d, leaving "abc", and empties the shelf, which hides the
    // strip. The single undo below reverses both.
    shelf->choose(at('b'), QStringLiteral("Swap Back in Place of Its Clip"));
    EXPECT_EQ(master(), "abc");
    EXPECT_TRUE(shelf->isHidden());
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Swap Back"));
    undo.undo();
    EXPECT_EQ(master(), "abcd");
    EXPECT_FALSE(shelf->isHidden());

    // After the undo the shelf holds b alone, since c was returned in an earlier step.
    QTest::mouseClick(shelf->returnAllButton(), Qt::LeftButton);
    EXPECT_TRUE(stored().shelvedIDs.isEmpty());
    EXPECT_TRUE(shelf->isHidden());
}

TEST_F(ShelfStripTest, theSelectionBarOverTheShelfLooksAsItDid)
{
    HolidayScope plainDay{std::nullopt};
    AppStyle::apply();
    // The same flag that opening the header stores, set before the strip is built so that the
    // picture shows it expanded.
    root.defaults().setBool(ShelfStrip::expandedKey, true);
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(&bar(curating(RenderFormat::horizontal16x9), "a"));
    column->addStretch(1);
    column->addWidget(&strip());
    page.resize(520, 200);
    page.show();
    QCoreApplication::processEvents();
    // The result is kept rather than checked at once, so the widgets are detached first whatever
    // the comparison says.
    const bool matched = bool(matchesScreenshot(
        widgetShot(page, QColor(30, 30, 30)),
        QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/GridSelectionBarAndShelf.png")))));
    // The layout made both widgets children of the page, which deletes its children when it goes
    // out of scope. The fixture's unique_ptrs own them too, so they must be unparented here or
    // they would be deleted twice.
    column->removeWidget(made.get());
    column->removeWidget(shelf.get());
    made->setParent(nullptr);
    shelf->setParent(nullptr);
    EXPECT_TRUE(matched);
}
