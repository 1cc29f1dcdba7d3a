/*
 * Drives one selection from both ends: a mouse click on a list row must reach the window, and a
 * selection made on the window must reach both the view and the list's current row.
 */
#include "App/MainSidebar.h"
#include "App/MainWindow.h"
#include "Features/ProjectLibrary/ListingList.h"
#include "Features/ProjectLibrary/ProjectLibraryView.h"
#include "support/ListingStoreFixture.h"

#include <QTest>

#include <gtest/gtest.h>

using MainWindowListingLibraryTest = ThreeListingsFixture;

TEST_F(MainWindowListingLibraryTest, theSidebarListAndTheWindowShareOneSelection)
{
    MainWindow window(*store);
    ProjectLibraryView* view = window.showListingLibrary(*library);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.sidebar()->listingLibrarySlot()->isAncestorOf(view));

    ListingList* list = view->list();
    // Rows count from 0, so row 1 is listing b and row 2 is listing c.
    const QRect second = list->rowRect(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(window.selectedListingId(), std::optional(b.id));

    window.selectListing(c.id);
    EXPECT_EQ(view->selectedListing(), std::optional(c.id));
    EXPECT_EQ(list->currentRow(), 2);
}
