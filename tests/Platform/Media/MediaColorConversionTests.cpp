/*
 * Converts generated BGRA pictures to I420 and compares the samples with a floating-point
 * reference. The noise helper does the checking itself: it fills a picture from a seed, converts
 * it, compares luma pixel by pixel and chroma by two-by-two block, then returns the planes, so a
 * test may call it for its checks alone. Width and height must be even, and a seed gives the same
 * picture on each run, so a failure repeats.
 */
#include "Platform/Media/MediaColorConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// BT.709 at studio range, worked out in floating point from the standard's own coefficients.
struct Yuv {
    double y, u, v;
};

Yuv bt709(double r, double g, double b)
{
    const double ey = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    // The divisors are 2 × (1 − 0.0722) and 2 × (1 − 0.2126), which bring each difference within
    // ±0.5, so chroma spans 16 to 240 around 128.
    return {16 + 219 * ey / 255, 128 + 224 * (b - ey) / 1.8556 / 255, 128 + 224 * (r - ey) / 1.5748 / 255};
}

struct Planes {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgra, y, u, v;
};

// A picture of random opaque pixels converted at odd strides, so that padding is never touched.
Planes convertedNoise(int width, int height, unsigned seed)
{
    Planes p;
    p.width = width;
    p.height = height;
    const int bgraStride = 4 * width + 12;
    p.bgra.resize(size_t(bgraStride) * height);
    std::mt19937 random(seed);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &p.bgra[size_t(row) * bgraStride + 4 * x];
            const std::uint32_t value = random();
            px[0] = std::uint8_t(value);
            px[1] = std::uint8_t(value >> 8);
            px[2] = std::uint8_t(value >> 16);
            px[3] = 255;
        }
    // Extremes where the fixed point would overflow or clip first.
    p.bgra[0] = p.bgra[1] = p.bgra[2] = 255;
    p.bgra[4] = p.bgra[5] = p.bgra[6] = 0;
    const int yStride = width + 3, cStride = width / 2 + 5;
    // 0xEE is 238, above the 235 that white reaches, so a luma sample written into the padding
    // shows up.
    p.y.assign(size_t(yStride) * height, 0xEE);
    p.u.assign(size_t(cStride) * (height / 2), 0xEE);
    p.v.assign(size_t(cStride) * (height / 2), 0xEE);
    MediaColorConversion::bgraToBt709I420(p.bgra.data(), bgraStride, width, height, p.y.data(), yStride, p.u.data(),
                                          cStride, p.v.data(), cStride);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* in = &p.bgra[size_t(row) * bgraStride];
        for (int x = 0; x < width; ++x) {
            const Yuv want = bt709(in[4 * x + 2], in[4 * x + 1], in[4 * x]);
            // Rounding to a whole number costs up to 0.5, which leaves 0.1 for the converter's own
            // arithmetic.
            EXPECT_NEAR(p.y[size_t(row) * yStride + x], want.y, 0.6) << "luma at " << x << "," << row;
        }
        EXPECT_EQ(p.y[size_t(row) * yStride + width], 0xEE) << "luma padding of row " << row;
    }
    for (int row = 0; row + 1 < height; row += 2) {
        const std::uint8_t* a = &p.bgra[size_t(row) * bgraStride];
        const std::uint8_t* b = a + bgraStride;
        for (int x = 0; x < width / 2; ++x) {
            // One chroma sample covers two pixels of four bytes in each of two rows, hence the
            // step of 8; c is 0 for blue, 1 for green and 2 for red.
            const auto mean = [&](int c) {
                return (a[8 * x + c] + a[8 * x + 4 + c] + b[8 * x + c] + b[8 * x + 4 + c]) / 4.0;
            };
            const Yuv want = bt709(mean(2), mean(1), mean(0));
            const size_t at = size_t(row / 2) * cStride + x;
            EXPECT_NEAR(p.u[at], want.u, 0.6) << "blue difference at " << x << "," << row;
            EXPECT_NEAR(p.v[at], want.v, 0.6) << "red difference at " << x << "," << row;
        }
        EXPECT_EQ(p.u[size_t(row / 2) * cStride + width / 2], 0xEE) << "chroma padding of row " << row;
    }
    return p;
}

// Widths whose tails fall after every run of eight pixels, and one narrower than a run.
TEST(MediaColorConversionTest, everySampleIsTheStandardsValueWhateverTheWidth)
{
    for (const int width : {2, 6, 8, 10, 16, 30, 1922}) {
        SCOPED_TRACE(width);
        convertedNoise(width, 6, unsigned(width));
    }
}

TEST(MediaColorConversionTest, blackWhiteAndGreyLandOnTheStudioRange)
{
    const Planes white = convertedNoise(2, 2, 1);  // its first pixel is white, its second black
    EXPECT_EQ(white.y[0], 235);
    EXPECT_EQ(white.y[1], 16);
    std::vector<std::uint8_t> grey(16 * 2 * 4, 128);
    std::vector<std::uint8_t> y(32), u(8), v(8);
    MediaColorConversion::bgraToBt709I420(grey.data(), 64, 16, 2, y.data(), 16, u.data(), 8, v.data(), 8);
    // With equal channels luma is 16 + 219 × 128 / 255, about 125.9, and both differences are
    // zero, leaving chroma at 128.
    for (std::uint8_t sample : y)
        EXPECT_EQ(sample, 126);
    for (size_t i = 0; i < u.size(); ++i) {
        EXPECT_EQ(u[i], 128);
        EXPECT_EQ(v[i], 128);
    }
}

}  // namespace
