/*
 * Checks how `RushMath::plan` splits a window of source footage into slow and fast sections that
 * fill whole beats on screen. A table of worked examples goes through one comparison helper with a
 * tiny tolerance. A second test sweeps window lengths and beat counts for rules that hold whatever
 * the exact numbers, then tries an enormous count and a window that is not a number.
 */
#include "Services/Composition/Rush/RushMath.h"

#include "support/SpeedPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row of the table: the arguments of `plan` in call order, then its result. An empty
// `expected` means that no plan may come back.
struct RushExample {
    const char* name;
    double windowStart;
    double windowLength;
    qint64 beats;
    double beat;
    RushTiming timing;
    bool whipFirst;
    std::optional<RushMath::Plan> expected;
};

const RushTiming kUsualRush{0.5, 2.8};

RushMath::Plan rushPlanOf(double start, double length, QList<SpeedSection> sections, double onScreen, int beats)
{
    return RushMath::Plan{start, length, std::move(sections), onScreen, beats};
}

// Times and rates are compared within a tolerance because they are sums and products of doubles.
// Beats and the number of sections must match exactly.
void expectRushPlanNear(const RushMath::Plan& actual, const RushMath::Plan& expected)
{
    constexpr double tolerance = 1e-9;
    EXPECT_NEAR(actual.windowStart, expected.windowStart, tolerance);
    EXPECT_NEAR(actual.sourceLength, expected.sourceLength, tolerance);
    EXPECT_NEAR(actual.targetOnScreen, expected.targetOnScreen, tolerance);
    EXPECT_EQ(actual.beats, expected.beats);
    // Ends the helper on a mismatch, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(actual.sections.size(), expected.sections.size());
    for (qsizetype i = 0; i < actual.sections.size(); ++i) {
        EXPECT_NEAR(actual.sections[i].startSec, expected.sections[i].startSec, tolerance) << "section " << i;
        EXPECT_NEAR(actual.sections[i].rate, expected.sections[i].rate, tolerance) << "section " << i;
    }
}

}  // namespace

TEST(RushMathTest, plansTheWorkedExamples)
{
    // The first row, traced: three crawling beats take 1.5 s at rate 0.5, which is 0.75 s of
    // source, and one whipping beat takes 0.5 s at 2.8, which is 1.4 s. Together they use 2.15 s,
    // and the whip starts at 3 + 0.75 = 3.75. With the whip first, the crawl starts at 3 + 1.4 =
    // 4.4.
    const RushExample examples[] = {
        {"crawl then whip", 3, 10, 4, 0.5, kUsualRush, false, rushPlanOf(3, 2.15, {{3, 0.5}, {3.75, 2.8}}, 2, 4)},
        {"whip then crawl", 3, 10, 4, 0.5, kUsualRush, true, rushPlanOf(3, 2.15, {{3, 2.8}, {4.4, 0.5}}, 2, 4)},
        {"one second: no whip fits, all four beats even", 3, 1, 4, 0.5, kUsualRush, false, rushPlanOf(3, 1.0, {{3, 0.5}}, 2, 4)},
        {"too short for one slow beat", 3, 0.2, 4, 0.5, kUsualRush, false, std::nullopt},
        {"a window of 0.05 s", 0, 0.05, 1, 0.5, kUsualRush, false, std::nullopt},
        {"no beats plans like one", 0, 10, 0, 0.5, kUsualRush, false, rushPlanOf(0, 1.4, {{0, 2.8}}, 0.5, 1)},
        {"negative beats plan like one", 0, 10, -3, 0.5, kUsualRush, false, rushPlanOf(0, 1.4, {{0, 2.8}}, 0.5, 1)},
        {"a beat of 0.05 s is 0.1 s", 0, 10, 2, 0.05, kUsualRush, false, rushPlanOf(0, 0.33, {{0, 0.5}, {0.05, 2.8}}, 0.2, 2)},
        {"slow 0.1 acts as 0.25, fast 12 as 8", 0, 10, 2, 0.5, RushTiming{0.1, 12}, false,
         rushPlanOf(0, 4.125, {{0, 0.25}, {0.125, 8}}, 1, 2)},
        {"fast 0.5 acts as 1", 0, 10, 2, 0.5, RushTiming{0.5, 0.5}, false, rushPlanOf(0, 0.75, {{0, 0.5}, {0.25, 1}}, 1, 2)},
        {"a long window over one beat plays f·b of source", 0, 30, 1, 0.5, kUsualRush, false, rushPlanOf(0, 1.4, {{0, 2.8}}, 0.5, 1)},
        {"fewer beats whip when the window is short", 0, 1.9, 4, 0.5, kUsualRush, false,
         rushPlanOf(0, 1.9, {{0, 0.5}, {0.5, 2.8}}, 1.5, 3)},
    };
    for (const RushExample& e : examples) {
        SCOPED_TRACE(e.name);
        const auto plan = RushMath::plan(e.windowStart, e.windowLength, e.beats, e.beat, e.timing, e.whipFirst);
        // Must be an ASSERT: past it, a plan implies an expected plan, so dereferencing both is
        // valid.
        ASSERT_EQ(plan.has_value(), e.expected.has_value());
        if (plan)
            expectRushPlanNear(*plan, *e.expected);
    }
}

TEST(RushMathTest, everyPlanFillsWholeBeatsAndAnAbsurdCountEndsAtOnce)
{
    for (double length : {0.3, 0.9, 1.0, 1.7, 2.2, 5.0}) {
        for (qint64 beats : {1, 2, 3, 7}) {
            const auto plan = RushMath::plan(0, length, beats, 0.5, kUsualRush, false);
            ASSERT_TRUE(plan) << length << " s, " << beats << " beats";
            // A plan may use less of the window than it is given, but never more beyond rounding.
            EXPECT_LE(plan->sourceLength, length + 1e-9);
            EXPECT_NEAR(plan->targetOnScreen, 0.5 * plan->beats, 1e-9);
            // Short windows get fewer beats than asked for: 0.3 s of source cannot feed seven
            // beats that need 0.25 s each.
            EXPECT_LE(plan->beats, beats);
        }
    }
    // A count no clip could fill is not walked down one by one.
    const auto huge = RushMath::plan(0, 3, std::numeric_limits<qint64>::max(), 0.5, kUsualRush, false);
    // The source used is 1.4 + 6 × 0.25 = 2.9 s; a seventh crawling beat would need 3.15 s and
    // overrun the 3 s window.
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->beats, 7);  // 1.4 s whipping and six beats of 0.25 s crawling
    EXPECT_FALSE(RushMath::plan(0, std::nan(""), 4, 0.5, kUsualRush, false));
}
