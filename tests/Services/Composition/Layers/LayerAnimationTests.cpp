#include "Services/Composition/Layers/LayerAnimations.h"

#include <gtest/gtest.h>

namespace {

TEST(TimingCurveTest, theStandardCurvesKeepTheirEndsAndBendTheWayTheyAreNamed)
{
    struct Case {
        TimingCurve curve;
        double atQuarter;  // progress a quarter of the way through
        double atHalf;
    };
    // Values of the cubic curves (0.42, 0, 1, 1), (0, 0, 0.58, 1) and (0.42, 0, 0.58, 1).
    const Case cases[] = {
        {TimingCurve::linear, 0.25, 0.5},
        {TimingCurve::easeIn, 0.0933, 0.3153},
        {TimingCurve::easeOut, 0.3781, 0.6847},
        {TimingCurve::easeInEaseOut, 0.1291, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.curve));
        EXPECT_DOUBLE_EQ(TimingCurves::progress(c.curve, 0), 0);
        EXPECT_NEAR(TimingCurves::progress(c.curve, 1), 1, 1e-9);
        EXPECT_NEAR(TimingCurves::progress(c.curve, 0.25), c.atQuarter, 2e-3);
        EXPECT_NEAR(TimingCurves::progress(c.curve, 0.5), c.atHalf, 2e-3);
        // Outside the segment the curve holds its ends.
        EXPECT_DOUBLE_EQ(TimingCurves::progress(c.curve, -1), 0);
        EXPECT_NEAR(TimingCurves::progress(c.curve, 2), 1, 1e-9);
    }
}

TEST(LayerAnimationTest, aFromToAnimationGivesNothingBeforeItBeginsAndKeepsItsLastValueAfter)
{
    const LayerAnimation fade = LayerAnimation::fromTo("in", LayerKeyPath::opacity, 0, 1, 2, 0.5);
    EXPECT_EQ(fade.valueAt(1.99), std::nullopt);
    EXPECT_DOUBLE_EQ(*fade.valueAt(2), 0);
    EXPECT_DOUBLE_EQ(*fade.valueAt(2.25), 0.5);
    EXPECT_DOUBLE_EQ(*fade.valueAt(2.5), 1);
    EXPECT_DOUBLE_EQ(*fade.valueAt(100), 1);

    // No length: the last value from the begin time on.
    const LayerAnimation jump = LayerAnimation::fromTo("jump", LayerKeyPath::opacity, 0, 1, 2, 0);
    EXPECT_EQ(jump.valueAt(1.9), std::nullopt);
    EXPECT_DOUBLE_EQ(*jump.valueAt(2), 1);
}

TEST(LayerAnimationTest, keyFramesRunEachSegmentOnItsOwnTimeAndCurve)
{
    // The scene caption's pop: 0.82 → 1.06 by 65 % of 0.42 s, easing out, then → 1.0.
    const LayerAnimation pop{"pop",
                             LayerKeyPath::scale,
                             {0.82, 1.06, 1.0},
                             {0, 0.65, 1},
                             {TimingCurve::easeOut, TimingCurve::easeInEaseOut},
                             1,
                             0.42};
    EXPECT_DOUBLE_EQ(*pop.valueAt(1), 0.82);
    EXPECT_NEAR(*pop.valueAt(1 + 0.65 * 0.42), 1.06, 1e-9);
    // Half-way into the first segment an ease-out is past half-way.
    const double firstMiddle = *pop.valueAt(1 + 0.325 * 0.42);
    EXPECT_GT(firstMiddle, 0.82 + 0.12 * 1.2);
    EXPECT_LT(firstMiddle, 1.06);
    // Half-way into the second segment an ease-in-ease-out is exactly half-way.
    EXPECT_NEAR(*pop.valueAt(1 + 0.825 * 0.42), 1.03, 1e-6);
    EXPECT_DOUBLE_EQ(*pop.valueAt(1.42), 1.0);

    // Without key times the values are evenly spaced.
    const LayerAnimation even{"even", LayerKeyPath::scale, {0, 10, 0}, {}, {}, 0, 2};
    EXPECT_DOUBLE_EQ(*even.valueAt(0.5), 5);
    EXPECT_DOUBLE_EQ(*even.valueAt(1), 10);
    EXPECT_DOUBLE_EQ(*even.valueAt(1.5), 5);
}

TEST(LayerAnimationsTest, theLatestAddedAnimationWinsWhileRunningOrFillingAndAnEarlierOneShowsBeforeItBegins)
{
    LayerAnimations animations;
    animations.add(LayerAnimation::fromTo("in", LayerKeyPath::opacity, 0, 1, 1, 1));
    animations.add(LayerAnimation::fromTo("out", LayerKeyPath::opacity, 1, 0, 5, 1));
    animations.add(LayerAnimation::fromTo("rise", LayerKeyPath::translationY, -10, 0, 1, 1));

    EXPECT_DOUBLE_EQ(animations.value(LayerKeyPath::opacity, 0.5, 0.25), 0.25);  // the model value
    EXPECT_DOUBLE_EQ(animations.value(LayerKeyPath::opacity, 1.5, 0.25), 0.5);
    EXPECT_DOUBLE_EQ(animations.value(LayerKeyPath::opacity, 4, 0.25), 1);       // "in" filling
    EXPECT_DOUBLE_EQ(animations.value(LayerKeyPath::opacity, 5.5, 0.25), 0.5);   // "out" running
    EXPECT_DOUBLE_EQ(animations.value(LayerKeyPath::opacity, 9, 0.25), 0);       // "out" filling
    EXPECT_DOUBLE_EQ(animations.value(LayerKeyPath::translationY, 1.5, 0), -5);  // other paths apart
    EXPECT_DOUBLE_EQ(animations.value(LayerKeyPath::scale, 1.5, 1), 1);

    // An earlier-beginning animation added later overrides the later-beginning one once it has
    // begun, filling over it.
    animations.add(LayerAnimation::fromTo("late", LayerKeyPath::opacity, 0.3, 0.3, 0, 0.1));
    EXPECT_DOUBLE_EQ(animations.value(LayerKeyPath::opacity, 5.5, 0.25), 0.3);
}

TEST(LayerAnimationsTest, anAnimationAddedUnderAKeyInUseReplacesTheOldOne)
{
    LayerAnimations animations;
    animations.add(LayerAnimation::fromTo("in", LayerKeyPath::opacity, 0, 1, 1, 1));
    animations.add(LayerAnimation::fromTo("out", LayerKeyPath::opacity, 1, 0, 5, 1));
    animations.add(LayerAnimation::fromTo("in", LayerKeyPath::opacity, 0, 0.5, 2, 1));
    ASSERT_EQ(animations.list().size(), 2);
    EXPECT_EQ(animations.list().last().key, "in");  // and it now wins over "out"
    EXPECT_DOUBLE_EQ(animations.value(LayerKeyPath::opacity, 1.5, 0), 0);
    EXPECT_DOUBLE_EQ(animations.value(LayerKeyPath::opacity, 9, 0), 0.5);
    EXPECT_DOUBLE_EQ(animations.find("in")->beginTime, 2);
    EXPECT_EQ(animations.find("gone"), nullptr);
}

}  // namespace
