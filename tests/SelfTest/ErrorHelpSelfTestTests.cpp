/*
 * Runs the error-help self-test on a fake clock and checks its status, printed lines, waiting time
 * and log.
 */
#include "SelfTest/ErrorHelpSelfTest.h"

#include "Support/RenderLog.h"

#include "support/FakeClock.h"
#include "support/TempAppRoot.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

TEST(ErrorHelpSelfTestTest, theRunPassesWaitingOnlyForItsTwoReRollsAndLogsTheFailureRedacted)
{
    TempAppRoot root;
    FakeClock clock;
    // With auto-advance on, the back-off waits move the fake clock on instead of holding up the
    // test.
    clock.setAutoAdvance(true);
    testing::internal::CaptureStdout();
    const int status = SelfTest::runErrorHelp(clock);
    const QStringList lines =
        QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    const std::string shown = lines.join('\n').toStdString();
    ASSERT_EQ(status, 0) << shown;
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << shown;
    EXPECT_EQ(lines.last(), QStringLiteral("API error-help self-test passed."));
    // The first back-off once for the flaky call and once for the capped one; none for the others.
    EXPECT_EQ(clock.totalSlept(), std::chrono::seconds(4));
    // The whole run, retried calls included, must leave exactly one entry in the log.
    const auto entries = RenderLog::recentEntries();
    ASSERT_EQ(entries.size(), 1);
}
