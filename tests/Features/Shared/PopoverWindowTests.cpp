/*
 * Opens a profile picker's popover with real clicks and keys and checks how it looks to assistive
 * tools and when it closes. A listener notes the accessible name of each control as the focus
 * reaches it, and the application's accessible children tell whether the popover counts as a
 * window. The fixture fills the picker and records the choices it reports, so a test can tell a
 * pick from a mere close.
 */
#include "Features/Shared/PopoverWindow.h"
#include "Features/Shared/ProfilePicker.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace PopoverWindowCases {

// The accessibility tree as a screen reader meets it: what the application lists as its
// windows, and the name of each control the focus moves to (what the bridge announces).
class BusListener {
public:
    BusListener()
    {
        // The context object is a member, so the connection to the application ends with the
        // listener.
        QObject::connect(qApp, &QApplication::focusChanged, &m_context, [this](QWidget*, QWidget* now) {
            // The new focus widget is null when the focus leaves the application's windows, so it
            // is tested before the lookup.
            if (QAccessibleInterface* target = now ? QAccessible::queryAccessibleInterface(now) : nullptr)
                if (target->state().focused)
                    m_focused.append(target->text(QAccessible::Name));
        });
    }

    static bool listsWindow(const QWidget* window)
    {
        // Compares addresses without following the pointer, so it may be asked about a window that
        // has already been deleted.
        QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
        for (int i = 0; i < app->childCount(); ++i)
            if (app->child(i)->object() == window)
                return true;
        return false;
    }
    const QStringList& focused() const { return m_focused; }

private:
    QObject m_context;
    QStringList m_focused;
};

class PopoverWindowTest : public ::testing::Test {
protected:
    PopoverWindowTest()
    {
        // Given with Zoe first on purpose: the list is expected to show Ana before her.
        choices.profiles = {{zoe, "Zoe Park"}, {ana, "Ana Lima"}};
        choices.allowNone = true;
        choices.noneLabel = "None";
        picker->setChoices(choices);
        picker->onChoose = [this](std::optional<QUuid> id) { chosen.append(id); };
        window.resize(320, 200);
        window.show();
        // The search field can take the keyboard focus only in an active window.
        QApplication::setActiveWindow(&window);
    }

    QWidget* openPicker()
    {
        QTest::mouseClick(picker->button(), Qt::LeftButton);
        QWidget* popover = picker->popover();
        // The search field may not be there or focused yet, and keys sent too early would miss it.
        if (popover)
            QTest::qWaitFor([&] { return picker->searchField() && picker->searchField()->hasFocus(); }, 5000);
        return popover;
    }

    const QUuid zoe = QUuid::createUuid();
    const QUuid ana = QUuid::createUuid();
    ProfileChoices choices;
    QList<std::optional<QUuid>> chosen;
    QWidget window;
    ProfilePicker* picker = new ProfilePicker(QStringLiteral("Brokerage"), &window);
};

TEST_F(PopoverWindowTest, aPickersListIsOnTheBusWhileShownAndItsRowsTakeTheFocusByNameAndReturnPicks)
{
    // Made before the picker opens, so it hears the focus moves from the start.
    BusListener bus;
    QWidget* popover = openPicker();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(BusListener::listsWindow(popover)) << "a Qt popup would be left out of the application's windows";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(popover)->text(QAccessible::Name), "Brokerage picker");

    // Down walks the rows from the search field; each row says its name as it takes the focus.
    QTest::keyClick(picker->searchField(), Qt::Key_Down);
    // Sent to whatever holds the focus now, since the first Down has moved it from the search
    // field to a row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Cuts off what was heard before the first row, such as the search field, and leaves None, Ana
    // Lima, Zoe Park.
    EXPECT_EQ(bus.focused().mid(bus.focused().indexOf("None")), (QStringList{"None", "Ana Lima", "Zoe Park"}));
    // Up from Zoe Park, the last row, lands on Ana Lima, which Return then picks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    EXPECT_EQ(row->text(QAccessible::Name), "Ana Lima");
    EXPECT_TRUE(row->state().focusable && row->state().focused);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(chosen, (QList<std::optional<QUuid>>{ana}));
    EXPECT_FALSE(picker->popover());
    // The picker lets go of the popover at once, but its window may leave the application's list
    // some turns later.
    QTRY_VERIFY_WITH_TIMEOUT(!BusListener::listsWindow(popover), 5000);
}

TEST_F(PopoverWindowTest, itClosesOnEscapeOnAClickElsewhereAndOnItsOwnButtonWithoutOpeningAgain)
{
    ASSERT_TRUE(openPicker());
    QTest::keyClick(picker->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(picker->popover());

    ASSERT_TRUE(openPicker());
    // A spot near the lower right corner of the 320 by 200 window.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(300, 180));
    EXPECT_FALSE(picker->popover());

    ASSERT_TRUE(openPicker());
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    EXPECT_FALSE(picker->popover()) << "the button that opened it closes it";
    // Lets queued events run, so a reopening put off to a later turn would show in the next check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(picker->popover());

    // A click inside keeps it open; the keyboard moving to another window closes it.
    ASSERT_TRUE(openPicker());
    QTest::mouseClick(picker->searchField(), Qt::LeftButton);
    ASSERT_TRUE(picker->popover());
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // The change of active window arrives through the event loop, so the closing is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(!picker->popover(), 5000);
    // None of the ways of closing above may count as a choice.
    EXPECT_TRUE(chosen.isEmpty());
}

}  // namespace PopoverWindowCases
