/*
 * Checks the sheen as a plain function of time: centre() says where the band's middle is, and
 * stops() turns that into gradient stops. Positions are fractions of the card, and the band
 * reaches 0.12 to either side of its middle with a peak alpha of 0.16. The cases cover a band
 * wholly on the card, cut at either edge, and wholly off it, where the list is empty.
 */
#include "Services/Composition/Cards/SweepSheen.h"

#include <gtest/gtest.h>

namespace {

TEST(SweepSheenTest, bandCrossesTheCardEveryThreeSeconds)
{
    // The middle covers 1.6 in 3 s starting from -0.3, so 1.5 s gives -0.3 + 1.6 × 0.5 = 0.5, and
    // 4.5 s wraps round to the same place.
    EXPECT_DOUBLE_EQ(SweepSheen::centre(0), -0.3);
    EXPECT_DOUBLE_EQ(SweepSheen::centre(1.5), 0.5);
    EXPECT_NEAR(SweepSheen::centre(4.5), 0.5, 1e-12);
    EXPECT_NEAR(SweepSheen::centre(2.999), 1.3, 1e-3);
}

TEST(SweepSheenTest, bandOnTheCardRisesToItsPeakAndFallsAway)
{
    const QGradientStops stops = SweepSheen::stops(Qt::white, 1.5);
    ASSERT_EQ(stops.size(), 3);
    EXPECT_NEAR(stops[0].first, 0.38, 1e-9);
    EXPECT_NEAR(stops[1].first, 0.5, 1e-9);
    EXPECT_NEAR(stops[2].first, 0.62, 1e-9);
    EXPECT_EQ(stops[0].second.alphaF(), 0);
    EXPECT_NEAR(stops[1].second.alphaF(), 0.16, 1e-3);
    EXPECT_EQ(stops[1].second.rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(stops[2].second.alphaF(), 0);
}

TEST(SweepSheenTest, bandNearTheCornersIsCutAtTheCardsEdge)
{
    // Centre at -0.05: the band's far slope is on the card, faded as it would be there.
    const QGradientStops entering = SweepSheen::stops(Qt::white, 0.46875);
    // The peak lies off the card, so two stops remain: the cut at 0 with alpha 0.16 × (1 - 0.05 /
    // 0.12) ≈ 0.093, and the band's end at -0.05 + 0.12 = 0.07.
    ASSERT_EQ(entering.size(), 2);
    EXPECT_EQ(entering[0].first, 0);
    EXPECT_NEAR(entering[0].second.alphaF(), 0.16 * (1 - 0.05 / 0.12), 2e-3);
    EXPECT_NEAR(entering[1].first, 0.07, 1e-9);
    EXPECT_EQ(entering[1].second.alphaF(), 0);

    // Centre at 0.95: the band ends at the card's end, as it was given.
    const QGradientStops reaching = SweepSheen::stops(Qt::white, 3 * (1.25 / 1.6));
    ASSERT_EQ(reaching.size(), 3);
    EXPECT_NEAR(reaching[0].first, 0.83, 1e-9);
    EXPECT_NEAR(reaching[1].first, 0.95, 1e-9);
    EXPECT_EQ(reaching[2].first, 1);

    // Centre at 1.05: only the near slope remains, cut at the card's end.
    const QGradientStops leaving = SweepSheen::stops(Qt::white, 3 * (1.35 / 1.6));
    ASSERT_EQ(leaving.size(), 2);
    EXPECT_NEAR(leaving[0].first, 0.93, 1e-9);
    EXPECT_EQ(leaving[0].second.alphaF(), 0);
    EXPECT_EQ(leaving[1].first, 1);
    EXPECT_NEAR(leaving[1].second.alphaF(), 0.16 * (1 - 0.05 / 0.12), 2e-3);
}

TEST(SweepSheenTest, stopsStayOnTheCardAndInOrderThroughoutTheCycle)
{
    EXPECT_TRUE(SweepSheen::stops(Qt::white, 0).isEmpty()) << "at -0.3 the band is wholly off the card";
    EXPECT_TRUE(SweepSheen::stops(Qt::white, 2.95).isEmpty());
    // Two full cycles in 0.01 s steps, so the wrap at 3 s is crossed as well; empty lists pass
    // without a check.
    for (int step = 0; step <= 600; ++step) {
        const double time = step * 0.01;
        const QGradientStops stops = SweepSheen::stops(Qt::white, time);
        for (qsizetype i = 0; i < stops.size(); ++i) {
            EXPECT_GE(stops[i].first, 0) << time;
            EXPECT_LE(stops[i].first, 1) << time;
            if (i > 0) {
                EXPECT_LT(stops[i - 1].first, stops[i].first) << time;
            }
            EXPECT_LE(stops[i].second.alphaF(), 0.1601) << time;
        }
    }
}

}  // namespace
