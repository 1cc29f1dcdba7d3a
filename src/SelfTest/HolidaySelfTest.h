#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

// The holiday calendar self-test: Easter Sunday and Thanksgiving for fixed years, which holiday
// a fixed day yields, the solemn Good Friday, the fireworks of New Year and Independence Day and
// the three-colour palettes of the fixed-date holidays. Unlike the other routines it runs every
// check and counts the failures. Values in memory only. Main thread.
namespace SelfTest {

// What the routine reads of a day's holiday theme.
struct HolidayFacts {
    QString name;
    bool hasGreeting = false;
    bool solemn = false;
    bool fireworks = false;
    int paletteSize = 0;
};

// The calendar lives with the application shell; the command line hands it in.
struct HolidayCalendar {
    // Easter Sunday of a year as month and day.
    std::pair<int, int> (*easter)(int year) = nullptr;
    // The day of November of a year's Thanksgiving.
    int (*thanksgivingDay)(int year) = nullptr;
    // The theme of a day; none on an ordinary day.
    std::optional<HolidayFacts> (*theme)(const QDate& day) = nullptr;
};

// Prints "Holiday self-test passed." and answers 0 when every check held, else prints
// "Holiday self-test FAILED (<n>)." and answers 1.
int runHolidays(const HolidayCalendar& calendar);

}  // namespace SelfTest
