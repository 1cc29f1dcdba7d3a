/*
 * Checks the lookup self-test by handing it different rules for taking a listing's name from its
 * address. The right rule must bring every check and the closing line, while a wrong or absent one
 * must end the run with status 1 and a failure as its last line.
 */
#include "SelfTest/LookupSelfTest.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct LookupRun {
    int status = -1;
    QStringList lines;
    std::string shown;
};

// The rule is a plain function pointer, so null can be passed for a rule that was not handed in.
LookupRun runWith(QString (*streetPart)(const QString&))
{
    testing::internal::CaptureStdout();
    LookupRun run;
    run.status = SelfTest::runLookup({streetPart});
    run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    run.shown = run.lines.join('\n').toStdString();
    return run;
}

// The naming rule as the listing sheet states it; the links are the services' own.
QString streetHalf(const QString& address)
{
    // "12 Harbor Lane , Boston" is cut to "12 Harbor Lane " and then loses the blank at its end.
    // Without a comma the whole address is trimmed.
    const qsizetype comma = address.indexOf(u',');
    return (comma < 0 ? address : address.left(comma)).trimmed();
}

// Cuts at the comma as streetHalf() does, but a blank before the comma or at the start of the
// address survives.
QString untrimmedHalf(const QString& address)
{
    const qsizetype comma = address.indexOf(u',');
    return comma < 0 ? address : address.left(comma);
}

// Trims but never cuts, so "12 Harbor Lane, Boston" keeps its city.
QString wholeAddress(const QString& address)
{
    return address.trimmed();
}

}  // namespace

TEST(LookupSelfTestTest, theRealLinkBuildersPassEveryCheckAndTheRunEndsWithItsClosingLine)
{
    const LookupRun run = runWith(streetHalf);
    ASSERT_EQ(run.status, 0) << run.shown;
    EXPECT_TRUE(run.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << run.shown;
    // Seven listing-site links, six licence links, three listing names.
    EXPECT_EQ(run.lines.filter(QRegularExpression(QStringLiteral("^OK: "))).size(), 16) << run.shown;
    EXPECT_EQ(run.lines.first(), QStringLiteral("OK: Zillow: address slugs to dashes (spaces/commas collapse)"));
    EXPECT_TRUE(run.lines.contains(QStringLiteral("OK: Agent lookup: the state map carries all 50 states + DC")))
        << run.shown;
    EXPECT_EQ(run.lines.last(), QStringLiteral("Property-lookup self-test passed."));
}

TEST(LookupSelfTestTest, aWrongNamingRuleEndsTheRunAtItsFirstBrokenCheck)
{
    // Each rule is wrong in one respect only, and the last line names the check that catches it.
    const struct {
        QString (*rule)(const QString&);
        const char* failedLine;
    } cases[] = {
        {untrimmedHalf, "FAILED: ceremony: street half is trimmed"},
        {wholeAddress, "FAILED: ceremony: the name is the street half of the address"},
    };
    for (const auto& each : cases) {
        const LookupRun run = runWith(each.rule);
        EXPECT_EQ(run.status, 1) << run.shown;
        ASSERT_FALSE(run.lines.isEmpty());
        EXPECT_EQ(run.lines.last(), QString::fromUtf8(each.failedLine)) << run.shown;
        EXPECT_FALSE(run.lines.contains(QStringLiteral("Property-lookup self-test passed."))) << run.shown;
    }
}

TEST(LookupSelfTestTest, noNamingRuleHandedInFailsBeforeAnyCheckPasses)
{
    const LookupRun run = runWith(nullptr);
    EXPECT_EQ(run.status, 1);
    // Comparing the whole list shows that no OK line was printed ahead of the refusal.
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("FAILED: no listing-naming rule was handed in")});
}
