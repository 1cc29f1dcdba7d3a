/*
 * Checks the zoom and pan arithmetic of the detail view without any widget. Scale 1 means the
 * picture fitted to the view, and the scale stays between 1 and 8. Slider, wheel, pinch and drag
 * all change one shared scale and offset, so the tests mix them to see how one input affects what
 * another left behind.
 */
#include "Features/MediaDetail/DetailZoom.h"

#include <gtest/gtest.h>

namespace {

DetailZoom sized(QSizeF image, QSizeF view)
{
    DetailZoom zoom;
    zoom.setImagePixels(image);
    zoom.setViewSize(view);
    return zoom;
}

// The 100% scale is the image size over its fitted size: 3000 pixels fitted to 1000 points give 3.
// A small image would fall below 1 and is held at fit, a ratio of 10 is held at 8, and an empty
// image or view gives 2.5.
TEST(DetailZoom, oneHundredPercentIsOnePixelAPointWithinFitAndEight)
{
    const struct {
        QSizeF image, view;
        double zoom100;
    } cases[] = {
        {{3000, 2000}, {1000, 800}, 3.0},
        {{800, 600}, {1000, 800}, 1.0},
        {{3000, 1000}, {300, 300}, 8.0},
        {{3000, 2000}, {0, 0}, 2.5},
        {{0, 0}, {1000, 800}, 2.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(sized(c.image, c.view).zoom100(), c.zoom100) << c.image.width() << " on " << c.view.width();
    DetailZoom zoom = sized({3000, 2000}, {1000, 800});
    EXPECT_EQ(zoom.zoomPercent(), 33);
    zoom.actualSize();
    EXPECT_EQ(zoom.zoomPercent(), 100);
}

// A precise delta multiplies the scale by 1 + 0.004 × delta, so 1.5 with -50 gives 1.5 × 0.8 =
// 1.2. One coarse step adds 6%. Results outside the range are clamped: 2.0 with -300 ends at 1.
TEST(DetailZoom, wheelStepsScaleWithinBoundsAndRecentreNearFit)
{
    const struct {
        double start, delta;
        bool precise;
        double expected;
    } cases[] = {
        {1.0, 10, true, 1.04}, {1.0, 1, false, 1.06}, {1.5, -50, true, 1.2}, {2.0, -300, true, 1.0}, {7.9, 100, false, 8.0},
    };
    for (const auto& c : cases) {
        DetailZoom zoom = sized({3000, 2000}, {1000, 800});
        zoom.setSliderScale(c.start);
        zoom.panChanged({40, 30});
        zoom.panEnded();
        zoom.wheel(c.delta, c.precise);
        EXPECT_NEAR(zoom.scale(), c.expected, 1e-9) << c.start << " by " << c.delta;
        // The offset is empty either because the pan was ignored at fit or because the wheel
        // brought the scale back to fit.
        EXPECT_EQ(zoom.offset().isNull(), c.start <= 1 || c.expected <= 1.001);
    }
}

TEST(DetailZoom, aPinchScalesFromItsStartNeverCompounding)
{
    DetailZoom zoom = sized({3000, 2000}, {1000, 800});
    zoom.setSliderScale(2.0);
    zoom.pinchBegan();
    zoom.pinchChanged(1.5);
    // The factor is relative to the scale at pinchBegan, so repeating 1.5 stays at 2 × 1.5 = 3
    // instead of reaching 4.5.
    zoom.pinchChanged(1.5);
    EXPECT_DOUBLE_EQ(zoom.scale(), 3.0);
    zoom.pinchChanged(0.1);
    zoom.pinchEnded();
    EXPECT_DOUBLE_EQ(zoom.scale(), 1.0);
}

TEST(DetailZoom, panningWorksOnlyZoomedInAndAccumulatesAcrossDrags)
{
    DetailZoom zoom = sized({3000, 2000}, {1000, 800});
    zoom.panChanged({50, 0});
    EXPECT_TRUE(zoom.offset().isNull());
    zoom.setSliderScale(2.0);
    zoom.panChanged({50, 0});
    zoom.panEnded();
    zoom.panChanged({0, 20});
    zoom.panEnded();
    EXPECT_EQ(zoom.offset(), QPointF(50, 20));
    // Releasing the slider at 1.01 still counts as zoomed in and keeps the offset; releasing it at
    // 1.0 recentres.
    zoom.setSliderScale(1.01);
    zoom.sliderReleased();
    EXPECT_EQ(zoom.offset(), QPointF(50, 20));
    zoom.setSliderScale(1.0);
    zoom.sliderReleased();
    EXPECT_TRUE(zoom.offset().isNull());
    zoom.toggle();
    EXPECT_DOUBLE_EQ(zoom.scale(), 3.0);
    zoom.toggle();
    EXPECT_DOUBLE_EQ(zoom.scale(), 1.0);
}

}  // namespace
