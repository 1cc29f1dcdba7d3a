/*
 * Runs the speech self-test in process with standard output captured, then checks its exit status,
 * the number of lines it printed and a few of them word for word.
 */
#include "SelfTest/SpeechSelfTest.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

TEST(SpeechSelfTestTest, everyCaseShowsWhatWasSpokenAndTheRunEndsWithItsClosingLine)
{
    testing::internal::CaptureStdout();
    const int status = SelfTest::runSpeech();
    // Skipping empty parts means the newline after the closing line adds no entry to the count
    // below.
    const QStringList lines =
        QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    const std::string shown = lines.join('\n').toStdString();
    ASSERT_EQ(status, 0) << shown;
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << shown;
    // Ten house numbers, four scripts, five prompt facts, two stored forms.
    ASSERT_EQ(lines.size(), 22) << shown;
    // The count above is 21 cases plus the closing line, and it also guarantees that first() and
    // last() have a line to return.
    EXPECT_EQ(lines.first(), QString::fromUtf8("OK: 7 → \"seven\""));
    EXPECT_TRUE(lines.contains(QString::fromUtf8("OK: 10511 → \"one zero five one one\""))) << shown;
    EXPECT_TRUE(lines.contains(QString::fromUtf8("OK: address w/ abbreviated suffix → \"twelve hundred Maple Drive\"")))
        << shown;
    EXPECT_TRUE(lines.contains(QStringLiteral("OK: legacy VoiceoverConfig (no language key) decodes to English")));
    EXPECT_EQ(lines.last(), QStringLiteral("Speech self-test passed."));
}
