/*
 * Checks the names and values that scroll bars report through QAccessible once
 * AccessibleScrollBars is installed. A bar's own name wins, then the name of its scroll area, then
 * that of the area's content. A bar outside an area must keep its normal role and value.
 */
#include "Features/Shared/AccessibleScrollBars.h"

#include <QAccessible>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

QString nameOf(QScrollBar* bar)
{
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(bar);
    return described ? described->text(QAccessible::Name) : QStringLiteral("(not described)");
}

TEST(AccessibleScrollBarsTest, aScrollBarIsNamedAfterWhatItScrollsUnlessItHasANameOfItsOwn)
{
    // Comes before the first query, because Qt caches the interface it makes for an object.
    AccessibleScrollBars::install();

    QListWidget list;
    list.setAccessibleName(QStringLiteral("Clips in this cut"));
    EXPECT_EQ(nameOf(list.verticalScrollBar()), QStringLiteral("Clips in this cut"));
    list.setAccessibleName(QStringLiteral("Not in this cut"));
    EXPECT_EQ(nameOf(list.verticalScrollBar()), QStringLiteral("Not in this cut")) << "the name follows the area's";

    QScrollArea page;
    auto* content = new QWidget;
    content->setAccessibleName(QStringLiteral("General"));
    // The page takes ownership of the content here, and the content becomes what the bars can be
    // named after.
    page.setWidget(content);
    EXPECT_EQ(nameOf(page.verticalScrollBar()), QStringLiteral("General")) << "an unnamed area goes by its content";
    page.horizontalScrollBar()->setAccessibleName(QStringLiteral("Across"));
    EXPECT_EQ(nameOf(page.horizontalScrollBar()), QStringLiteral("Across"));

    // Still a scroll bar a reader can read and move.
    QScrollBar alone(Qt::Vertical);
    alone.setRange(0, 40);
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&alone);
    ASSERT_TRUE(described->valueInterface());
    EXPECT_EQ(described->role(), QAccessible::ScrollBar);
    // Written through the interface and read from the widget, so 25 has to arrive at the real bar.
    described->valueInterface()->setCurrentValue(25);
    EXPECT_EQ(alone.value(), 25);
    EXPECT_EQ(described->valueInterface()->maximumValue().toInt(), 40);
}

}  // namespace
