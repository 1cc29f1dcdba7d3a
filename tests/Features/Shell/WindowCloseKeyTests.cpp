/*
 * Sends the close keys to shown widgets and reads back what became of the window: hidden, still
 * there, or answered as if cancelled. The fixture installs the key handling in its constructor,
 * and GoogleTest builds a new fixture per test, so install() runs again for each test in the
 * process. QTest delivers a key click before it returns, so visibility can be checked straight
 * after the press without waiting.
 */
#include "Features/Shell/WindowCloseKey.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog that stays while it is busy, as a sheet stopping its import does.
class BusyDialog : public QDialog {
public:
    bool busy = true;
    void reject() override
    {
        // Not passing the call on to QDialog leaves the dialog shown and without a result, which
        // is how it refuses.
        if (!busy)
            QDialog::reject();
    }
};

class KeyCountingWindow : public QMainWindow {
public:
    int closeKeys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Counted before the base class handles the event, so the number tells whether the key was
        // let through to the window.
        closeKeys += event->matches(QKeySequence::Close) ? 1 : 0;
        QMainWindow::keyPressEvent(event);
    }
};

class WindowCloseKeyTest : public ::testing::Test {
protected:
    WindowCloseKeyTest() { WindowCloseKey::install(); }

    // The key pressed where the focus is, as the desktop delivers it.
    static void pressClose(QWidget* target, Qt::Key key = Qt::Key_W, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QTest::keyClick(target, key, mods);
    }
};

}  // namespace

TEST_F(WindowCloseKeyTest, closesADialogFromTheFieldThatHasTheFocusAsEscapeWould)
{
    for (const auto& [key, mods] : {std::pair{Qt::Key_W, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                    std::pair{Qt::Key_F4, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        QDialog dialog;
        auto* field = new QLineEdit(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(field);
        // The spy has to exist before the key is pressed, since finished is emitted while the
        // dialog closes.
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        field->setFocus();
        pressClose(field, key, mods);
        EXPECT_FALSE(dialog.isVisible()) << key;
        ASSERT_EQ(finished.size(), 1) << key;
        EXPECT_EQ(finished.first().first().toInt(), QDialog::Rejected) << key;
        EXPECT_EQ(field->text(), QString()) << "the key types nothing";
    }
}

TEST_F(WindowCloseKeyTest, aDialogThatRefusesToCloseStaysAndAnAlertTakesItsCancelButton)
{
    BusyDialog busy;
    busy.show();
    pressClose(&busy);
    EXPECT_TRUE(busy.isVisible());
    busy.busy = false;
    pressClose(&busy);
    EXPECT_FALSE(busy.isVisible());

    QMessageBox alert(QMessageBox::Question, QStringLiteral("Merge listings?"), QStringLiteral("Really?"));
    QPushButton* merge = alert.addButton(QStringLiteral("Merge"), QMessageBox::AcceptRole);
    QPushButton* cancel = alert.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // With Merge as the default, a close key that acted like Return would click Merge, so the
    // clicked button tells the two apart.
    alert.setDefaultButton(merge);
    alert.show();
    pressClose(&alert);
    EXPECT_FALSE(alert.isVisible());
    EXPECT_EQ(alert.clickedButton(), cancel);
}

TEST_F(WindowCloseKeyTest, closesAWindowOfItsOwnButNeverTheMainWindow)
{
    QWidget trim;
    // The widget lives on the stack, so closing it may hide it but must not delete it.
    trim.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* field = new QLineEdit(&trim);
    trim.show();
    field->setFocus();
    pressClose(field);
    EXPECT_FALSE(trim.isVisible());

    KeyCountingWindow main;
    main.show();
    pressClose(&main);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.closeKeys, 1) << "the main window's own keys still hear it";
    EXPECT_FALSE(WindowCloseKey::closes(main));
}
