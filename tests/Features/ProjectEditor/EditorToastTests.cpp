#include "Features/ProjectEditor/EditorToast.h"
#include "Features/ProjectEditor/ToastTimeout.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

namespace {

TEST(EditorToast, aNewerToastKeepsItsFullTimeAndTheClicksPassThrough)
{
    QWidget editor;
    editor.resize(480, 320);
    editor.show();
    EditorToast toast(&editor);
    QSignalSpy expired(&toast, &EditorToast::expired);
    toast.setShowingTime(std::chrono::hours(1));
    toast.show(QStringLiteral("Trimmed 3 clips"));
    EXPECT_TRUE(toast.isVisible());
    EXPECT_TRUE(toast.testAttribute(Qt::WA_TransparentForMouseEvents));
    toast.show(QStringLiteral("Camera moves chosen"));
    // One timer, started again for the newer message: nothing of the first is left to end it.
    const QList<QTimer*> timers = toast.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_TRUE(timers.front()->isActive());
    EXPECT_GT(timers.front()->remainingTime(), 3'590'000);
    // To the millisecond: a coarse timer ends 3.5 s anywhere between 3.33 and 3.68 s.
    EXPECT_EQ(timers.front()->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(EditorToast::defaultShowing, std::chrono::milliseconds(3500));
    EXPECT_EQ(toast.message(), QStringLiteral("Camera moves chosen"));
    EXPECT_LE(toast.geometry().bottom(), editor.height() - EditorToast::bottomMargin);

    runShowingTimeOut(toast);
    EXPECT_FALSE(toast.message());
    EXPECT_FALSE(toast.isVisible());
    EXPECT_EQ(expired.size(), 1);
}

}  // namespace
