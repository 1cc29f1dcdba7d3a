/*
 * Checks that menu items pressed through Qt's accessibility interface act like items chosen by
 * hand: the action runs once, the open menus close and the keyboard returns to the window. The
 * fixture installs the support, then builds a window with a text field and a menu with a submenu,
 * whose actions count their runs. The last test uses plain keys, to show that the ordinary way
 * still runs an action once.
 */
#include "Features/Shared/AccessibleMenus.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace AccessibleMenusCases {

// Presses the menu's item of this text as a screen reader does, through its accessible action.
void pressThroughTheBus(QMenu& menu, const QString& text)
{
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&menu);
    for (int i = 0; i < shown->childCount(); ++i) {
        QAccessibleInterface* item = shown->child(i);
        // An item with the right name but no action interface cannot be pressed, so the search
        // goes on past it.
        if (item->text(QAccessible::Name) == text && item->actionInterface()) {
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // Leaves at once, since the press can close the menu whose items the loop is walking.
            return;
        }
    }
    // Marks the test as failed but lets it run on.
    ADD_FAILURE() << "no item " << text.toStdString();
}

class AccessibleMenusTest : public ::testing::Test {
protected:
    AccessibleMenusTest()
    {
        AccessibleMenus::install();
        window.resize(300, 200);
        field->move(10, 10);
        window.show();
        // Keyboard focus goes to a widget of the active window, so this has to come before the
        // field asks for it.
        QApplication::setActiveWindow(&window);
        field->setFocus();
        remove = menu.addAction(QStringLiteral("Remove"));
        QObject::connect(remove, &QAction::triggered, [this] { ++removed; });
        QMenu* move = menu.addMenu(QStringLiteral("Move to"));
        kitchen = move->addAction(QStringLiteral("Kitchen"));
        QObject::connect(kitchen, &QAction::triggered, [this] { ++moved; });
    }

    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    // Declared after the window so that it is destroyed first. The window deletes the children it
    // still has, and this one is a member, not a heap object.
    QMenu menu{&window};
    QAction* remove = nullptr;
    QAction* kitchen = nullptr;
    int removed = 0;
    int moved = 0;
};

TEST_F(AccessibleMenusTest, anItemPressedThroughTheBusRunsOnceClosesItsMenusAndGivesTheKeysBack)
{
    menu.popup(window.mapToGlobal(QPoint(40, 40)));
    QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), 5000);
    pressThroughTheBus(menu, QStringLiteral("Remove"));
    // Exactly one, so a press that triggers the action twice fails as well.
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(QApplication::activePopupWidget());
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 5000);
    QTest::keyClicks(field, QStringLiteral("ok"));
    EXPECT_EQ(field->text(), QStringLiteral("ok")) << "the keys are back with the window";

    // An item of a submenu closes the submenu and the menu it was opened from.
    menu.popup(window.mapToGlobal(QPoint(40, 40)));
    QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), 5000);
    // An action lists the widgets it was added to; for this one the first is the submenu made in
    // the constructor.
    QMenu* move = kitchen->associatedObjects().isEmpty() ? nullptr : qobject_cast<QMenu*>(kitchen->associatedObjects().first());
    ASSERT_TRUE(move);
    move->popup(window.mapToGlobal(QPoint(120, 60)));
    QTRY_VERIFY_WITH_TIMEOUT(move->isVisible(), 5000);
    pressThroughTheBus(*move, QStringLiteral("Kitchen"));
    EXPECT_EQ(moved, 1);
    EXPECT_FALSE(move->isVisible());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(QApplication::activePopupWidget());
}

TEST_F(AccessibleMenusTest, anItemChosenByKeysStillRunsOnce)
{
    menu.popup(window.mapToGlobal(QPoint(40, 40)));
    QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), 5000);
    // No item is current in a menu just opened, so Down lands on the first one, "Remove".
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(menu.isVisible());
}

}  // namespace AccessibleMenusCases
