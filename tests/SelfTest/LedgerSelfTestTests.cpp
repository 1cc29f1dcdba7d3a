/*
 * Checks the ledger self-test by handing it right, wrong and missing price rules and reading what
 * it prints. Sound rules must lead to the closing line, while a faulty one must end the run at the
 * check it breaks.
 */
#include "SelfTest/LedgerSelfTest.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct LedgerOutput {
    int status = -1;
    QStringList lines;
};

LedgerOutput captureLedger(const SelfTest::LedgerPrices& prices)
{
    testing::internal::CaptureStdout();
    LedgerOutput run;
    run.status = SelfTest::runLedger(prices);
    run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    return run;
}

// The rules as billed: 0.80 US dollars a minute of music, 0.30 per 1,000 characters of voice.
double musicAtRate(int durationMs) { return 0.80 * durationMs / 60'000.0; }
// A script of 1,000 characters costs 0.30, and an empty one exactly 0.
double voiceAtRate(const QString& script) { return 0.30 * script.size() / 1000.0; }
// Rounds up to whole minutes by integer division: 30,000 ms gives 89,999 / 60,000 = 1, so 0.80 is
// billed where 0.40 is due.
double musicByTheMinute(int durationMs) { return 0.80 * ((durationMs + 59'999) / 60'000); }
// The floor shows only on short scripts: an empty one costs 0.01 instead of 0, and from 34
// characters on (0.0102) the plain rate applies.
double voiceWithAFloor(const QString& script) { return std::max(0.01, 0.30 * script.size() / 1000.0); }

}  // namespace

TEST(LedgerSelfTestTest, everyRuleIsEvaluatedAndTheRunEndsWithItsClosingLine)
{
    const LedgerOutput run = captureLedger({musicAtRate, voiceAtRate});
    const std::string shown = run.lines.join('\n').toStdString();
    ASSERT_EQ(run.status, 0) << shown;
    EXPECT_TRUE(run.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << shown;
    for (const char* line : {"OK: voice 0 chars = $0", "OK: legacy 'runway' provider decodes to .fal",
                             "OK: legacy 'kie' provider decodes to .fal", "OK: reframe (reused) unit stays free",
                             "OK: sentinel entry round-trips and never collides with a listing"})
        EXPECT_TRUE(run.lines.contains(QString::fromUtf8(line))) << line << "\n" << shown;
    EXPECT_EQ(run.lines.last(), QStringLiteral("Spend-ledger self-test passed."));
}

// The fixed lines of the prices are checked, not printed: a wrong rule stops the run there.
TEST(LedgerSelfTestTest, aPriceRuleThatBillsWronglyFailsAtItsLineAndNothingRunsAfter)
{
    struct Case {
        SelfTest::LedgerPrices prices;
        const char* failedLine;
    };
    // Each row spoils one rule and keeps the other right, so the failed line can be tied to that
    // rule. The null row must be reported without the rule being called.
    const Case cases[] = {
        {{musicByTheMinute, voiceAtRate}, "FAILED: music 30s = $0.40"},
        {{musicAtRate, voiceWithAFloor}, "FAILED: voice 0 chars = $0"},
        {{nullptr, voiceAtRate}, "FAILED: the voice and music price rules were not handed in"},
    };
    for (const Case& c : cases) {
        const LedgerOutput run = captureLedger(c.prices);
        EXPECT_EQ(run.status, 1) << c.failedLine;
        ASSERT_FALSE(run.lines.isEmpty()) << c.failedLine;
        // Being the last line shows that neither a later check nor the closing line was printed.
        EXPECT_EQ(run.lines.last(), QString::fromUtf8(c.failedLine));
    }
}
