/*
 * Holds a handed-in calendar against dates worked out beforehand and turns the number of misses
 * into the exit status. A missing function ends the run at once, before anything is called through
 * it; after that every check runs, whatever failed earlier, and the tally decides the closing
 * line. Moving holidays are checked twice, as computed dates and as themes of those days.
 */
#include "SelfTest/HolidaySelfTest.h"

#include "SelfTest/SelfTestFrame.h"

#include <QList>

namespace SelfTest {

namespace {

// The routine's own check: a failure is counted and the run goes on.
class HolidayTally {
public:
    // Prints the fact whether it held or not, so the output lists the whole run and not only its
    // failures.
    void check(bool condition, const QString& fact)
    {
        print((condition ? QStringLiteral("OK: ") : QStringLiteral("FAILED: ")) + fact);
        if (!condition)
            ++m_failures;
    }
    qint64 failures() const { return m_failures; }

private:
    qint64 m_failures = 0;
};

QString monthDayText(const std::pair<int, int>& monthDay)
{
    return QStringLiteral("(month: %1, day: %2)").arg(monthDay.first).arg(monthDay.second);
}

}  // namespace

int runHolidays(const HolidayCalendar& calendar)
{
    if (!calendar.easter || !calendar.thanksgivingDay || !calendar.theme)
        return fail(QStringLiteral("no holiday calendar was handed in"));
    HolidayTally tally;

    // Each opening leaves a bracket open for the loop to close after the calendar's answer, as in
    // "Easter 2026 = Apr 5 (got (month: 4, day: 5))".
    const struct {
        int year;
        std::pair<int, int> expected;
        const char* opening;
    } easters[] = {
        {2024, {3, 31}, "Easter 2024 = Mar 31 (got "},
        {2025, {4, 20}, "Easter 2025 = Apr 20 (got "},
        {2026, {4, 5}, "Easter 2026 = Apr 5 (got "},
        {2027, {3, 28}, "Easter 2027 = Mar 28 (got "},
    };
    for (const auto& each : easters) {
        const std::pair<int, int> got = calendar.easter(each.year);
        tally.check(got == each.expected, QString::fromUtf8(each.opening) + monthDayText(got) + u')');
    }

    // Thanksgiving is the fourth Thursday of November. In 2025 the Thursdays fall on 6, 13, 20 and
    // 27; in 2026 on 5, 12, 19 and 26.
    tally.check(calendar.thanksgivingDay(2025) == 27, QStringLiteral("Thanksgiving 2025 = Nov 27"));
    tally.check(calendar.thanksgivingDay(2026) == 26, QStringLiteral("Thanksgiving 2026 = Nov 26"));

    // A day without a theme gives an empty optional, which equals no name, so the check fails
    // cleanly instead of reading a theme that is not there.
    const auto nameOn = [&calendar](int year, int month, int day) {
        const std::optional<HolidayFacts> theme = calendar.theme(QDate(year, month, day));
        return theme ? std::optional<QString>(theme->name) : std::nullopt;
    };
    const struct {
        QDate day;
        const char* name;
        const char* fact;
    } named[] = {
        {QDate(2026, 7, 4), "Independence Day", "Jul 4 → Independence Day"},
        {QDate(2026, 3, 17), "St. Patrick's Day", "Mar 17 → St. Patrick's Day"},
        {QDate(2026, 12, 25), "Christmas", "Dec 25 → Christmas"},
        {QDate(2026, 4, 5), "Easter", "Apr 5 2026 → Easter"},
        {QDate(2026, 11, 26), "Thanksgiving", "Nov 26 2026 → Thanksgiving"},
    };
    for (const auto& each : named)
        tally.check(nameOn(each.day.year(), each.day.month(), each.day.day()) == QString::fromUtf8(each.name),
                    QString::fromUtf8(each.fact));
    tally.check(!calendar.theme(QDate(2026, 6, 15)), QStringLiteral("Jun 15 → no holiday"));

    // Good Friday lies two days before Easter: April 5 gives April 3 in 2026, and April 20 gives
    // April 18 in 2025.
    const std::optional<HolidayFacts> goodFriday = calendar.theme(QDate(2026, 4, 3));
    tally.check(goodFriday && goodFriday->name == QStringLiteral("Good Friday"),
                QStringLiteral("Apr 3 2026 → Good Friday"));
    // A missing theme passes here, because the check above has already counted it.
    tally.check(!goodFriday || !goodFriday->hasGreeting, QStringLiteral("Good Friday has no greeting"));
    tally.check(goodFriday && goodFriday->solemn, QStringLiteral("Good Friday is solemn"));
    tally.check(nameOn(2025, 4, 18) == QStringLiteral("Good Friday"), QStringLiteral("Apr 18 2025 → Good Friday"));

    // The optional keeps "no theme" apart from "no fireworks": an empty one equals neither true
    // nor false, so Christmas without a theme would fail its check rather than pass it.
    const auto fireworksOn = [&calendar](int month, int day) {
        const std::optional<HolidayFacts> theme = calendar.theme(QDate(2026, month, day));
        return theme ? std::optional<bool>(theme->fireworks) : std::nullopt;
    };
    tally.check(fireworksOn(1, 1) == true, QStringLiteral("New Year → fireworks"));
    tally.check(fireworksOn(7, 4) == true, QStringLiteral("July 4th → fireworks"));
    tally.check(fireworksOn(12, 25) == false, QStringLiteral("Christmas → no fireworks"));

    const QList<std::pair<int, int>> fixedDays{{1, 1}, {2, 14}, {3, 17}, {7, 4}, {10, 31}, {12, 25}};
    for (const auto& [month, day] : fixedDays) {
        const std::optional<HolidayFacts> theme = calendar.theme(QDate(2026, month, day));
        tally.check(theme && theme->paletteSize == 3, QStringLiteral("%1/%2 palette has 3 colors").arg(month).arg(day));
    }

    if (tally.failures() == 0) {
        print(QStringLiteral("Holiday self-test passed."));
        return 0;
    }
    print(QStringLiteral("Holiday self-test FAILED (%1).").arg(tally.failures()));
    return 1;
}

}  // namespace SelfTest
