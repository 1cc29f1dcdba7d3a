#include "Features/Shared/AccessibleTabBar.h"

#include <QAccessible>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// A reader hears which tab is the chosen one and can choose another; the toolkit's own tabs
// tell neither.
TEST(AccessibleTabBarTest, eachTabIsAPageTabSelectedWhileCurrentAndPressingOneChoosesIt)
{
    QTabBar bar;
    bar.addTab(QStringLiteral("&Listings"));
    bar.addTab(QStringLiteral("Branding"));
    bar.setAccessibleName(QStringLiteral("Section"));
    // Described before the mark, as the bridge may have done: the mark holds all the same.
    ASSERT_TRUE(QAccessible::queryAccessibleInterface(&bar));
    AccessibleTabBar::describe(&bar);
    bar.show();

    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->role(), QAccessible::PageTabList);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Section"));
    ASSERT_EQ(row->childCount(), 2);
    QAccessibleInterface* listings = row->child(0);
    QAccessibleInterface* branding = row->child(1);
    EXPECT_EQ(listings->role(), QAccessible::PageTab);
    EXPECT_EQ(listings->text(QAccessible::Name), QStringLiteral("Listings"));
    EXPECT_EQ(listings->parent(), row);
    EXPECT_EQ(row->indexOfChild(branding), 1);
    EXPECT_TRUE(listings->state().selected);
    EXPECT_FALSE(branding->state().selected);

    ASSERT_TRUE(branding->actionInterface());
    branding->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(bar.currentIndex(), 1);
    EXPECT_TRUE(branding->state().selected);
    EXPECT_FALSE(listings->state().selected);

    bar.removeTab(1);
    EXPECT_FALSE(branding->isValid()) << "a tab taken away is no longer described";
}

}  // namespace
