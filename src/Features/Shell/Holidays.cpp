/*
 * Decides which holiday theme applies. current() tries a preview key first, then falls back to the
 * date rules in theme(), whose answer it remembers for the day. A preview key is turned into that
 * holiday's date in the current year and sent through the same theme(), so previews and real days
 * share one set of rules. The memo and the two test overrides are plain shared variables without a
 * lock.
 */
#include "Features/Shell/Holidays.h"

#include "Features/Shell/AppStyle.h"
#include "Platform/Clock.h"

#include <QCoreApplication>

namespace Holidays {
namespace {

enum class Day { newYear, valentines, stPatricks, goodFriday, easter, independence, halloween, thanksgiving, christmas };

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

HolidayTheme make(Day day)
{
    // Fills in what the cheerful holidays share: the plain washes, not solemn, and no effect
    // unless one is passed. Good Friday differs in washes, greeting and solemnity, so it builds
    // its theme directly.
    const auto festive = [](QString key, QString name, QString greeting, QList<QColor> palette, QColor accent,
                            HolidayEffect effect = HolidayEffect::none) {
        return HolidayTheme{std::move(key), std::move(name), std::move(greeting), std::move(palette), accent,
                            plainGridWash, plainPanelWash, false, effect};
    };
    switch (day) {
    case Day::newYear:
        return festive(QStringLiteral("newyear"), QStringLiteral("New Year"), QStringLiteral("Happy New Year \u2728"),
                       {rgb(0.85, 0.72, 0.42), rgb(0.7, 0.74, 0.82), rgb(0.42, 0.55, 0.85)}, rgb(0.85, 0.72, 0.42),
                       HolidayEffect::fireworks);
    case Day::valentines:
        return festive(QStringLiteral("valentines"), QStringLiteral("Valentine's Day"),
                       QStringLiteral("Happy Valentine's Day \u2764\uFE0F"),
                       {rgb(0.86, 0.4, 0.52), rgb(0.92, 0.55, 0.68), rgb(0.66, 0.36, 0.56)}, rgb(0.9, 0.38, 0.52));
    case Day::stPatricks:
        return festive(QStringLiteral("stpatricks"), QStringLiteral("St. Patrick's Day"),
                       QStringLiteral("Happy St. Patrick's Day \U0001F340"),
                       {rgb(0.3, 0.66, 0.38), rgb(0.2, 0.55, 0.4), rgb(0.55, 0.72, 0.32)}, rgb(0.3, 0.66, 0.38));
    case Day::goodFriday:
        // A solemn day: no greeting, and the editor's backgrounds all but cover the grid.
        return HolidayTheme{QStringLiteral("goodfriday"), QStringLiteral("Good Friday"), std::nullopt,
                            {rgb(0, 0, 0), rgb(0, 0, 0), rgb(0, 0, 0)}, rgb(0.45, 0.45, 0.48),
                            0.94, 0.6, true, HolidayEffect::none};
    case Day::easter:
        return festive(QStringLiteral("easter"), QStringLiteral("Easter"), QStringLiteral("Happy Easter \U0001F423"),
                       {rgb(0.93, 0.66, 0.78), rgb(0.72, 0.66, 0.92), rgb(0.6, 0.84, 0.7)}, rgb(0.74, 0.64, 0.92));
    case Day::independence:
        return festive(QStringLiteral("july4"), QStringLiteral("Independence Day"),
                       QStringLiteral("Happy 4th of July \U0001F386"),
                       {rgb(0.82, 0.3, 0.32), rgb(0.86, 0.87, 0.9), rgb(0.34, 0.46, 0.82)}, rgb(0.34, 0.46, 0.82),
                       HolidayEffect::fireworks);
    case Day::halloween:
        return festive(QStringLiteral("halloween"), QStringLiteral("Halloween"),
                       QStringLiteral("Happy Halloween \U0001F383"),
                       {rgb(0.9, 0.52, 0.2), rgb(0.56, 0.38, 0.72), rgb(0.5, 0.52, 0.58)}, rgb(0.9, 0.52, 0.2));
    case Day::thanksgiving:
        return festive(QStringLiteral("thanksgiving"), QStringLiteral("Thanksgiving"),
                       QStringLiteral("Happy Thanksgiving \U0001F983"),
                       {rgb(0.85, 0.62, 0.28), rgb(0.76, 0.42, 0.26), rgb(0.6, 0.46, 0.33)}, rgb(0.85, 0.62, 0.3));
    case Day::christmas:
        return festive(QStringLiteral("christmas"), QStringLiteral("Christmas"),
                       QStringLiteral("Merry Christmas \U0001F384"),
                       {rgb(0.8, 0.26, 0.3), rgb(0.25, 0.58, 0.36), rgb(0.85, 0.7, 0.36)}, rgb(0.8, 0.26, 0.3));
    }
    // Each enumerator returns above, so only a value outside the enum gets here.
    return {};
}

// One day's answer. An empty theme inside a filled memo means the day was checked and is no
// holiday, so ordinary days are remembered too.
struct Memo {
    qint64 day;
    std::optional<HolidayTheme> theme;
};

// The date rules run at most once a day, however often the views read the theme.
std::optional<Memo> memo;
// While set, this hides both the environment variable and the arguments, even if its key names no
// holiday.
std::optional<QString> previewOverride;
std::optional<QDate> todayOverride;

QDate today()
{
    // The local date, so a theme changes at local midnight, not at midnight UTC.
    return todayOverride ? *todayOverride : Clock::system()->now().toLocalTime().date();
}

std::optional<QString> activePreviewKey()
{
    if (previewOverride)
        return previewOverride;
    // The argument list needs an application object; without one, only the environment variable
    // can give a key.
    const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    return previewKey(qEnvironmentVariable("QUINTARA_HOLIDAY"), arguments);
}

// Comes out invalid for a year QDate cannot form, such as 0, so callers test the result before
// relying on it.
QDate easterDate(int year)
{
    const MonthDay sunday = easter(year);
    return QDate(year, sunday.month, sunday.day);
}

}  // namespace

std::optional<QString> previewKey(const QString& environmentValue, const QStringList& arguments)
{
    if (!environmentValue.isEmpty())
        return environmentValue;
    static const QString prefix = QStringLiteral("--holiday=");
    for (const QString& argument : arguments)
        if (argument.startsWith(prefix))
            return QString(argument).remove(prefix);
    return std::nullopt;
}

// The well-known anonymous Gregorian Easter calculation; it relies on integer division throughout.
// For 2024: a = 10, b = 20, c = 24, then h = 4, l = 5 and m = 0.
MonthDay easter(int year)
{
    const int a = year % 19, b = year / 100, c = year % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // Packs month and day into one number. For 2024, n = 4 + 5 - 0 + 114 = 123; 123 / 31 = 3 and
    // 123 % 31 + 1 = 31, so 31 March.
    const int n = h + l - 7 * m + 114;
    return {n / 31, n % 31 + 1};
}

int thanksgivingDay(int year)
{
    const QDate first(year, 11, 1);
    if (!first.isValid())
        return 0;
    // Qt counts Monday as 1 and Sunday as 7; the modulo moves Sunday to the front.
    const int weekday = first.dayOfWeek() % 7 + 1;  // 1 for Sunday to 7 for Saturday
    // The fourth Thursday lies between the 22nd and the 28th. In 2024, 1 November is a Friday, so
    // weekday is 6 and (12 - 6) % 7 + 22 = 28; when the month starts on a Thursday, weekday is 5
    // and the result is 22.
    return (12 - weekday) % 7 + 22;
}

std::optional<HolidayTheme> theme(const QDate& date)
{
    if (!date.isValid())
        return std::nullopt;
    const int month = date.month(), day = date.day();
    if (month == 1 && day == 1) return make(Day::newYear);
    if (month == 2 && day == 14) return make(Day::valentines);
    if (month == 3 && day == 17) return make(Day::stPatricks);
    if (month == 7 && day == 4) return make(Day::independence);
    if (month == 10 && day == 31) return make(Day::halloween);
    if (month == 12 && (day == 24 || day == 25)) return make(Day::christmas);
    // Easter falls from 22 March to 25 April, so neither it nor Good Friday can meet one of the
    // fixed dates above.
    const QDate sunday = easterDate(date.year());
    if (sunday.isValid()) {
        // Date arithmetic, because Good Friday may lie in the month before: Easter on 1 April 2018
        // puts it on 30 March.
        const QDate friday = sunday.addDays(-2);
        if (friday.isValid() && friday.month() == month && friday.day() == day)
            return make(Day::goodFriday);
        if (sunday.month() == month && sunday.day() == day)
            return make(Day::easter);
    } else if (month != 11) {
        // With no usable Easter date, Thanksgiving is the only rule left, and it needs November.
        return std::nullopt;
    }
    if (month == 11 && day == thanksgivingDay(date.year()))
        return make(Day::thanksgiving);
    return std::nullopt;
}

std::optional<HolidayTheme> preview(const QString& key)
{
    // Goes through today(), so a test date also sets the year of the preview.
    const int year = today().year();
    const QString k = key.toLower();
    QDate date;
    if (k == u"newyear" || k == u"new")
        date = QDate(year, 1, 1);
    else if (k == u"valentines" || k == u"valentine")
        date = QDate(year, 2, 14);
    else if (k == u"stpatricks" || k == u"stpatrick" || k == u"stpaddys")
        date = QDate(year, 3, 17);
    else if (k == u"easter")
        date = easterDate(year);
    else if (k == u"goodfriday")
        date = easterDate(year).addDays(-2);
    else if (k == u"july4" || k == u"independence" || k == u"fourth")
        date = QDate(year, 7, 4);
    else if (k == u"halloween")
        date = QDate(year, 10, 31);
    else if (k == u"thanksgiving")
        date = QDate(year, 11, thanksgivingDay(year));
    else if (k == u"christmas" || k == u"xmas")
        date = QDate(year, 12, 25);
    // An unknown key leaves the date default-constructed, which is invalid, and so gives no theme.
    return date.isValid() ? theme(date) : std::nullopt;
}

// A preview is worked out on each call and never enters the memo, so once the key is gone the
// day's own theme is back at once.
std::optional<HolidayTheme> current()
{
    if (const auto key = activePreviewKey())
        if (auto previewed = preview(*key))
            return previewed;
    const QDate date = today();
    const qint64 day = date.toJulianDay();
    if (memo && memo->day == day)
        return memo->theme;
    memo = Memo{day, theme(date)};
    return memo->theme;
}

QColor currentAccent()
{
    const auto theme = current();
    // Must fall back to brandGold() and not to AppStyle::accent(), which calls this function and
    // would recurse without end.
    return theme ? theme->accent : AppStyle::brandGold();
}

void setPreviewKeyForTesting(std::optional<QString> key) { previewOverride = std::move(key); }
// The memo needs no reset here: it is compared by day, so a different date misses it and the same
// date has the same theme.
void setTodayForTesting(std::optional<QDate> date) { todayOverride = date; }

}  // namespace Holidays
