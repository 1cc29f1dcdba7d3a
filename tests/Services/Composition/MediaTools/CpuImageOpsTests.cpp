#include "Services/Composition/MediaTools/CpuImageOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

QImage cpuOpsFlat(QColor colour, QSize size = QSize(16, 16))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QColor cpuOpsAt(const QImage& image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

void expectCpuOpsColour(const QImage& image, QColor expected, int tolerance, const char* name)
{
    ASSERT_FALSE(image.isNull()) << name;
    const QColor c = cpuOpsAt(image, image.width() / 2, image.height() / 2);
    EXPECT_NEAR(c.red(), expected.red(), tolerance) << name;
    EXPECT_NEAR(c.green(), expected.green(), tolerance) << name;
    EXPECT_NEAR(c.blue(), expected.blue(), tolerance) << name;
}

}  // namespace

TEST(CpuImageOpsTest, ColourSteps)
{
    const CpuImageOps ops;
    // The neutral sample itself comes out grey at its green.
    expectCpuOpsColour(ops.whitePoint(cpuOpsFlat(QColor(204, 153, 128)), {153.0 / 204, 1, 153.0 / 128}),
                       QColor(153, 153, 153), 1, "white point");
    // One stop doubles the light: 128 (0.216 linear) becomes 0.431, encoded 174.
    expectCpuOpsColour(ops.exposure(cpuOpsFlat(QColor(128, 128, 128)), 1), QColor(174, 174, 174), 2, "exposure");
    expectCpuOpsColour(ops.colorControls(cpuOpsFlat(QColor(64, 64, 64)), 1.5, 1, 0), QColor(32, 32, 32), 1,
                       "contrast");
    expectCpuOpsColour(ops.colorControls(cpuOpsFlat(QColor(255, 0, 0)), 1, 0, 0), QColor(54, 54, 54), 1,
                       "saturation 0");
    expectCpuOpsColour(ops.temperatureAndTint(cpuOpsFlat(QColor(128, 128, 128)), {6500, 0}, {6500, 0}),
                       QColor(128, 128, 128), 1, "no change of light");

    const auto balanced = [&](double kelvin, double tint) {
        return cpuOpsAt(ops.temperatureAndTint(cpuOpsFlat(QColor(128, 128, 128)), {6500, 0}, {kelvin, tint}), 8, 8);
    };
    EXPECT_GT(balanced(9000, 0).red(), balanced(9000, 0).blue() + 10) << "a higher target warms";
    EXPECT_LT(balanced(4000, 0).red() + 10, balanced(4000, 0).blue()) << "a lower target cools";
    const QColor magenta = balanced(6500, 40);
    EXPECT_LT(magenta.green() + 5, std::min(magenta.red(), magenta.blue())) << "a positive tint turns magenta";

    // Vibrance lifts a muted colour and leaves a pure one as it is.
    const QColor muted = cpuOpsAt(ops.vibrance(cpuOpsFlat(QColor(150, 120, 120)), 1), 8, 8);
    EXPECT_GT(muted.red() - muted.green(), 45);
    expectCpuOpsColour(ops.vibrance(cpuOpsFlat(QColor(255, 0, 0)), 1), QColor(255, 0, 0), 1, "pure red");
}

TEST(CpuImageOpsTest, ShadowsLiftDarkPartsAndHighlightsHoldBrightOnes)
{
    const CpuImageOps ops;
    const int dark = cpuOpsAt(ops.highlightShadow(cpuOpsFlat(QColor(30, 30, 30)), 1, 1, 3), 8, 8).red();
    EXPECT_GT(dark, 60);
    const int bright = cpuOpsAt(ops.highlightShadow(cpuOpsFlat(QColor(240, 240, 240)), 0, 0.3, 3), 8, 8).red();
    EXPECT_LT(bright, 200);
    expectCpuOpsColour(ops.highlightShadow(cpuOpsFlat(QColor(128, 128, 128)), 0, 1, 3), QColor(128, 128, 128), 0,
                       "neutral");
}

