/*
 * Checks the frames a parallax renderer draws, mostly by exact pixel equality, so a change in its
 * rounding shows up here. stillRendererOf builds a renderer in which nothing moves, and
 * filmRendererOf one with push, parallax and overscan switched on, its work bytes made from a
 * still. Tests then set single fields, call frame(t), and compare the result with known pixels,
 * with another renderer's frame, or with formulaFrame, which works out the same picture without
 * calling the renderer.
 */
#include "Services/Composition/Depth/ParallaxRenderer.h"

#include <QColor>
#include <QPainter>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <random>

namespace {

// A renderer of `work` (red, green, blue, alpha bytes per pixel) with no motion of its own.
ParallaxRenderer stillRendererOf(const QByteArray& work, int width, int height, QSizeF renderSize)
{
    return ParallaxRenderer{.work = work,
                            .workW = width,
                            .workH = height,
                            .depth = DepthMap{{0.5f}, 1, 1},
                            .renderSize = renderSize,
                            .pushAmp = 0,
                            .parallaxAmp = 0,
                            .overscan = 1};
}

// An opaque picture with a one-pixel red frame and a grey gradient inside it.
QImage framedGradientStill(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // Runs from 40 up to less than 190, so that neither the grey nor the blue made from it
            // overflows a byte, and no inner pixel can be the border's red.
            const int grey = 40 + 150 * x / width;
            image.setPixel(x, y, edge ? qRgb(255, 0, 0) : qRgb(grey, grey, grey + 20));
        }
    return image;
}

DepthMap randomDepthMap(int width, int height)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> unit(0, 1);
    DepthMap map{QList<float>(width * height), width, height};
    for (float& v : map.values)
        v = unit(generator);
    return map;
}

ParallaxRenderer filmRendererOf(const QImage& still, DepthMap depth, QSizeF renderSize)
{
    const QSize working = ParallaxRenderer::workingSize(still.size());
    return ParallaxRenderer{.work = ParallaxRenderer::workingImage(still, working),
                            .workW = working.width(),
                            .workH = working.height(),
                            .depth = std::move(depth),
                            .renderSize = renderSize,
                            .pushAmp = 0.05,
                            .parallaxAmp = 0.1,
                            .overscan = 1.06};
}

// The column of the darkest pixel of row y between columns from and to.
int darkestColumn(const QImage& image, int y, int from, int to)
{
    // The comparison is strict, so the leftmost of equally dark pixels wins, and a row of one
    // colour gives from. Column to is not looked at.
    int best = from;
    for (int x = from; x < to; ++x)
        if (qGray(image.pixel(x, y)) < qGray(image.pixel(best, y)))
            best = x;
    return best;
}

// The frame worked out pixel by pixel the plainest way, straight from the formulas.
QImage formulaFrame(const ParallaxRenderer& r, double t)
{
    const int W = int(r.renderSize.width()), H = int(r.renderSize.height());
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    // The larger of the two ratios makes the picture cover the frame. For 37 by 23 pixels shown at
    // 64 by 36 it is 64 / 37 = 1.730; an overscan of 1.06 makes that 1.834, and a push of 0.05
    // makes it 1.925 at t = 1.
    const double s = r.overscan * std::max(double(W) / r.workW, double(H) / r.workH) * (1 + r.pushAmp * t);
    const double a = t * r.parallaxAmp;
    // Through quint8, because char may be signed and a byte such as 200 would then read as a
    // negative number.
    const auto p = [&](int x, int y, int c) { return int(quint8(r.work[(y * r.workW + x) * 4 + c])); };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The depth is looked up where the pixel would fall without parallax, since the
            // parallax scale itself depends on that depth. It is one lookup, not a search for a
            // consistent position.
            const double bx = r.workW / 2.0 + (x - W / 2.0) / s, by = r.workH / 2.0 + (y - H / 2.0) / s;
            const int column = std::clamp(int(bx / r.workW * r.depth.width), 0, r.depth.width - 1);
            const int row = std::clamp(int(by / r.workH * r.depth.height), 0, r.depth.height - 1);
            const double d = r.depth.values[row * r.depth.width + column];
            // A depth of 0.5 leaves the scale alone. With a = 0.1, the nearest depth, 1, gives a
            // factor of 1.05 and the farthest, 0, gives 0.95.
            const double s2 = s * (1 + a * (d - 0.5));
            const double sx = std::clamp(r.workW / 2.0 + (x - W / 2.0) / s2, 0.0, r.workW - 1.0);
            const double sy = std::clamp(r.workH / 2.0 + (y - H / 2.0) / s2, 0.0, r.workH - 1.0);
            const int x0 = int(sx), x1 = std::min(x0 + 1, r.workW - 1), y0 = int(sy), y1 = std::min(y0 + 1, r.workH - 1);
            const double fx = sx - x0, fy = sy - y0;
            int v[4];
            for (int c = 0; c < 4; ++c) {
                const double top = p(x0, y0, c) + fx * (p(x1, y0, c) - p(x0, y0, c));
                const double bottom = p(x0, y1, c) + fx * (p(x1, y1, c) - p(x0, y1, c));
                v[c] = int(std::clamp(top + fy * (bottom - top), 0.0, 255.0));
            }
            image.setPixel(x, y, qRgba(v[0], v[1], v[2], v[3]));
        }
    return image;
}

}  // namespace

