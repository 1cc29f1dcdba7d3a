/*
 * Checks the colour work done on a Ririv picture. A grade is first turned into filter settings, a
 * target temperature and a pair of colour controls, either of which is absent when it would change
 * nothing. The graded tests then apply such settings to a few known pixels and compare levels,
 * format and alpha. Grain tiles are tested apart from the grades, since they come from a fixed
 * number sequence and depend on size and count alone.
 */
#include "Services/Composition/Ririv/RirivGrading.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

RirivGrade gradeOf(double contrast, double saturation, double warmth)
{
    RirivGrade grade;
    grade.contrast = contrast;
    grade.saturation = saturation;
    grade.warmth = warmth;
    return grade;
}

// A strip of swatches: dark, mid-grey, light and a red.
QImage swatches(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(4, 1, format);
    image.setPixelColor(0, 0, QColor(40, 40, 40));
    image.setPixelColor(1, 0, QColor(128, 128, 128));
    image.setPixelColor(2, 0, QColor(215, 215, 215));
    image.setPixelColor(3, 0, QColor(200, 60, 60));
    return image;
}

}  // namespace

TEST(RirivGradingTest, aGradeBecomesTemperatureAndColourControls)
{
    using Filters = RirivGrading::Filters;
    using Controls = Filters::ColorControls;
    struct Case {
        RirivGrade grade;
        Filters filters;
    };
    // The rows fix the formulas: temperature is 6500 - 2500 × warmth, contrast is 1 + 0.4 ×
    // contrast, and saturation is 1 + saturation but never below 0. So warmth 0.1 gives 6250,
    // contrast -0.25 gives 0.9, and saturation -1.5 stops at 0. An amount has to exceed 0.005 to
    // count, which is why 0.006 makes controls and 0.004 does not.
    const Case cases[] = {
        {gradeOf(0.004, -0.003, 0), {}},
        {gradeOf(0, 0, 0.005), {}},  // at the threshold: no change
        {gradeOf(0, 0, 0.4), {5500, std::nullopt}},
        {gradeOf(0, 0, -0.4), {7500, std::nullopt}},
        {gradeOf(0.5, 0, 0), {std::nullopt, Controls{1.2, 1}}},
        {gradeOf(0, -1.5, 0), {std::nullopt, Controls{1, 0}}},
        {gradeOf(0, 0.006, 0), {std::nullopt, Controls{1, 1.006}}},
        {gradeOf(-0.25, 0.3, 0.1), {6250, Controls{0.9, 1.3}}},
    };
    for (const Case& c : cases) {
        const Filters got = RirivGrading::filters(c.grade);
        EXPECT_EQ(got.targetNeutralKelvin.has_value(), c.filters.targetNeutralKelvin.has_value());
        // A failed expectation does not stop the test, so both sides are checked before either is
        // read. Below, the assertion has already made both sides agree, and one check is enough.
        if (got.targetNeutralKelvin && c.filters.targetNeutralKelvin) {
            EXPECT_NEAR(*got.targetNeutralKelvin, *c.filters.targetNeutralKelvin, 1e-9);
        }
        ASSERT_EQ(got.colorControls.has_value(), c.filters.colorControls.has_value());
        if (got.colorControls) {
            EXPECT_NEAR(got.colorControls->contrast, c.filters.colorControls->contrast, 1e-9);
            EXPECT_NEAR(got.colorControls->saturation, c.filters.colorControls->saturation, 1e-9);
        }
    }
}

TEST(RirivGradingTest, aGradeThatChangesNothingReturnsTheSameImage)
{
    const QImage image = swatches();
    // A contrast that is not a number counts as no change, so it cannot spread into the pixels.
    // The equal cache key shows that the image is handed back untouched rather than redrawn with
    // the same colours.
    for (const RirivGrade& grade : {gradeOf(0.004, -0.003, 0), gradeOf(0, 0, 0), gradeOf(std::nan(""), 0, 0)}) {
        const QImage graded = RirivGrading::graded(image, grade);
        EXPECT_EQ(graded.cacheKey(), image.cacheKey());
    }
    EXPECT_TRUE(RirivGrading::graded(QImage(), gradeOf(0.5, 0.5, 0.5)).isNull());
}

