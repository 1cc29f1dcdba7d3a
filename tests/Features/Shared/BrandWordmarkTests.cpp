/*
 * Checks the wordmark's accent, greeting, accessible name and height on a plain day, on a holiday
 * with a greeting and on a solemn day. HolidayScope sets the day for each test before the wordmark
 * is built, so the real date plays no part. Two tests also draw the widget and look at its pixels.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/Shared/BrandWordmark.h"
#include "Features/Shared/HousePlayMark.h"
#include "support/HolidayScope.h"
#include "support/WidgetShot.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Compares red, green and blue one by one and ignores alpha. With the default tolerance, 100
// matches 106 but not 107.
bool near(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

TEST(BrandWordmarkTest, onAPlainDayIsBrandGoldWithNoSecondLineAndReadsQuintara)
{
    HolidayScope plain(std::nullopt);
    BrandWordmark wordmark;
    wordmark.resize(260, wordmark.sizeHint().height());
    EXPECT_EQ(BrandWordmark::accent(), AppStyle::brandGold());
    EXPECT_EQ(BrandWordmark::greeting(), std::nullopt);
    EXPECT_EQ(wordmark.accessibleName(), QStringLiteral("Quintara"));
    EXPECT_LE(wordmark.sizeHint().height(), 32) << "one line only";

    const QImage image = widgetShot(wordmark, Qt::blue);
    // Works out where the centred content starts. The size hint is one pixel larger than the
    // content each way, hence the 1 taken off, and the mark is then centred in the content's
    // height.
    const qreal left = (wordmark.width() - (wordmark.sizeHint().width() - 1)) / 2.0;
    const qreal top = (wordmark.height() - (wordmark.sizeHint().height() - 1)) / 2.0;
    const qreal markTop = top + (wordmark.sizeHint().height() - 1 - BrandWordmark::markSize) / 2.0;
    // Takes a place inside the mark as fractions of its 26-pixel side: (0.2, 0.7) is 5.2 pixels
    // right and 18.2 down from its corner.
    const auto at = [&](qreal x, qreal y) { return image.pixelColor(QPointF(left + x * 26, markTop + y * 26).toPoint()); };
    EXPECT_TRUE(near(at(0.2, 0.7), AppStyle::brandGold())) << "the house wall";
    EXPECT_EQ(at(0.45, 0.58), QColor(Qt::blue)) << "the background shows through the triangle";
}

TEST(BrandWordmarkTest, aHolidayWithAGreetingTintsTheMarkAndAddsTheGreetingAsItsName)
{
    HolidayScope halloween(QStringLiteral("halloween"));
    const std::optional<HolidayTheme> theme = Holidays::current();
    // Makes sure the chosen holiday has a greeting, since the checks below dereference it.
    ASSERT_TRUE(theme && theme->greeting);
    BrandWordmark wordmark;
    wordmark.resize(260, wordmark.sizeHint().height());
    EXPECT_EQ(BrandWordmark::accent(), theme->accent);
    EXPECT_EQ(BrandWordmark::greeting(), theme->greeting);
    EXPECT_EQ(wordmark.accessibleName(), *theme->greeting);
    EXPECT_GT(wordmark.sizeHint().height(), 26 + BrandWordmark::lineGap) << "the greeting adds a line";

    const QImage image = widgetShot(wordmark, Qt::black);
    bool accentBelowFirstLine = false;
    // Starts at row 30, below the first line, so the mark tinted in the same accent cannot pass
    // for the greeting. The wide tolerance accepts letter edges blended with the black behind
    // them.
    for (int y = 30; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            accentBelowFirstLine |= near(image.pixelColor(x, y), theme->accent, 30);
    EXPECT_TRUE(accentBelowFirstLine) << "the greeting is drawn in the accent";
}

TEST(BrandWordmarkTest, aSolemnDayChangesTheAccentButShowsNoGreeting)
{
    HolidayScope solemn(QStringLiteral("goodfriday"));
    BrandWordmark wordmark;
    // The accent and the greeting are separate: this day has its own colour, yet the name and the
    // one-line height stay as on a plain day.
    EXPECT_NE(BrandWordmark::accent(), AppStyle::brandGold());
    EXPECT_EQ(BrandWordmark::greeting(), std::nullopt);
    EXPECT_EQ(wordmark.accessibleName(), QStringLiteral("Quintara"));
    EXPECT_LE(wordmark.sizeHint().height(), 32);
}
