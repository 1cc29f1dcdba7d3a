/*
 * Checks what Qt's accessibility layer reports for plain widgets given a role through
 * AccessibleRole: a checkable button as a page tab, and a widget as a list with one item. Each
 * test marks its widgets, then reads role, name, state or focus child back through QAccessible,
 * which is the route a screen reader's bridge takes.
 */
#include "Features/Shared/AccessibleRole.h"

#include <QAccessible>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(AccessibleRoleTest, aCheckableButtonMarkedAsATabIsAPageTabThatIsSelectedWhileChecked)
{
    // The toolkit describes a widget as soon as it is named: the mark holds either way.
    for (const bool namedFirst : {true, false}) {
        SCOPED_TRACE(namedFirst ? "named before the mark" : "marked first");
        QWidget row;
        auto* button = new QPushButton(&row);
        button->setCheckable(true);
        if (namedFirst)
            button->setText(QStringLiteral("Cinema"));
        AccessibleRole::assign(button, AccessibleRole::Kind::tab);
        button->setText(QStringLiteral("Cinema"));
        QAccessibleInterface* described = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(described);
        EXPECT_EQ(described->role(), QAccessible::PageTab);
        EXPECT_EQ(described->text(QAccessible::Name), QStringLiteral("Cinema"));
        EXPECT_FALSE(described->state().selected);
        EXPECT_FALSE(described->state().checkable) << "a tab is chosen, never ticked";
        button->setChecked(true);
        // The mark is not applied again after the check, so the selected state has to be read live
        // from the button.
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(button)->state().selected);
    }
}

TEST(AccessibleRoleTest, theCurrentItemOfAFocusedListIsItsFocusedChildAndAGoneItemIsForgotten)
{
    QWidget list;
    list.setFocusPolicy(Qt::StrongFocus);
    AccessibleRole::assign(&list, AccessibleRole::Kind::list);
    // The item is a child of a list on the stack, yet the test must delete it early. Its
    // destructor takes it out of the parent, so the list does not delete it a second time.
    auto item = std::make_unique<QWidget>(&list);
    AccessibleRole::assign(item.get(), AccessibleRole::Kind::listItem);
    AccessibleRole::setSelected(item.get(), true);
    AccessibleRole::setCurrent(&list, item.get());

    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&list);
    EXPECT_EQ(described->role(), QAccessible::List);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(item.get())->role(), QAccessible::ListItem);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(item.get())->state().selected);
    EXPECT_EQ(described->focusChild(), QAccessible::queryAccessibleInterface(item.get()));
    // The list's interface was fetched while the item lived and is asked again afterwards, so it
    // must not hold on to a dangling pointer.
    item.reset();
    EXPECT_EQ(described->focusChild(), nullptr) << "a tile that went away is no longer the current one";
}

}  // namespace