TEST(RirivGradingTest, warmthContrastAndSaturationMovePixelsTheirWay)
{
    const QImage image = swatches();
    const auto at = [](const QImage& graded, int x) { return graded.pixelColor(x, 0); };

    const QImage warmer = RirivGrading::graded(image, gradeOf(0, 0, 0.4));
    const QImage cooler = RirivGrading::graded(image, gradeOf(0, 0, -0.4));
    // The mid-grey swatch starts with equal channels and has room on both sides, so any gap
    // between red and blue comes from the warmth.
    EXPECT_GT(at(warmer, 1).red() - at(warmer, 1).blue(), 10);
    EXPECT_GT(at(cooler, 1).blue() - at(cooler, 1).red(), 10);
    EXPECT_NEAR(at(warmer, 1).green(), 128, 8);  // a white shift, not a brightness change

    const QImage grey = RirivGrading::graded(image, gradeOf(0, -1, 0));
    const QColor red = at(grey, 3);
    EXPECT_NEAR(red.red(), red.green(), 1);
    EXPECT_NEAR(red.green(), red.blue(), 1);
    // Saturation -1 gives a factor of 0, which leaves just the weighted sum: 42.5 + 42.9 + 4.3 =
    // 89.7. The three weights add up to 1, so a grey pixel keeps its level exactly, as the next
    // check asks.
    EXPECT_NEAR(red.red(), 0.2125 * 200 + 0.7154 * 60 + 0.0721 * 60, 1.5);  // its luma
    EXPECT_EQ(at(grey, 1), QColor(128, 128, 128));

    const QImage punchy = RirivGrading::graded(image, gradeOf(1, 0, 0));  // contrast 1.4
    // Contrast turns around the middle, 127.5: 40 becomes -87.5 × 1.4 + 127.5 = 5, and 215 becomes
    // 250. Both stay inside 0 to 255, so clipping does not hide a wrong factor.
    EXPECT_NEAR(at(punchy, 0).red(), std::lround((40 / 255.0 - 0.5) * 1.4 * 255 + 127.5), 1);
    EXPECT_NEAR(at(punchy, 1).red(), 128, 1);
    EXPECT_NEAR(at(punchy, 2).red(), std::lround((215 / 255.0 - 0.5) * 1.4 * 255 + 127.5), 1);

    const QImage vivid = RirivGrading::graded(image, gradeOf(0, 1, 0));  // saturation 2
    EXPECT_GT(at(vivid, 3).red(), 200);
    EXPECT_LT(at(vivid, 3).green(), 60);
}