TEST(ParallaxRendererTest, aFrameOfTheWorkingSizeWithoutMotionIsTheWorkingImage)
{
    // Two rows of three pixels: red, green, blue, alpha each (premultiplied, some translucent).
    const QByteArray work = QByteArray::fromHex("ff0000ff" "00ff00ff" "0000ffff"
                                                "40302080" "10203040" "00000000");
    const QImage frame = stillRendererOf(work, 3, 2, QSizeF(3, 2)).frame(0.7);
    ASSERT_EQ(frame.size(), QSize(3, 2));
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
    const QRgb expected[2][3] = {{qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 255), qRgba(0, 0, 255, 255)},
                                 {qRgba(0x40, 0x30, 0x20, 0x80), qRgba(0x10, 0x20, 0x30, 0x40), 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(frame.pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(ParallaxRendererTest, samplesBilinearlyAndTruncatesEachComponent)
{
    // Twice as wide as the picture: columns fall on 0, 0.5, 1 and 1.5 (kept at the last pixel).
    const QByteArray work = QByteArray::fromHex("000ac8ff" "ff1564ff");
    const QImage frame = stillRendererOf(work, 2, 1, QSizeF(4, 1)).frame(0);
    ASSERT_EQ(frame.size(), QSize(4, 1));
    // The scale is 2, so column 1 lies halfway between the two pixels: 127.5, 15.5 and 150 become
    // 127, 15 and 150. Column 3 would fall at 1.5 and is held at 1.
    const QRgb expected[] = {qRgb(0, 10, 200), qRgb(127, 15, 150), qRgb(255, 21, 100), qRgb(255, 21, 100)};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(frame.pixel(x, 0), expected[x]) << x;
}

TEST(ParallaxRendererTest, theWholePixelsOfTheRenderSizeMakeTheFrame)
{
    const ParallaxRenderer renderer = filmRendererOf(framedGradientStill(40, 30), randomDepthMap(4, 3), QSizeF());
    // A side that truncates to 0, as 0.9 does, or is negative gives a null frame, and so does a
    // width of 1e12, too large for an int. Otherwise fractions are dropped: 16.7 by 9.2 gives 16
    // by 9.
    const struct {
        QSizeF size;
        QSize frame;  // empty: no frame
    } cases[] = {
        {{0, 720}, {}},         {{1280, 0}, {}},    {{0.9, 720}, {}},   {{-4, 5}, {}},
        {{1.9, 1.9}, {1, 1}}, {{16.7, 9.2}, {16, 9}}, {{1e12, 10}, {}},
    };
    for (const auto& c : cases) {
        ParallaxRenderer sized = renderer;
        sized.renderSize = c.size;
        const QImage frame = sized.frame(0.5);
        EXPECT_EQ(frame.isNull(), c.frame.isEmpty()) << c.size.width() << "x" << c.size.height();
        if (!c.frame.isEmpty()) {
            EXPECT_EQ(frame.size(), c.frame);
        }
    }
}

TEST(ParallaxRendererTest, workingSizeCapsTheLongerSideAndTruncates)
{
    // The longer side is cut to 2200 and the other follows, but not below 1: for 1 by 5000 the
    // scale is 0.44 and the width would be 0. For 4032 by 3024 the exact height is 1650, but the
    // floating-point result ends just under it and truncation gives 1649; an exact integer formula
    // would fail here.
    const struct {
        QSize still, working;
    } cases[] = {
        {{4400, 2000}, {2200, 1000}}, {{1000, 800}, {1000, 800}}, {{4032, 3024}, {2200, 1649}},
        {{4000, 3000}, {2200, 1650}}, {{800, 600}, {800, 600}},   {{2000, 4400}, {1000, 2200}},
        {{1, 5000}, {1, 2200}},       {{0, 0}, {1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParallaxRenderer::workingSize(c.still), c.working) << c.still.width() << "x" << c.still.height();
}

TEST(ParallaxRendererTest, theWorkingImageIsTheStillRedrawnAsPremultipliedRgba)
{
    QImage still(2, 1, QImage::Format_ARGB32);
    still.setPixel(0, 0, qRgba(255, 0, 0, 255));
    still.setPixel(1, 0, qRgba(200, 100, 50, 128));
    const QImage premultiplied = still.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Two pixels of 4 bytes in one row, so no row padding can come between them. The
    // half-transparent pixel has its colours scaled by 128 / 255, for example 200 to about 100.
    const QByteArray expected(reinterpret_cast<const char*>(premultiplied.constBits()), 8);
    EXPECT_EQ(ParallaxRenderer::workingImage(still, QSize(2, 1)), expected);
    EXPECT_EQ(expected.left(4), QByteArray::fromHex("ff0000ff"));

    // Smaller: redrawn smoothly at the working size; nothing to draw: transparent black.
    EXPECT_EQ(ParallaxRenderer::workingImage(framedGradientStill(40, 30), QSize(20, 15)).size(), 20 * 15 * 4);
    EXPECT_EQ(ParallaxRenderer::workingImage(QImage(), QSize(3, 2)), QByteArray(24, '\0'));
}

TEST(ParallaxRendererTest, atTheStartTheStillCoversTheFrameCentredWithoutDepthEffect)
{
    const QImage still = framedGradientStill(300, 200);
    for (const QSizeF size : {QSizeF(160, 90), QSizeF(90, 160)}) {
        // At t = 0 the parallax term is 0, so a flat and a random map must agree to the pixel. In
        // the 160 by 90 frame the scale is 160 / 300 * 1.06 = 0.565, and column 0 samples the
        // still near x = 8.5, well inside its red border.
        const QImage flat = filmRendererOf(still, DepthMap{{0.5f}, 1, 1}, size).frame(0);
        const QImage deep = filmRendererOf(still, randomDepthMap(37, 28), size).frame(0);
        EXPECT_EQ(flat, deep) << size.width();
        // Opaque everywhere, and the still's red border is cropped away by the overscan.
        bool covered = true, borderShown = false;
        for (int y = 0; y < flat.height(); ++y)
            for (int x = 0; x < flat.width(); ++x) {
                covered = covered && qAlpha(flat.pixel(x, y)) == 255;
                borderShown = borderShown || flat.pixel(x, y) == qRgb(255, 0, 0);
            }
        EXPECT_TRUE(covered) << size.width();
        EXPECT_FALSE(borderShown) << size.width();
    }
}

TEST(ParallaxRendererTest, theFarthestDepthAtTheEndStillCoversTheFrame)
{
    // The smallest pixel scale there is: t = 1, d = 0, parallax twice the film's.
    ParallaxRenderer renderer = filmRendererOf(framedGradientStill(300, 200), DepthMap{{0.0f}, 1, 1}, QSizeF(160, 90));
    // Overscan, push and depth multiply to 1.06 * 1.05 * 0.9 = 1.0017, which is just enough: the
    // left column samples near x = 0.25. A product below 1 would sample past the edge, where
    // clamping repeats the red border.
    renderer.parallaxAmp = 0.2;
    const QImage frame = renderer.frame(1);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            ASSERT_NE(frame.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
}

TEST(ParallaxRendererTest, aMiddleDepthEverywhereGivesThePlainPush)
{
    const QImage still = framedGradientStill(300, 200);
    // The value 0.5 is exact in binary, so the depth factor is exactly 1 and the frames can be
    // compared for equality.
    ParallaxRenderer middle = filmRendererOf(still, DepthMap{QList<float>(12, 0.5f), 4, 3}, QSizeF(120, 80));
    ParallaxRenderer plain = middle;
    plain.parallaxAmp = 0;
    for (const double t : {0.3, 1.0})
        EXPECT_EQ(middle.frame(t), plain.frame(t)) << t;
    // And the push itself moves the picture.
    EXPECT_NE(plain.frame(0), plain.frame(1));
}

TEST(ParallaxRendererTest, nearPartsGrowFasterThanFarOnes)
{
    // White, with dark lines a quarter in from each side; the left half is far, the right near.
    QImage still(200, 100, QImage::Format_ARGB32_Premultiplied);
    still.fill(Qt::white);
    QPainter painter(&still);
    painter.fillRect(50, 0, 1, 100, Qt::black);
    painter.fillRect(150, 0, 1, 100, Qt::black);
    painter.end();
    ParallaxRenderer renderer = filmRendererOf(still, DepthMap{{0.0f, 1.0f}, 2, 1}, QSizeF(200, 100));
    renderer.pushAmp = 0;
    renderer.overscan = 1;
    renderer.parallaxAmp = 0.2;

    const QImage start = renderer.frame(0), end = renderer.frame(1);
    const int farStart = darkestColumn(start, 50, 0, 100), nearStart = darkestColumn(start, 50, 100, 200);
    // The lines start 50 columns from the centre at 100: 50 * 0.9 = 45 puts the far one at 55, and
    // 50 * 1.1 = 55 puts the near one at 155.
    const int farEnd = darkestColumn(end, 50, 0, 100), nearEnd = darkestColumn(end, 50, 100, 200);
    EXPECT_EQ(farStart, 50);
    EXPECT_EQ(nearStart, 150);
    // The far line shrinks toward the centre, the near one grows away from it (by 0.9 and 1.1).
    EXPECT_EQ(farEnd, 55);
    EXPECT_EQ(nearEnd, 155);
}

TEST(ParallaxRendererTest, thePixelsAreTheSameWhateverTheNumberOfWorkers)
{
    const ParallaxRenderer renderer = filmRendererOf(framedGradientStill(300, 200), randomDepthMap(37, 28), QSizeF(192, 108));
    QThreadPool one, four;
    one.setMaxThreadCount(1);
    four.setMaxThreadCount(4);
    const QImage reference = renderer.frame(0.8, &one);
    EXPECT_EQ(renderer.frame(0.8, &four), reference);
    EXPECT_EQ(renderer.frame(0.8), reference);
    EXPECT_NE(renderer.frame(0.2), reference);
}

TEST(ParallaxRendererTest, everyPixelFollowsTheFormulas)
{
    // Random premultiplied pixels (each colour at most its alpha) and random depth.
    std::mt19937 generator(11);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray work(37 * 23 * 4, Qt::Uninitialized);
    for (int i = 0; i < work.size(); i += 4) {
        const int alpha = byte(generator);
        for (int c = 0; c < 3; ++c)
            work[i + c] = char(byte(generator) * alpha / 255);
        work[i + 3] = char(alpha);
    }
    for (const QSizeF size : {QSizeF(64, 36), QSizeF(27, 41), QSizeF(37, 23)}) {
        ParallaxRenderer renderer{.work = work, .workW = 37, .workH = 23, .depth = randomDepthMap(9, 5),
                                  .renderSize = size, .pushAmp = 0.05, .parallaxAmp = 0.6, .overscan = 1.06};
        // The strong parallax of 0.6 and a t past 1 reach the picture's edges: at t = 1.8 a depth
        // of 0 gives a factor of 1 - 1.08 / 2 = 0.46, so samples can run off the picture and have
        // to be clamped.
        for (const double t : {0.0, 0.37, 1.0, 1.8})
            EXPECT_EQ(renderer.frame(t), formulaFrame(renderer, t)) << size.width() << " at " << t;
    }
}
