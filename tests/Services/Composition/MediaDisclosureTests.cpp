/*
 * Pins the disclosure given for AI motion and for animated stills, and how seal levels rank and
 * pass through JSON.
 */
#include "Services/Composition/MediaDisclosure.h"

#include "Platform/Json.h"

#include <gtest/gtest.h>

TEST(MediaDisclosureTest, aiMotionIsLevelDAndM3WhileAnimatedStillsStayUnverifiedWithM2)
{
    // The parentheses around the expected result keep the macro from splitting it at its commas.
    EXPECT_EQ(MediaDisclosure::evaluate(true), (MediaDisclosure::Result{true, SealLevel::D, QStringLiteral("M3")}));
    EXPECT_EQ(MediaDisclosure::evaluate(false), (MediaDisclosure::Result{false, std::nullopt, QStringLiteral("M2")}));
}

TEST(SealLevelTest, levelsRankBySeverityAndAreStoredAsOneCapital)
{
    const struct {
        SealLevel level;
        int severity;
        const char* stored;
    } cases[] = {
        {SealLevel::A, 0, "A"},
        {SealLevel::B, 1, "B"},
        {SealLevel::C, 2, "C"},
        {SealLevel::D, 3, "D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(severity(c.level), c.severity) << c.stored;
        EXPECT_EQ(Json::write(c.level), QJsonValue(QString::fromLatin1(c.stored)));
        EXPECT_EQ(Json::read<SealLevel>(QString::fromLatin1(c.stored)), c.level);
    }
    EXPECT_LT(SealLevel::B, SealLevel::C);
    EXPECT_GT(SealLevel::D, SealLevel::A);
    // A letter past D, a lower-case letter and empty text must all read as no level; none falls
    // back to a default.
    for (const char* text : {"E", "a", ""})
        EXPECT_FALSE(Json::read<SealLevel>(QString::fromLatin1(text))) << text;
}
