#include "Features/Shared/ZoneKeyView.h"

#include <gtest/gtest.h>

TEST(ZoneKeyViewTest, shortNamesAreTheFirstPartOfTheMeaning)
{
    const QList<std::pair<QString, QString>> cases = {
        {"Twilight · luxury", "Twilight"},
        {"Gate & road · ranch", "Gate & road"},
        {"Agent on camera", "Agent on camera"},
        {QString(QChar(0x00B7)) + " word", "word"},
        {"\t Exterior, ground  ", "Exterior, ground"},
        {"", ""},
        {QString(QChar(0x00B7)), ""},
    };
    for (const auto& [meaning, expected] : cases)
        EXPECT_EQ(ZoneKeyView::shortName(meaning), expected) << meaning.toStdString();
}

TEST(ZoneKeyViewTest, wrapsIntoMoreRowsWhenNarrower)
{
    ZoneKeyView key;
    EXPECT_TRUE(key.hasHeightForWidth());
    const int wide = key.heightForWidth(4000);
    const int narrow = key.heightForWidth(300);
    EXPECT_GT(narrow, wide);
    EXPECT_GT(wide, 16) << "two rows and the padding";
    EXPECT_EQ(key.accessibleName(), "Zone key");
    EXPECT_TRUE(key.accessibleDescription().contains("PB"));
}
