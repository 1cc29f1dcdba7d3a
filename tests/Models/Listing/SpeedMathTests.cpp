/*
 * Checks how speed sections over a time window are cleaned up, timed, cut into pieces, sampled and
 * mirrored. A section is a start and a rate that holds until the next start. normalized() defines
 * the form the other results are expressed in: the first section begins at the window start, and
 * starts ascend. Where rates change, a shoulder ramps between them inside the faster section, and
 * shoulder() gives its expected length.
 */
#include "Models/Listing/SpeedMath.h"

#include "support/SpeedPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Sections = QList<SpeedSection>;

namespace {

using SpeedTestValues::notANumber;
using SpeedTestValues::tolerance;

// Source seconds of an uncapped shoulder between two rates.
double shoulder(double lo, double hi)
{
    return 0.25 * (hi - lo) / std::log(hi / lo);
}

// Pieces run forward and in order, leaving no gap wider than the length threshold.
void expectCoversForward(const QList<SpeedMath::Piece>& pieces, double windowStart, double windowEnd)
{
    ASSERT_FALSE(pieces.isEmpty());
    EXPECT_NEAR(pieces.first().s0, windowStart, 0.0005);
    EXPECT_NEAR(pieces.last().s1, windowEnd, 0.0005);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        EXPECT_LT(pieces[i].s0, pieces[i].s1) << i;
        if (i > 0) {
            EXPECT_LE(pieces[i - 1].s1, pieces[i].s0 + tolerance) << i;
            EXPECT_LE(pieces[i].s0 - pieces[i - 1].s1, 0.0005) << i;
        }
    }
}

}  // namespace

