/*
 * Runs the roster routine with its output captured and checks the exit status, the number of lines
 * and the text at four positions, so a rule that is dropped, added or moved shows up.
 */
#include "SelfTest/RosterSelfTest.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

TEST(RosterSelfTestTest, theRosterRulesHoldInTheirOrderAndTheRunEndsWithItsClosingLine)
{
    testing::internal::CaptureStdout();
    const int status = SelfTest::runRoster();
    const QStringList lines =
        QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    const std::string shown = lines.join('\n').toStdString();
    ASSERT_EQ(status, 0) << shown;
    // The count is asserted before the lines are read by index, since positions 2 and 9 need a
    // list this long.
    ASSERT_EQ(lines.size(), 11) << shown;
    EXPECT_EQ(lines.first(), QStringLiteral("OK: CSV escapes/parses comma, quote, newline"));
    EXPECT_EQ(lines.at(2), QStringLiteral("OK: agent fields + comma-in-About + brokerage name survive"));
    EXPECT_EQ(lines.at(9), QStringLiteral("OK: brokerage merge keeps the flag (omitted column) but updates the disclaimer"));
    EXPECT_EQ(lines.last(), QStringLiteral("Roster CSV self-test passed."));
}
