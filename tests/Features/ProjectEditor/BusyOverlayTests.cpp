/*
 * Checks that the busy overlay covers its editor, keeps mouse and keys from it, and gives them
 * back once the message is cleared. The fixture shows a window with a single button; each test
 * lays an overlay on top, sends events and counts button clicks or stop calls.
 */
#include "Features/ProjectEditor/BusyOverlay.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class BusyOverlayTest : public ::testing::Test {
protected:
    BusyOverlayTest()
    {
        auto* layout = new QVBoxLayout(&editor);
        layout->addWidget(button);
        editor.resize(480, 320);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }

    QWidget editor;
    // Has no parent until the constructor's layout gives it to editor. It must be declared before
    // clicks, which connects to it.
    QPushButton* button = new QPushButton(QStringLiteral("Grid"));
    QSignalSpy clicks{button, &QPushButton::clicked};
};

TEST_F(BusyOverlayTest, theBusyOverlaySwallowsClicksUntilItsMessageGoes)
{
    BusyOverlay overlay(&editor);
    overlay.setMessage(QStringLiteral("Sequencing walkthrough…"));
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), editor.rect());
    EXPECT_EQ(overlay.messageLabel()->text(), QStringLiteral("Sequencing walkthrough…"));
    EXPECT_EQ(overlay.messageLabel()->textFormat(), Qt::PlainText);

    const QPoint onButton = button->mapTo(&editor, button->rect().center());
    // Aims at whatever lies topmost over the button, as a real click would. Sending the event
    // straight to the button would bypass the overlay.
    QTest::mouseClick(editor.childAt(onButton), Qt::LeftButton, {}, editor.childAt(onButton)->mapFrom(&editor, onButton));
    EXPECT_TRUE(clicks.isEmpty()) << "the editor underneath is blocked";

    editor.resize(600, 400);
    EXPECT_EQ(overlay.geometry(), editor.rect()) << "follows the editor's size";

    overlay.setMessage(std::nullopt);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.message(), std::nullopt);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1) << "usable again";
}

TEST_F(BusyOverlayTest, escapeOnTheBusyOverlayStopsTheWaitingAction)
{
    BusyOverlay overlay(&editor);
    int stops = 0;
    overlay.setOnStop([&] { ++stops; });
    overlay.setMessage(QStringLiteral("Choosing camera moves…"));
    QTest::keyClick(&overlay, Qt::Key_Return);
    EXPECT_EQ(stops, 0);
    QTest::keyClick(&overlay, Qt::Key_Escape);
    EXPECT_EQ(stops, 1);

    // Tab and Backtab leave the keys with the overlay: no control underneath takes Space.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QTest::keyClick(&overlay, key);
        // Focus must stay here, or the Space that follows would press the button underneath.
        EXPECT_EQ(editor.focusWidget(), &overlay);
        QTest::keyClick(editor.focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(clicks.isEmpty());
        QTest::keyClick(editor.focusWidget(), Qt::Key_Escape);
    }
    // One Escape before the loop and one for each of its two keys make 3.
    EXPECT_EQ(stops, 3);
}

}  // namespace
