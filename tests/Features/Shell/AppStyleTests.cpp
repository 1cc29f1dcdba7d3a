#include "Features/Shell/AppStyle.h"
#include "support/HolidayScope.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

TEST(AppStyleTest, brandColoursAreOpaqueSrgbAndTheSameOnEveryRead)
{
    const struct {
        QColor colour;
        float red, green, blue;
    } cases[] = {{AppStyle::brandGold(), 0.796f, 0.631f, 0.357f}, {AppStyle::badgeGold(), 0.85f, 0.71f, 0.25f}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.colour.spec(), QColor::Rgb);
        EXPECT_EQ(c.colour.alphaF(), 1.0f);
        EXPECT_NEAR(c.colour.redF(), c.red, 1e-4);
        EXPECT_NEAR(c.colour.greenF(), c.green, 1e-4);
        EXPECT_NEAR(c.colour.blueF(), c.blue, 1e-4);
    }
    EXPECT_EQ(AppStyle::brandGold(), AppStyle::brandGold());
    EXPECT_EQ(AppStyle::badgeGold(), AppStyle::badgeGold());
}

TEST(AppStyleTest, theAccentIsTheHolidaysWhenOneIsCurrentElseBrandGold)
{
    {
        HolidayScope plain(std::nullopt);
        EXPECT_EQ(AppStyle::accent(), AppStyle::brandGold());
        AppStyle::apply();
        EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), AppStyle::brandGold());
        EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 50) << "dark whatever the desktop";
        EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 200);
    }
    HolidayScope christmas(QStringLiteral("christmas"));
    EXPECT_EQ(AppStyle::accent(), Holidays::current()->accent);
    EXPECT_EQ(AppStyle::holidayGreeting(), Holidays::current()->greeting);
}