TEST(CpuImageOpsTest, GeometryKeepsTheFrameAndMovesThePicture)
{
    const CpuImageOps ops;
    QImage marked = cpuOpsFlat(Qt::black, QSize(40, 40));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            marked.setPixel(x, y, qRgb(255, 0, 0));

    // A quarter turn counter-clockwise takes the top-left corner to the bottom left.
    const QImage turned = ops.rotateScale(marked, std::numbers::pi / 2, 1);
    ASSERT_EQ(turned.size(), marked.size());
    EXPECT_GT(cpuOpsAt(turned, 4, 35).red(), 200);
    EXPECT_LT(cpuOpsAt(turned, 4, 4).red(), 50);

    // Corners where they are: the picture as it was.
    const ImageOps::Quad same{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    EXPECT_EQ(cpuOpsAt(ops.perspective(marked, same), 9, 9).red(), 255);
    // The top edge widened: the red corner is pushed out of the frame's top-left pixels.
    const ImageOps::Quad wider{{-30, 0}, {70, 0}, {40, 40}, {0, 40}};
    const QImage keystoned = ops.perspective(marked, wider);
    ASSERT_EQ(keystoned.size(), marked.size());
    EXPECT_LT(cpuOpsAt(keystoned, 6, 1).red(), 50);

    // A bulge magnifies the middle and pushes the marker out; a pinch draws it in.
    EXPECT_LT(cpuOpsAt(ops.bump(marked, QPointF(20, 20), 28, 0.5), 9, 9).red(), 100);
    EXPECT_GT(cpuOpsAt(ops.bump(marked, QPointF(20, 20), 28, -0.5), 10, 10).red(), 200);

    // Vignette removal brightens the corners and leaves the middle.
    const QImage lifted = ops.vignette(cpuOpsFlat(QColor(100, 100, 100), QSize(40, 40)), -1, 2);
    EXPECT_GT(cpuOpsAt(lifted, 0, 0).red(), 120);
    EXPECT_NEAR(cpuOpsAt(lifted, 20, 20).red(), 100, 1);
}

TEST(CpuImageOpsTest, BlursStreakAlongTheirDirection)
{
    const CpuImageOps ops;
    QImage line = cpuOpsFlat(Qt::black, QSize(41, 41));
    for (int y = 0; y < 41; ++y)
        line.setPixel(20, y, qRgb(255, 255, 255));
    // Across a vertical line, a horizontal blur spreads it; along it, a vertical one does not.
    const QImage across = ops.motionBlur(line, 5, 0);
    EXPECT_GT(cpuOpsAt(across, 24, 20).red(), 10);
    EXPECT_LT(cpuOpsAt(across, 20, 20).red(), 100);
    const QImage along = ops.motionBlur(line, 5, std::numbers::pi / 2);
    EXPECT_GT(cpuOpsAt(along, 20, 20).red(), 240);
    EXPECT_LT(cpuOpsAt(along, 23, 20).red(), 5);

    // A zoom blur leaves the centre and streaks the rest outwards along the lines from it.
    QImage dot = cpuOpsFlat(Qt::black, QSize(41, 41));
    dot.setPixel(20, 20, qRgb(255, 255, 255));
    dot.setPixel(8, 8, qRgb(255, 255, 255));
    const QImage zoomed = ops.zoomBlur(dot, QPointF(20.5, 20.5), 8);
    EXPECT_GT(cpuOpsAt(zoomed, 20, 20).red(), 200);
    EXPECT_GT(cpuOpsAt(zoomed, 5, 5).red(), 5);
}

TEST(CpuImageOpsTest, AveragesAndDissolves)
{
    const CpuImageOps ops;
    const QImage black = cpuOpsFlat(Qt::black);
    const QImage light = cpuOpsFlat(QColor(200, 200, 200));
    expectCpuOpsColour(ops.average({black, light, black, light}), QColor(100, 100, 100), 1, "average");
    expectCpuOpsColour(ops.dissolve(black, light, 0.25), QColor(50, 50, 50), 1, "dissolve");
    EXPECT_TRUE(ops.average({}).isNull());
    EXPECT_TRUE(ops.average({black, cpuOpsFlat(Qt::black, QSize(8, 8))}).isNull());
    EXPECT_TRUE(ops.exposure(QImage(), 1).isNull());
}