TEST(RirivGradingTest, gradingKeepsTheFormatAndCoverage)
{
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixelColor(0, 0, QColor(200, 100, 50, 128));
    // A fully transparent pixel has no colour that could be got back by dividing by its alpha, so
    // it tests that case as well as the kept coverage.
    image.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    const QImage graded = RirivGrading::graded(image, gradeOf(0.3, -0.5, 0.3));
    EXPECT_EQ(graded.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(graded.pixelColor(0, 0).alpha(), 128);
    EXPECT_EQ(graded.pixelColor(1, 0).alpha(), 0);

    const QImage opaque = RirivGrading::graded(swatches(QImage::Format_RGB32), gradeOf(0.3, 0, 0));
    EXPECT_EQ(opaque.format(), QImage::Format_RGB32);
}

TEST(RirivGradingTest, grainTilesAreFixedGreyNoise)
{
    const QList<QImage> tiles = RirivGrading::grainTiles(QSizeF(100, 60), 3);
    ASSERT_EQ(tiles.size(), 3);
    for (const QImage& tile : tiles) {
        // A tile is 1.5 times the given size each way, so 100 × 60 becomes 150 × 90.
        EXPECT_EQ(tile.size(), QSize(150, 90));
        EXPECT_EQ(tile.format(), QImage::Format_Grayscale8);
        int lowest = 255, highest = 0;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) {
                lowest = std::min<int>(lowest, tile.constScanLine(y)[x]);
                highest = std::max<int>(highest, tile.constScanLine(y)[x]);
            }
        // Noise levels are a remainder of 40 added to 108, so they run from 108 to 147. The 13500
        // pixels of a tile are enough to meet both ends, and the fixed sequence makes that the
        // same on every run.
        EXPECT_EQ(lowest, 108);
        EXPECT_EQ(highest, 147);
    }
    EXPECT_NE(tiles[0], tiles[1]);

    // The first pixel of tile 0: the generator's state 9973 advanced once.
    const quint64 state = 9973ull * 6364136223846793005ull + 1442695040888963407ull;
    EXPECT_EQ(tiles[0].constScanLine(0)[0], int(((state >> 33) & 255) % 40 + 108));
    // The second row continues the sequence where the first ended.
    quint64 walk = 9973;
    // This advances 151 times: the first row uses 150 states, and the next belongs to the second
    // row. Bytes that pad a scan line must not use up a state.
    for (int i = 0; i <= 150; ++i)
        walk = walk * 6364136223846793005ull + 1442695040888963407ull;
    EXPECT_EQ(tiles[0].constScanLine(1)[0], int(((walk >> 33) & 255) % 40 + 108));

    EXPECT_EQ(RirivGrading::grainTiles(QSizeF(100, 60), 3), tiles);  // every film of a size alike
    // A count of 0 still gives one tile, while a size that is zero or not a number gives none.
    EXPECT_EQ(RirivGrading::grainTiles(QSizeF(100, 60), 0).size(), 1);
    EXPECT_EQ(RirivGrading::grainTiles(QSizeF(0.7, 0.9), 1).front().size(), QSize(1, 1));
    EXPECT_TRUE(RirivGrading::grainTiles(QSizeF(0, 60), 2).isEmpty());
    EXPECT_TRUE(RirivGrading::grainTiles(QSizeF(std::nan(""), 60), 2).isEmpty());
}

TEST(RirivGradingTest, aFullGradeIsTheWarmthFollowedByTheControls)
{
    // Mid-range colours, so the warmth alone clips none of them.
    QImage image(6, 1, QImage::Format_RGB32);
    const QColor colours[] = {QColor(60, 70, 80), QColor(128, 128, 128), QColor(180, 90, 40),
                              QColor(40, 120, 170), QColor(200, 190, 120), QColor(20, 30, 25)};
    for (int x = 0; x < 6; ++x)
        image.setPixelColor(x, 0, colours[x]);
    // The grades differ in warmth, so the trace tells them apart.
    for (const RirivGrade& grade : {gradeOf(0.5, -0.3, 0.4), gradeOf(-0.6, 0.8, -0.7), gradeOf(1, 1, 1)}) {
        SCOPED_TRACE(grade.warmth);
        const QImage full = RirivGrading::graded(image, grade);
        const QImage stepwise =
            RirivGrading::graded(RirivGrading::graded(image, gradeOf(0, 0, grade.warmth)),
                                 gradeOf(grade.contrast, grade.saturation, 0));
        for (int x = 0; x < 6; ++x) {
            const QColor a = full.pixelColor(x, 0);
            const QColor b = stepwise.pixelColor(x, 0);
            // The stepwise result rounds to whole levels in between; the full grade does not.
            EXPECT_NEAR(a.red(), b.red(), 2) << x;
            EXPECT_NEAR(a.green(), b.green(), 2) << x;
            EXPECT_NEAR(a.blue(), b.blue(), 2) << x;
        }
    }

    // A warmed white's red goes beyond white before the controls: a lower contrast then brings back
    // more of it than it would of a red clipped in between.
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QColor soft = RirivGrading::graded(white, gradeOf(-1, 0, 0.6)).pixelColor(0, 0);
    const QColor clipped =
        RirivGrading::graded(RirivGrading::graded(white, gradeOf(0, 0, 0.6)), gradeOf(-1, 0, 0)).pixelColor(0, 0);
    EXPECT_EQ(clipped.red(), 204);  // 255 at contrast 0.6
    // To end above 209 at contrast 0.6, the red must have stood above (209 - 127.5) / 0.6 + 127.5
    // = 263 before the controls. So this fails if the warmed colour is clipped to 255 in between.
    EXPECT_GT(soft.red(), clipped.red() + 5);
}
