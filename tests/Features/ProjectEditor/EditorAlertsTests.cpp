/*
 * Opens each editor alert on a plain window and checks its text, its buttons and the callbacks it
 * makes. Two counters tell the action from the closing: a confirmed alert raises both, while a
 * cancelled or dismissed one raises only the closing. Boxes delete themselves after they close, so
 * a test opens a new one for each further step.
 */
#include "Features/ProjectEditor/EditorAlerts.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drops the & shortcut marks before comparing, as a button's text may carry them. Returns null
// when no button matches, and most callers click the result unchecked, so a changed label would
// crash the test, not just fail it.
QAbstractButton* alertButton(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* candidate : box->buttons())
        if (QString(candidate->text()).remove(u'&') == text)
            return candidate;
    return nullptr;
}

TEST(EditorAlertsText, theSmartTrimMessageCountsClipsAndPricesThemInDollars)
{
    // A fixed locale keeps the price text the same on any machine.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The price is $0.15 a clip, so 3 clips give $0.45. Only 1 takes the singular; 0 is plural
    // like the rest.
    const struct {
        int clips;
        QString text;
    } cases[] = {
        {1, QStringLiteral("Claude will analyze 1 clip and pick the best part of each — about $0.15. The free on-device pick "
                           "is also available.")},
        {0, QStringLiteral("Claude will analyze 0 clips and pick the best part of each — about $0.00. The free on-device pick "
                           "is also available.")},
        {3, QStringLiteral("Claude will analyze 3 clips and pick the best part of each — about $0.45. The free on-device pick "
                           "is also available.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorAlerts::smartTrimMessage(c.clips, us), c.text);
}

class EditorAlertsTest : public ::testing::Test {
protected:
    EditorAlertsTest()
    {
        window.resize(400, 300);
        window.show();
    }

    // Parent of every alert, shown first because the alerts are modal to it.
    QWidget window;
    int actions = 0;
    int closings = 0;
    std::function<void()> act = [this] { ++actions; };
    std::function<void()> close = [this] { ++closings; };
};

TEST_F(EditorAlertsTest, renderAnywayGoesOnAndCancelOnlyCloses)
{
    // Held by a QPointer because the box deletes itself, which the end of this test checks.
    QPointer<QMessageBox> box = EditorAlerts::budgetWarning(&window, 20.0, 21.0, act, close);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Over your monthly budget"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    alertButton(box, QStringLiteral("Cancel"))->click();
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(closings, 1);

    box = EditorAlerts::budgetWarning(&window, 20.0, 21.0, act, close);
    alertButton(box, QStringLiteral("Render anyway"))->click();
    EXPECT_EQ(actions, 1);
    // The second closing: confirming runs the action and also reports that the alert has closed.
    EXPECT_EQ(closings, 2);
    // Deferred deletion waits for an event loop, and none runs here, so the delete events are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull()) << "gone once closed";
}

TEST_F(EditorAlertsTest, smartTrimOfNoClipsSendsNothing)
{
    // Run can be clicked with 0 clips, but it then only closes the alert: the closing is counted
    // and the action is not.
    QMessageBox* box = EditorAlerts::smartTrim(&window, 0, act, close);
    alertButton(box, QStringLiteral("Run"))->click();
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(closings, 1);

    box = EditorAlerts::smartTrim(&window, 2, act, close);
    alertButton(box, QStringLiteral("Run"))->click();
    EXPECT_EQ(actions, 1);
}

TEST_F(EditorAlertsTest, smartTrimWithNothingToRunItKeepsRunOffAndSaysWhy)
{
    // The empty function means there is nothing to carry out the trim, whatever the number of
    // clips.
    QMessageBox* box = EditorAlerts::smartTrim(&window, 3, {}, close);
    QAbstractButton* run = alertButton(box, QStringLiteral("Run"));
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->isEnabled());
    EXPECT_EQ(run->toolTip(), QStringLiteral("Smart trim is not available yet."));
    // Qt ignores click() on a disabled button, so the alert stays open and Cancel can still close
    // it.
    run->click();
    EXPECT_EQ(closings, 0) << "a click on a control that is off does nothing";
    alertButton(box, QStringLiteral("Cancel"))->click();
    EXPECT_EQ(closings, 1);
}

TEST_F(EditorAlertsTest, messageAlertsShowTheTextAsGivenAndReportTheirClosingHoweverTheyClose)
{
    // The tags must come out as typed; read as rich text, the 2 would turn bold and the tags
    // vanish.
    QMessageBox* box = EditorAlerts::mediaAdded(&window, QStringLiteral("Added <b>2</b> items."), close);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Media Added"));
    EXPECT_EQ(box->text(), QStringLiteral("Added <b>2</b> items."));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // Escape presses no button, yet the closing must still be reported, and just once.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(closings, 1);

    box = EditorAlerts::somethingWentWrong(&window, QStringLiteral("No key"), close);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Something went wrong"));
    alertButton(box, QStringLiteral("OK"))->click();
    EXPECT_EQ(closings, 2);
}

}  // namespace
