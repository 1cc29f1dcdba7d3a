#include "SelfTest/HolidaySelfTest.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A stand-in calendar that knows only the days the routine asks about; `broken` spoils two of
// its answers.
bool gBrokenCalendar = false;

// A year outside the table gives the default pair (0, 0), which is no date.
std::pair<int, int> standInEaster(int year)
{
    static const QMap<int, std::pair<int, int>> sundays{{2024, {3, 31}}, {2025, {4, 20}}, {2026, {4, 5}}, {2027, {3, 28}}};
    // April 13 is one week before the right April 20. Good Friday 2025 has its own row in the
    // theme table and is not moved by this.
    if (gBrokenCalendar && year == 2025)
        return {4, 13};
    return sundays.value(year);
}

int standInThanksgiving(int year)
{
    // The fourth Thursday of November is the 27th in 2025 and the 26th in 2026; other years are
    // not told apart.
    return year == 2025 ? 27 : 26;
}

std::optional<SelfTest::HolidayFacts> standInTheme(const QDate& day)
{
    using Facts = SelfTest::HolidayFacts;
    static const QMap<QDate, Facts> themes{
        {QDate(2026, 1, 1), Facts{"New Year", true, false, true, 3}},
        {QDate(2026, 2, 14), Facts{"Valentine's Day", true, false, false, 3}},
        {QDate(2026, 3, 17), Facts{"St. Patrick's Day", true, false, false, 3}},
        {QDate(2026, 4, 3), Facts{"Good Friday", false, true, false, 2}},
        {QDate(2025, 4, 18), Facts{"Good Friday", false, true, false, 2}},
        {QDate(2026, 4, 5), Facts{"Easter", true, false, false, 3}},
        {QDate(2026, 7, 4), Facts{"Independence Day", true, false, true, 3}},
        {QDate(2026, 10, 31), Facts{"Halloween", true, false, false, 3}},
        {QDate(2026, 11, 26), Facts{"Thanksgiving", true, false, false, 3}},
        {QDate(2026, 12, 25), Facts{"Christmas", true, false, false, 3}},
    };
    if (!themes.contains(day))
        return std::nullopt;
    // This is a copy, so spoiling it below leaves the static table intact for a later sound run.
    Facts facts = themes.value(day);
    if (gBrokenCalendar && day == QDate(2026, 4, 3))
        facts.solemn = false;
    return facts;
}

struct HolidayRun {
    int status = -1;
    QStringList lines;
    std::string shown;
};

HolidayRun runHolidayCalendar(bool broken)
{
    gBrokenCalendar = broken;
    testing::internal::CaptureStdout();
    HolidayRun run;
    run.status = SelfTest::runHolidays({standInEaster, standInThanksgiving, standInTheme});
    run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    run.shown = run.lines.join('\n').toStdString();
    gBrokenCalendar = false;
    return run;
}

}  // namespace

TEST(HolidaySelfTestTest, aSoundCalendarPassesEveryCheckWithTheGivenTexts)
{
    const HolidayRun run = runHolidayCalendar(false);
    EXPECT_EQ(run.status, 0) << run.shown;
    // The 26 lines are 25 checks and the closing line.
    ASSERT_EQ(run.lines.size(), 26) << run.shown;
    EXPECT_EQ(run.lines.filter(QRegularExpression(QStringLiteral("^OK: "))).size(), 25) << run.shown;
    EXPECT_EQ(run.lines.first(), QStringLiteral("OK: Easter 2024 = Mar 31 (got (month: 3, day: 31))"));
    EXPECT_TRUE(run.lines.contains(QStringLiteral("OK: 10/31 palette has 3 colors"))) << run.shown;
    EXPECT_EQ(run.lines.last(), QStringLiteral("Holiday self-test passed."));
}

TEST(HolidaySelfTestTest, failuresAreCountedAndTheRunStillReachesEveryCheck)
{
    const HolidayRun run = runHolidayCalendar(true);
    EXPECT_EQ(run.status, 1) << run.shown;
    // The count stays at 26 with 23 passes, two failures and the closing line, so no check was
    // skipped after the first failure.
    ASSERT_EQ(run.lines.size(), 26) << run.shown;
    EXPECT_EQ(run.lines.filter(QRegularExpression(QStringLiteral("^FAILED: "))),
              (QStringList{QStringLiteral("FAILED: Easter 2025 = Apr 20 (got (month: 4, day: 13))"),
                           QStringLiteral("FAILED: Good Friday is solemn")}))
        << run.shown;
    EXPECT_EQ(run.lines.last(), QStringLiteral("Holiday self-test FAILED (2)."));
}
