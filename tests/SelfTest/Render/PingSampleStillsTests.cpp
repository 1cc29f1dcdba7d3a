/*
 * Covers how a list of stills is thinned out for sampling, and how clip diagnostics turn numbers
 * and codec names into text. The sampling tests build lists of made-up paths and compare the
 * picked paths and their order. The text test compares exact strings, because any change of
 * notation counts as a difference.
 */
#include "SelfTest/Render/ClipDiagnostics.h"
#include "SelfTest/Render/PingSample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The default of -1 matches no index, so the list then has no edited still. The hero takes the
// place of its number: with heroAt 7 there is no room-7.
QStringList numberedStills(int count, int heroAt = -1)
{
    QStringList stills;
    for (int i = 0; i < count; ++i)
        stills.append(i == heroAt ? QStringLiteral("/s/kitchen-edit.jpg") : QStringLiteral("/s/room-%1.jpg").arg(i));
    return stills;
}

TEST(PingSampleStills, putsTheEditedStillFirstAndSpreadsTheRestOverTheOtherSlots)
{
    const QStringList stills = numberedStills(20, 7);
    const QStringList picked = SelfTest::pingSampleStills(stills);
    ASSERT_EQ(picked.size(), 14);
    EXPECT_EQ(picked.first(), QStringLiteral("/s/kitchen-edit.jpg"));
    QStringList rest = stills;
    rest.removeAt(7);
    // One slot goes to the hero and 13 are shared by the other 19, a step of about 1.46. Slots 1,
    // 2 and 3 therefore take indexes 1, 2 and 4, and slot 12 takes 17.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(picked[i + 1], rest[qsizetype(std::floor(19.0 / 13.0 * i))]) << i;
}

TEST(PingSampleStills, keepsAFolderThatFitsWholeInScanOrderAndFindsTheHeroInAnyCase)
{
    EXPECT_EQ(SelfTest::pingSampleStills(numberedStills(10)), numberedStills(10));
    const QStringList shouting{QStringLiteral("/s/a.jpg"), QStringLiteral("/s/POOL-EDIT.JPG")};
    EXPECT_EQ(SelfTest::pingSampleStills(shouting), (QStringList{QStringLiteral("/s/POOL-EDIT.JPG"), QStringLiteral("/s/a.jpg")}));
    EXPECT_TRUE(SelfTest::pingSampleStills({}).isEmpty());
}

TEST(ClipDiagnosticsText, writesTransformEntriesAsShortestDecimalsWithAPointZeroOnWholeNumbers)
{
    // Negative zero must lose its sign, and 0.1 must not show its binary rounding tail.
    const std::pair<double, const char*> cases[] = {{1, "1.0"}, {-1, "-1.0"}, {0, "0.0"}, {-0.0, "0.0"},
                                                    {1080, "1080.0"}, {0.5, "0.5"}, {0.1, "0.1"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SelfTest::transformNumber(value), QString::fromLatin1(text)) << value;
    EXPECT_EQ(SelfTest::codecFourCC(QStringLiteral("h264")), QStringLiteral("avc1"));
    EXPECT_EQ(SelfTest::codecFourCC(QStringLiteral("hevc")), QStringLiteral("hvc1"));
    EXPECT_EQ(SelfTest::codecFourCC(QStringLiteral("rawvideo")), QStringLiteral("?"));
}

}  // namespace
