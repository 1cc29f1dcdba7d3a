/*
 * Checks which dates have a holiday, how the movable ones are computed, what look each theme
 * carries, and how a preview key replaces today's holiday. The date and the preview key are
 * overrides shared by the whole program, so the fixture clears both before and after every test.
 * Tests that ask for a preview or for the current holiday set the date first, while the others
 * pass their dates in directly.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/Shell/Holidays.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from no preview and the real date, and leaves them so.
class HolidaysTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        Holidays::setPreviewKeyForTesting(std::nullopt);
        Holidays::setTodayForTesting(std::nullopt);
    }
    // No holiday becomes a null string, which Qt treats as equal to an empty one, so the table
    // below can write "" for plain days.
    static QString keyOn(const QDate& date)
    {
        const auto theme = Holidays::theme(date);
        return theme ? theme->key : QString();
    }
};

TEST_F(HolidaysTest, datesGiveTheirHolidays)
{
    // The plain days sit right beside holidays to catch ranges that are too wide: 4 April 2026
    // falls between Good Friday and Easter, and 27 November 2026 is the day after Thanksgiving
    // although the same date in 2025 was the holiday. An invalid date has no holiday either.
    const struct {
        QDate date;
        const char* key;
    } cases[] = {
        {QDate(2026, 1, 1), "newyear"},
        {QDate(2026, 2, 14), "valentines"},
        {QDate(2026, 3, 17), "stpatricks"},
        {QDate(2025, 4, 18), "goodfriday"},
        {QDate(2025, 4, 20), "easter"},
        {QDate(2026, 4, 3), "goodfriday"},
        {QDate(2026, 4, 5), "easter"},
        {QDate(2024, 3, 29), "goodfriday"},  // Good Friday falls in March when Easter is on the 31st
        {QDate(2024, 3, 31), "easter"},
        {QDate(2026, 7, 4), "july4"},
        {QDate(2026, 10, 31), "halloween"},
        {QDate(2025, 11, 27), "thanksgiving"},
        {QDate(2026, 11, 26), "thanksgiving"},
        {QDate(2026, 12, 24), "christmas"},
        {QDate(2026, 12, 25), "christmas"},
        {QDate(2026, 6, 15), ""},
        {QDate(2026, 4, 4), ""},
        {QDate(2026, 11, 27), ""},
        {QDate(2026, 12, 26), ""},
        {QDate(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyOn(c.date), QString::fromLatin1(c.key)) << c.date.toString(Qt::ISODate).toStdString();
}

TEST_F(HolidaysTest, easterAndThanksgivingFollowTheirComputations)
{
    using MD = Holidays::MonthDay;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Holidays::easter(2024), (MD{3, 31}));
    EXPECT_EQ(Holidays::easter(2025), (MD{4, 20}));
    EXPECT_EQ(Holidays::easter(2026), (MD{4, 5}));
    EXPECT_EQ(Holidays::easter(2027), (MD{3, 28}));
    EXPECT_EQ(Holidays::easter(2285), (MD{3, 22}));  // the earliest possible date
    EXPECT_EQ(Holidays::easter(2038), (MD{4, 25}));  // the latest possible date
    // The fourth Thursday always lies between the 22nd and the 28th. If 1 November is a Thursday,
    // it is 1 + 21 = 22; if it is a Friday, the first Thursday is the 7th and the fourth is 7 + 21
    // = 28.
    EXPECT_EQ(Holidays::thanksgivingDay(2025), 27);
    EXPECT_EQ(Holidays::thanksgivingDay(2026), 26);
    EXPECT_EQ(Holidays::thanksgivingDay(2029), 22);  // 1 November on a Thursday
    EXPECT_EQ(Holidays::thanksgivingDay(2030), 28);  // 1 November on a Friday
}

TEST_F(HolidaysTest, themesCarryTheirLook)
{
    // Covers every day of 2026; the last step, 365 days on, is 1 January 2027 and meets the New
    // Year theme again.
    for (int day = 0; day < 366; ++day) {
        const auto theme = Holidays::theme(QDate(2026, 1, 1).addDays(day));
        if (!theme)
            continue;
        EXPECT_EQ(theme->palette.size(), 3) << theme->name.toStdString();
        // Good Friday is the one solemn theme. It has no greeting, and it alone is let off the
        // plain washes checked below.
        EXPECT_EQ(theme->solemn, theme->key == u"goodfriday");
        EXPECT_EQ(theme->greeting.has_value(), !theme->solemn);
        EXPECT_EQ(theme->effect == HolidayEffect::fireworks, theme->key == u"newyear" || theme->key == u"july4");
        if (!theme->solemn) {
            EXPECT_EQ(theme->gridWash, Holidays::plainGridWash);
            EXPECT_EQ(theme->panelWash, Holidays::plainPanelWash);
        }
    }
    const auto friday = Holidays::theme(QDate(2026, 4, 3));
    ASSERT_TRUE(friday);
    EXPECT_EQ(friday->gridWash, 0.94);
    EXPECT_EQ(friday->panelWash, 0.6);
    EXPECT_EQ(friday->accent, QColor::fromRgbF(0.45f, 0.45f, 0.48f));
    const auto valentines = Holidays::theme(QDate(2026, 2, 14));
    ASSERT_TRUE(valentines);
    // The heart is followed by the variation selector U+FE0F, which asks for its emoji form, so
    // both code units must stay at the end.
    EXPECT_TRUE(valentines->greeting->endsWith(QStringLiteral("\u2764\uFE0F")));
}

TEST_F(HolidaysTest, previewKeyComesFromTheEnvironmentBeforeTheArguments)
{
    const QStringList arguments{QStringLiteral("quintara"), QStringLiteral("--holiday=XMAS"),
                                QStringLiteral("--holiday=easter")};
    // The first matching argument wins and is returned as typed; differences in case are left to
    // the preview lookup.
    EXPECT_EQ(Holidays::previewKey(QString(), arguments), QStringLiteral("XMAS"));
    EXPECT_EQ(Holidays::previewKey(QStringLiteral("halloween"), arguments), QStringLiteral("halloween"));
    // An option with nothing after the equals sign gives an empty key, which is not the same as no
    // key at all, the result when the option is absent.
    EXPECT_EQ(Holidays::previewKey(QString(), {QStringLiteral("--holiday=")}), QString());
    EXPECT_EQ(Holidays::previewKey(QString(), {QStringLiteral("--open-listing"), QStringLiteral("x")}), std::nullopt);
}

TEST_F(HolidaysTest, previewShowsTheNamedHolidayOfThisYear)
{
    // The preview takes its year from today, so the date is fixed to keep the movable holidays
    // independent of when the test runs.
    Holidays::setTodayForTesting(QDate(2026, 6, 15));
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"XMAS", "christmas"}, {"new", "newyear"},         {"stpaddys", "stpatricks"},
        {"goodfriday", "goodfriday"}, {"fourth", "july4"}, {"thanksgiving", "thanksgiving"},
        {"valentine", "valentines"},  {"easter", "easter"}, {"birthday", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        const auto theme = Holidays::preview(QString::fromLatin1(c.key));
        EXPECT_EQ(theme ? theme->key : QString(), QString::fromLatin1(c.expected)) << c.key;
    }
}

TEST_F(HolidaysTest, currentPrefersAPreviewThatNamesAHolidayOverToday)
{
    Holidays::setTodayForTesting(QDate(2026, 10, 31));
    Holidays::setPreviewKeyForTesting(QStringLiteral("xmas"));
    EXPECT_EQ(Holidays::current()->key, QStringLiteral("christmas"));
    // A key that names no holiday does not hide today's: both this one and the empty key below
    // fall back to Halloween.
    Holidays::setPreviewKeyForTesting(QStringLiteral("no-such-day"));
    EXPECT_EQ(Holidays::current()->key, QStringLiteral("halloween"));
    Holidays::setPreviewKeyForTesting(QString());
    EXPECT_EQ(Holidays::current()->key, QStringLiteral("halloween"));
    EXPECT_EQ(Holidays::currentAccent(), QColor::fromRgbF(0.9f, 0.52f, 0.2f));
    Holidays::setTodayForTesting(QDate(2026, 11, 1));
    EXPECT_EQ(Holidays::current(), std::nullopt);
    // With no holiday there is still an accent, so callers get the brand gold and need no check of
    // their own.
    EXPECT_EQ(Holidays::currentAccent(), AppStyle::brandGold());
}

}  // namespace
