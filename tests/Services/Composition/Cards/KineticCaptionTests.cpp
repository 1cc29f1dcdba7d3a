/*
 * Checks the scale of a caption word over time, first at known moments and then in steps of a
 * millisecond for smoothness.
 */
#include "Services/Composition/Cards/KineticCaption.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(KineticCaptionTest, AWordPopsPastFullSizeAndSettles)
{
    struct Case {
        double t;
        bool emphasis;
        double scale;
    };
    // The scale rises from 0.6 to its peak at 0.08 s and rests at 1 from 0.16 s. Halfway values
    // are means: (0.6 + 1.12) / 2 = 0.86.
    const Case cases[] = {
        {-0.1, false, 0.6}, {-0.1, true, 0.6},  {0.0, false, 0.6},  {0.04, false, 0.86},
        {0.04, true, 0.89}, {0.08, false, 1.12}, {0.08, true, 1.18}, {0.12, false, 1.06},
        {0.12, true, 1.09}, {0.16, false, 1.0},  {0.16, true, 1.0},  {0.2, false, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(KineticCaption::scale(c.t, c.emphasis), c.scale, 1e-9) << c.t << (c.emphasis ? " emphasised" : "");
}

TEST(KineticCaptionTest, TheCurveHasNoJumps)
{
    for (bool emphasis : {false, true}) {
        double previous = KineticCaption::scale(0, emphasis);
        for (int ms = 1; ms <= 200; ++ms) {
            const double now = KineticCaption::scale(ms / 1000.0, emphasis);
            // The emphasised rise, 0.58 in 80 ms, averages 0.00725 per step, so 0.01 leaves little
            // room for a jump.
            EXPECT_LT(std::abs(now - previous), 0.01) << ms << " ms";
            previous = now;
        }
    }
}
