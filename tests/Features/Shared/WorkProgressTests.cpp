#include "Features/Shared/WorkProgress.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>

#include <gtest/gtest.h>

namespace {

TEST(WorkProgressTest, anEndThatArrivesWhileTheCountIsShownHidesTheDialogAndFreesItOnlyOnceThatCountReturns)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QPointer<QProgressDialog> dialog = WorkProgress::open(&window, QStringLiteral("Working…"), 3);
    dialog->setMinimumDuration(0);
    WorkProgress::show(dialog, QStringLiteral("1 of 3"), 1, 3);
    ASSERT_TRUE(dialog->isVisible()) << "only a shown modal dialog runs events inside its count";

    // The work's end is waiting when the next count comes, so it runs inside that count.
    int ends = 0;
    QMetaObject::invokeMethod(
        &window,
        [&] {
            WorkProgress::end(dialog);
            ++ends;
            ASSERT_FALSE(dialog.isNull());
            EXPECT_FALSE(dialog->isVisible()) << "hidden at once";
        },
        Qt::QueuedConnection);
    WorkProgress::show(dialog, QStringLiteral("2 of 3"), 2, 3);
    ASSERT_EQ(ends, 1);
    ASSERT_FALSE(dialog.isNull()) << "not freed under the count that was reading it";
    EXPECT_TRUE(WorkProgress::hasEnded(dialog));

    // A count that comes after the end changes nothing, and ending twice is harmless.
    WorkProgress::show(dialog, QStringLiteral("3 of 3"), 3, 3);
    EXPECT_EQ(dialog->labelText(), QStringLiteral("2 of 3"));
    EXPECT_FALSE(dialog->isVisible());
    WorkProgress::end(dialog);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

}  // namespace
