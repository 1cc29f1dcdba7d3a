#include "Platform/RecentTable.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using Table = RecentTable<int, QString>;

// Each entry weighs its bookkeeping and a byte per character of its text.
constexpr qint64 kEntry = Table::kEntryBytes;
qint64 perCharacter(const int&, const QString& text)
{
    return text.size();
}

}  // namespace

// Past its bytes the entry used least recently goes: a recall or a question is a use, so the
// oldest entry kept is not the first to go when it is still asked for.
TEST(RecentTable, dropsTheLeastRecentlyUsedPastItsBytes)
{
    Table table(3 * (kEntry + 1), perCharacter);
    table.remember(1, QStringLiteral("a"));
    table.remember(2, QStringLiteral("b"));
    table.remember(3, QStringLiteral("c"));
    EXPECT_EQ(table.recall(1), QStringLiteral("a"));
    EXPECT_TRUE(table.contains(2));
    table.remember(4, QStringLiteral("d"));
    EXPECT_FALSE(table.contains(3)) << "the least recently used goes";
    EXPECT_TRUE(table.contains(1));
    EXPECT_TRUE(table.contains(2));
    EXPECT_TRUE(table.contains(4));
    EXPECT_EQ(table.bytes(), 3 * (kEntry + 1));
}

// A heavy entry makes room by as many light ones as it weighs; one heavier than the whole table
// is not kept and costs the others nothing; a replaced value is weighed again.
TEST(RecentTable, weighsWhatEachEntryHolds)
{
    Table table(4 * (kEntry + 10), perCharacter);
    for (int key = 0; key < 4; ++key)
        table.remember(key, QString(10, u'x'));
    table.remember(9, QString(4 * (kEntry + 10), u'y'));
    for (int key = 0; key < 4; ++key)
        EXPECT_TRUE(table.contains(key)) << key;
    EXPECT_FALSE(table.contains(9));

    table.remember(5, QString(2 * kEntry + 20, u'z'));
    EXPECT_FALSE(table.contains(0));
    EXPECT_FALSE(table.contains(1));
    EXPECT_FALSE(table.contains(2));
    EXPECT_TRUE(table.contains(3));
    EXPECT_TRUE(table.contains(5));

    table.remember(3, QStringLiteral("kept"));
    EXPECT_EQ(table.recall(3), QString(10, u'x')) << "kept unless replaced";
    table.remember(3, QStringLiteral("new"), true);
    EXPECT_EQ(table.recall(3), QStringLiteral("new"));
    EXPECT_EQ(table.bytes(), (kEntry + 3) + (kEntry + 2 * kEntry + 20));
    table.clear();
    EXPECT_EQ(table.bytes(), 0);
    EXPECT_FALSE(table.contains(5));
}
