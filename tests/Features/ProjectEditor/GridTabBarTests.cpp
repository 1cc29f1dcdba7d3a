/*
 * Checks the bar of grid tabs: its order and badges, choosing a tab, reordering by drag, and its
 * colours on a holiday. Clicks and drops change the shared EditorState, and the order is saved to
 * the defaults on a drop. A refresh with the project then brings the buttons' look up to date.
 * Drags are played by sending the events straight to the buttons, so no real drag session runs.
 */
#include "Features/Shared/EditorState.h"
#include "Features/ProjectEditor/GridTabBar.h"
#include "Features/ProjectEditor/GridTabButton.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "support/HolidayScope.h"
#include "support/LaneFixtures.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GridTabBarTest : public ::testing::Test {
protected:
    // The bar is filled once here, so a test calls refresh again only after changing the project
    // or the state.
    GridTabBarTest() { bar.refresh(project); }

    // A text drag passing over a tab, and optionally dropped there.
    void dragOver(GridTab tab, bool drop)
    {
        // The receiver is the tab under the pointer, not the one being dragged. Which tab is
        // dragged is known from dragStarted alone, so the text carried along can be anything.
        GridTabButton* target = bar.button(tab);
        QMimeData data;
        data.setText(QStringLiteral("anything"));
        QDragEnterEvent enter(target->rect().center(), Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        // The enter event has to be accepted even when it moves nothing, since Qt delivers a drop
        // only to a widget that accepted the drag.
        EXPECT_TRUE(enter.isAccepted());
        if (!drop)
            return;
        QDropEvent dropped(QPointF(target->rect().center()), Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    }

    static QStringList titles(const QList<GridTab>& tabs)
    {
        QStringList out;
        for (GridTab tab : tabs)
            out.append(enumLabel(tab));
        return out;
    }

    // Declared first so that no holiday is in force while the bar is built, whatever day the tests
    // run on.
    HolidayScope plainDay{std::nullopt};
    std::shared_ptr<Defaults> defaults = Defaults::inMemory();
    // The state is built from the defaults and the bar from the state, so these three keep this
    // order.
    EditorState state{*defaults};
    Project project = LaneFixtures::listing("ssv");
    GridTabBar bar{state};
};

}  // namespace

TEST_F(GridTabBarTest, showsInventoryThenTheMovableTabsWithTheCutCounts)
{
    project.horizontalCut = LaneFixtures::ids("c");
    // An empty list, not a missing one: the badge must read 0 and not disappear.
    project.verticalCut = QList<QUuid>();
    bar.refresh(project);
    EXPECT_EQ(titles(bar.shownOrder()), QStringList({"Inventory", "Clip Factory", "Cinema", "Reel", "Ririv"}));
    EXPECT_EQ(bar.button(GridTab::horizontal)->look().badge, 1);
    EXPECT_EQ(bar.button(GridTab::vertical)->look().badge, 0) << "shown for an empty cut too";
    EXPECT_EQ(bar.button(GridTab::ririv)->look().badge, 3);
    // Inventory and the factory have no cut to count, so they carry no badge at all.
    EXPECT_FALSE(bar.button(GridTab::common)->look().badge);
    EXPECT_FALSE(bar.button(GridTab::factory)->look().badge);
    EXPECT_EQ(bar.button(GridTab::horizontal)->accessibleName(), QStringLiteral("Cinema"));
    EXPECT_EQ(bar.button(GridTab::horizontal)->accessibleDescription(), QStringLiteral("1 in the cut"));
    EXPECT_TRUE(bar.button(GridTab::common)->isChecked());
}