TEST(SpeedMathTest, normalized)
{
    struct Case {
        const char* name;
        Sections stored;
        double windowStart, windowEnd;
        Sections expected;
    };
    // Rates are held between 0.25 and 120, and a rate that is not a number becomes 0.25. When
    // starts lie closer than 0.05, the first start and the last rate win: 2, 2.02 and 2.04 become
    // one section at 2 with rate 4, while 2.1 stands apart. Equal starts merge the same way, so
    // their stored order decides the rate and sorting must not disturb it.
    const Case cases[] = {
        {"empty", {}, 0, 10, {{0, 1}}},
        {"all at or past the end", {{10, 2}, {12, 3}}, 0, 10, {{0, 1}}},
        {"first moves to the window start", {{2, 4}}, 0, 10, {{0, 4}}},
        {"sorted", {{5, 2}, {0, 1}, {3, 4}}, 0, 10, {{0, 1}, {3, 4}, {5, 2}}},
        {"last one at or before the start is in force", {{0, 2}, {1, 3}, {4, 1}}, 1, 10, {{1, 3}, {4, 1}}},
        {"the one before the start moves later", {{0, 2}, {4, 1}}, 1, 10, {{1, 2}, {4, 1}}},
        {"rates clamp", {{0, 200}, {3, 0.1}, {6, notANumber}}, 0, 10, {{0, 120}, {3, 0.25}, {6, 0.25}}},
        {"gap under 0.05 merges", {{0, 1}, {0.04, 3}}, 0, 10, {{0, 3}}},
        {"gap of 0.05 stays", {{0, 1}, {0.05, 3}}, 0, 10, {{0, 1}, {0.05, 3}}},
        {"a cluster keeps its first start and last rate", {{0, 1}, {2, 2}, {2.02, 3}, {2.04, 4}, {2.1, 5}}, 0, 10, {{0, 1}, {2, 4}, {2.1, 5}}},
        {"equal starts keep stored order", {{0, 1}, {5, 2}, {5, 3}}, 0, 10, {{0, 1}, {5, 3}}},
        {"equal starts keep stored order, reversed", {{5, 3}, {5, 2}, {0, 1}}, 0, 10, {{0, 1}, {5, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeedMath::normalized(c.stored, c.windowStart, c.windowEnd), c.expected) << c.name;
}

// NaN compares false with any number, so leaving such starts in would break the ordering a sort
// depends on and could misplace the good sections too.
TEST(SpeedMathTest, startsThatAreNotNumbersAreDroppedWhereverTheyStand)
{
    const Sections expected{{0, 1}, {3, 4}, {6, 2}};
    const Sections stored[] = {
        {{0, 1}, {3, 4}, {6, 2}, {notANumber, 8}},
        {{notANumber, 8}, {6, 2}, {0, 1}, {3, 4}},
        {{6, 2}, {notANumber, 8}, {3, 4}, {notANumber, 9}, {0, 1}},
    };
    for (const Sections& s : stored) {
        EXPECT_EQ(SpeedMath::normalized(s, 0, 10), expected);
        EXPECT_NEAR(SpeedMath::onScreen(0, 10, s), SpeedMath::onScreen(0, 10, expected), tolerance);
    }
    // A window end that is not a number keeps nothing: the window plays as one normal section.
    EXPECT_EQ(SpeedMath::normalized(expected, 0, notANumber), (Sections{{0, 1}}));

    // Many equal starts around unusable ones still keep their stored order.
    Sections many;
    // Each third entry is unusable, including the last at 39, so the final usable one is 38 and
    // the merged rate is 1 + 38 * 0.5 = 20. The length matters: common sort implementations handle
    // short ranges by insertion, which keeps equal items in order and would hide an unstable sort.
    for (int i = 0; i < 40; ++i)
        many.append(i % 3 == 0 ? SpeedSection{notANumber, 50} : SpeedSection{4, 1 + i * 0.5});
    many.prepend(SpeedSection{0, 1});
    EXPECT_EQ(SpeedMath::normalized(many, 0, 10), (Sections{{0, 1}, {4, 1 + 38 * 0.5}}));
}

TEST(SpeedMathTest, onScreen)
{
    struct Case {
        const char* name;
        Sections sections;
        double windowStart, windowEnd;
        double expected;
    };
    // The section stored at 2 also governs the seconds before it, so the window takes 10 / 4 =
    // 2.5. Clamped rates give 12 / 120 = 0.1 and 1 / 0.25 = 4. An inverted window gives zero and
    // not a negative time.
    const Case cases[] = {
        {"no sections", {}, 0, 10, 10},
        {"past the end", {{12, 4}}, 0, 10, 10},
        {"whole window at 4x", {{2, 4}}, 0, 10, 2.5},
        {"rate 200 acts as 120", {{0, 200}}, 0, 12, 0.1},
        {"rate 0.1 acts as 0.25", {{0, 0.1}}, 2, 3, 4},
        {"empty window", {{0, 2}}, 5, 5, 0},
        {"inverted window", {{0, 2}}, 5, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SpeedMath::onScreen(c.windowStart, c.windowEnd, c.sections), c.expected, tolerance) << c.name;
}

TEST(SpeedMathTest, shouldersLieInTheFasterNeighbour)
{
    // A fast head and a normal tail: the shoulder closes the fast section.
    const auto fastHead = SpeedMath::pieces(0, 10, {{0, 4}, {5, 1}});
    // One body at 4x, twelve shoulder pieces and one normal tail. The shoulder ends exactly at 5,
    // so the slower section keeps its full length.
    ASSERT_EQ(fastHead.size(), 14);
    const double l = shoulder(1, 4);
    EXPECT_EQ(fastHead[0], (SpeedMath::Piece{0, 5 - l, (5 - l) / 4}));
    EXPECT_NEAR(fastHead[1].s0, 5 - l, tolerance);
    EXPECT_DOUBLE_EQ(fastHead[12].s1, 5);
    EXPECT_EQ(fastHead[13], (SpeedMath::Piece{5, 10, 5}));
    double shoulderTime = 0;
    for (qsizetype i = 1; i <= 12; ++i) {
        // A source second takes more than a quarter of a second here, so each shoulder piece plays
        // slower than the 4x body it leads out of.
        EXPECT_GT(fastHead[i].onScreen / (fastHead[i].s1 - fastHead[i].s0), 1.0 / 4);
        shoulderTime += fastHead[i].onScreen;
    }
    EXPECT_NEAR(shoulderTime, 0.25, 0.001);
    expectCoversForward(fastHead, 0, 10);

    // A slow middle: the shoulders lie in the normal neighbours and the middle stretches.
    const auto slowMiddle = SpeedMath::pieces(0, 8, {{0, 1}, {2, 0.5}, {6, 1}});
    // Four source seconds at half speed last eight on screen in a single piece, because the middle
    // is the slower side at both of its edges.
    EXPECT_TRUE(slowMiddle.contains(SpeedMath::Piece{2, 6, 8}));
    EXPECT_EQ(slowMiddle.size(), 1 + 12 + 1 + 12 + 1);
    expectCoversForward(slowMiddle, 0, 8);

    // A short fast section caps each shoulder at half its length and keeps no body.
    ASSERT_GT(shoulder(1, 4), 0.5);
    // The section is 1 long, so each shoulder may take 0.5 of the 0.541 it wants. The two meet at
    // 2.5, which leaves 12 + 12 pieces between the normal ones and none at a steady 4x.
    const auto capped = SpeedMath::pieces(0, 5, {{0, 1}, {2, 4}, {3, 1}});
    ASSERT_EQ(capped.size(), 1 + 12 + 12 + 1);
    EXPECT_DOUBLE_EQ(capped[1].s0, 2);
    EXPECT_DOUBLE_EQ(capped[12].s1, 2.5);
    EXPECT_DOUBLE_EQ(capped[13].s0, 2.5);
    EXPECT_DOUBLE_EQ(capped[24].s1, 3);
    expectCoversForward(capped, 0, 5);
}

TEST(SpeedMathTest, rateAtAnInstant)
{
    const Sections s{{0, 1}, {2, 4}, {6, 1}};
    const double l = shoulder(1, 4);
    struct Case {
        const char* name;
        double at, scale, expected;
    };
    // Half way along a shoulder the rate is the plain mean, (1 + 4) / 2 = 2.5. With scale 3 the
    // shoulder is three times as long, so the point at l is a third of the way up: 1 + 3 / 3 = 2.
    // Scales below 1 or not a number leave the shoulder at its normal length. A time before the
    // window gets the first section's rate.
    const Case cases[] = {
        {"normal stretch", 1, 1, 1},
        {"before the window", -3, 1, 1},
        {"fast body", 4, 1, 4},
        {"head shoulder starts at the slower rate", 2, 1, 1},
        {"head shoulder middle", 2 + l / 2, 1, 2.5},
        {"tail shoulder middle", 6 - l / 2, 1, 2.5},
        {"after the head shoulder", 2 + l, 1, 4},
        {"wider shoulder for blur", 2 + l, 3, 2},
        {"scale below 1 counts as 1", 2 + l / 2, 0.5, 2.5},
        {"scale not a number counts as 1", 2 + l / 2, notANumber, 2.5},
        {"last section", 7, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SpeedMath::rate(c.at, s, 0, 8, c.scale), c.expected, tolerance) << c.name;

    // Where both shoulders are capped, they meet in the middle of the section.
    const Sections shortFast{{0, 1}, {2, 4}, {3, 1}};
    // The capped shoulder spans 2 to 2.5, so 2.25 is its middle, and 2.75 is the middle of the
    // falling one.
    EXPECT_NEAR(SpeedMath::rate(2.25, shortFast, 0, 5), 2.5, tolerance);
    EXPECT_NEAR(SpeedMath::rate(2.75, shortFast, 0, 5), 2.5, tolerance);
}

TEST(SpeedMathTest, mirrored)
{
    struct Case {
        const char* name;
        Sections sections;
        double windowStart, windowEnd;
        Sections expected;
    };
    // A section's new start is windowStart + windowEnd minus its old end. In the window from 2 to
    // 12, the normal section from 2 to 4 lands at 2 + 12 - 4 = 10, and the fast one ending at 12
    // moves to 2.
    const Case cases[] = {
        {"fast tail becomes fast head", {{0, 1}, {2, 4}}, 0, 10, {{0, 4}, {8, 1}}},
        {"normal middle stays normal", {{0, 3}, {3, 1}, {7, 2}}, 0, 10, {{0, 2}, {3, 1}, {7, 3}}},
        {"in the window's own coordinates", {{2, 1}, {4, 4}}, 2, 12, {{2, 4}, {10, 1}}},
        {"nothing stored", {}, 0, 10, {{0, 1}}},
    };
    for (const Case& c : cases) {
        const Sections mirrored = SpeedMath::mirrored(c.sections, c.windowStart, c.windowEnd);
        EXPECT_EQ(mirrored, c.expected) << c.name;
        // Mirroring must not change the running time. Shoulders depend on the two rates and not on
        // their order, so they take the same time from either side.
        EXPECT_NEAR(SpeedMath::onScreen(c.windowStart, c.windowEnd, mirrored),
                    SpeedMath::onScreen(c.windowStart, c.windowEnd, c.sections), 1e-9)
            << c.name;
    }
}