TEST_F(GridTabBarTest, aClickChoosesTheTabAndTintsIt)
{
    QSignalSpy changed(&bar, &GridTabBar::stateChanged);
    QTest::mouseClick(bar.button(GridTab::vertical), Qt::LeftButton);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(state.gridTab, GridTab::vertical);
    // The click changes the state and emits the signal. The test refreshes the bar itself, as
    // nothing is connected to that signal here.
    bar.refresh(project);
    const GridTabButton::Look& look = bar.button(GridTab::vertical)->look();
    EXPECT_TRUE(look.selected);
    EXPECT_EQ(look.tint, GridTabs::contextColor(GridTab::vertical, std::nullopt));
    // The tolerance leaves room for an alpha held in 8 bits: 0.22 becomes 56/255, about 0.2196.
    EXPECT_NEAR(look.fill.alphaF(), 0.22, 0.002);
    EXPECT_FALSE(bar.button(GridTab::common)->look().selected);
}

TEST_F(GridTabBarTest, aTabDraggedOverAnotherTakesItsPlaceAndTheDropKeepsTheOrder)
{
    // Stands for the start of a real drag and marks Ririv as the dragged tab.
    emit bar.button(GridTab::ririv)->dragStarted(GridTab::ririv);
    // Passing over Cinema is enough to reorder: Ririv goes from last place to Cinema's, and Cinema
    // and Reel each move one to the right. Nothing is saved until the drop.
    dragOver(GridTab::horizontal, false);
    EXPECT_EQ(titles(bar.shownOrder()), QStringList({"Inventory", "Clip Factory", "Ririv", "Cinema", "Reel"}));
    EXPECT_FALSE(defaults->contains(EditorDefaultsKey::gridTabOrder));
    // Inventory keeps the first place, so passing over it moves nothing, yet a drop there still
    // saves the order and ends the drag.
    dragOver(GridTab::common, true);
    EXPECT_EQ(titles(bar.shownOrder()), QStringList({"Inventory", "Clip Factory", "Ririv", "Cinema", "Reel"}));
    // The saved order holds the movable tabs by their stored names. Inventory is left out because
    // its place is fixed.
    EXPECT_EQ(defaults->stringListValue(EditorDefaultsKey::gridTabOrder),
              QStringList({"factory", "ririv", "horizontal", "vertical"}));
    EXPECT_FALSE(state.draggedTab);
    // Dragging a tab does not select it.
    EXPECT_EQ(state.gridTab, GridTab::common);
}

TEST_F(GridTabBarTest, textFromElsewhereReordersNothingAndItsDropOnlySaves)
{
    // No dragStarted came first, so there is no tab to move and the default order is what gets
    // saved.
    dragOver(GridTab::factory, true);
    EXPECT_EQ(titles(bar.shownOrder()), QStringList({"Inventory", "Clip Factory", "Cinema", "Reel", "Ririv"}));
    EXPECT_EQ(defaults->stringListValue(EditorDefaultsKey::gridTabOrder),
              QStringList({"factory", "horizontal", "vertical", "ririv"}));
}

TEST_F(GridTabBarTest, inventoryCannotBeDragged)
{
    bar.show();
    GridTabButton* inventory = bar.button(GridTab::common);
    QSignalSpy started(inventory, &GridTabButton::dragStarted);
    QTest::mousePress(inventory, Qt::LeftButton, {}, QPoint(5, 5));
    // A move of 55 pixels with the button held, well beyond the usual distance at which Qt starts
    // a drag, so a tab that could be dragged would have started one.
    QTest::mouseMove(inventory, QPoint(60, 5));
    QTest::mouseRelease(inventory, Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_EQ(started.size(), 0);
    EXPECT_FALSE(state.draggedTab);
}

TEST(GridTabBarHolidayTest, aSolemnDayWritesTheChosenTabInThePlainColourOnAFaintWhite)
{
    // Takes effect before the state and the bar are built, and lasts to the end of the test.
    HolidayScope goodFriday(QStringLiteral("goodfriday"));
    auto defaults = Defaults::inMemory();
    EditorState state(*defaults);
    GridTabBar bar(state);
    bar.refresh(Project());
    const GridTabButton::Look& look = bar.button(GridTab::common)->look();
    EXPECT_EQ(look.tint, bar.palette().color(QPalette::WindowText));
    // Compares the colour without its alpha, since rgb() reports it as opaque. The alpha is
    // checked on the next line.
    EXPECT_EQ(look.fill.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(look.fill.alphaF(), 0.1, 0.002);
}
