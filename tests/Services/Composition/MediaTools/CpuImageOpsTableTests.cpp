/*
 * Runs CpuImageOps steps and a plain float version of the same steps on one synthetic picture, and
 * accepts a difference of at most 1 per channel. A reference step takes a private copy of the
 * pixels, turns it into floats (as stored or as linear light), does its arithmetic on whole planes
 * and goes back to 8 bits, taking alpha from the copy. Steps that work on linear light must leave
 * through the function that applies the sRGB curve again; the others skip it. A second test checks
 * that a step writes to a new picture and leaves its input alone.
 */
#include "Services/Composition/MediaTools/CpuImageOps.h"
#include "Services/Composition/MediaTools/WhiteShift.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// The colour steps (and the vignette) run on 8-bit values through tables and single passes; these
// are the same steps worked out plainly on float planes, as they were first written. Both must give the same picture.
namespace {

// Weights are named and applied in the order blue, green, red, because a 32-bit ARGB pixel lies in
// memory as B, G, R, A on little-endian machines. They add up to 1, so a grey has its own value as
// luma.
constexpr float kRefLumaB = 0.0722f;
constexpr float kRefLumaG = 0.7152f;
constexpr float kRefLumaR = 0.2126f;

// Gives a matrix header over the image's own memory, without copying, so writes through it change
// the image and the image must outlive it. The line length is passed as the step, so rows are
// found by the image's own stride.
cv::Mat refWrap(QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, image.bits(), size_t(image.bytesPerLine()));
}

QImage refWorking(const QImage& image)
{
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Converting to a format the image already has returns a shared copy; detaching gives this one
    // its own pixels before raw pointers into it are taken.
    copy.detach();
    return copy;
}

// Scales bytes to 0..1 with the sRGB curve left in, so 51 becomes 0.2. Meant for steps that work
// on encoded values.
cv::Mat refEncoded(QImage& pixels)
{
    cv::Mat values;
    refWrap(pixels).convertTo(values, CV_32FC4, 1 / 255.0);
    return values;
}

// Decodes to linear light through a four-channel table, where each channel of a pixel looks up its
// own column. Alpha is no light value, so its column holds plain v / 255.
cv::Mat refLinear(QImage& pixels)
{
    cv::Mat lut(1, 256, CV_32FC4);
    for (int i = 0; i < 256; ++i) {
        const double v = i / 255.0;
        // The sRGB decoding curve: bytes 0 to 10 lie on the straight part (10 / 255 = 0.039), the
        // rest on the power part, where 128 gives about 0.216.
        const float l = float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        lut.at<cv::Vec4f>(0, i) = cv::Vec4f(l, l, l, float(v));
    }
    cv::Mat values;
    cv::LUT(refWrap(pixels), lut, values);
    return values;
}

QImage refPicture(const cv::Mat& values, QImage& original)
{
    QImage result(original.size(), QImage::Format_ARGB32_Premultiplied);
    cv::Mat out = refWrap(result);
    // The target already has the right size and type, so the conversion writes straight into the
    // result's memory. It rounds and saturates: 1.2 becomes 255 and -0.1 becomes 0, which is why
    // callers need not clamp.
    values.convertTo(out, CV_8UC4, 255);
    // Copies channel 3 to channel 3, so whatever the arithmetic did to alpha is replaced by the
    // original's.
    const int alpha[] = {3, 3};
    const cv::Mat source = refWrap(original);
    cv::mixChannels(&source, 1, &out, 1, alpha, 1);
    return result;
}

QImage refEncodedPicture(const cv::Mat& linear, QImage& original)
{
    // As a single channel, one scalar bound applies to each value alike; the clone keeps the
    // clamping below out of the caller's matrix. Alpha goes through the curve too, but refPicture
    // overwrites it.
    cv::Mat flat = linear.reshape(1).clone();
    // Clamping has to come before the power: a negative base with a fractional exponent gives NaN.
    cv::max(flat, 0, flat);
    cv::min(flat, 1, flat);
    cv::Mat curved;
    cv::pow(flat, 1 / 2.4, curved);
    curved = curved * 1.055 - 0.055;
    const cv::Mat straight = flat * 12.92;
    // Values up to 0.0031308 take the straight part of the curve instead. At 0 the power part
    // would give -0.055, the straight part gives 0.
    straight.copyTo(curved, flat <= 0.0031308);
    return refPicture(curved.reshape(4), original);
}

// Weighs the colour channels into a single-channel plane and gives alpha no weight; pure red comes
// out as 0.2126.
cv::Mat refLuma(const cv::Mat& values)
{
    cv::Mat luma;
    cv::transform(values, luma, cv::Matx14f(kRefLumaB, kRefLumaG, kRefLumaR, 0));
    return luma;
}

QImage refWhitePoint(const QImage& image, std::array<double, 3> gains)
{
    QImage pixels = refWorking(image);
    cv::Mat values = refEncoded(pixels);
    // The gains arrive as red, green, blue and are turned round for the stored order. With 0.8, 1,
    // 1.3 a red of 200 becomes 160 and a blue of 200 saturates at 255.
    cv::multiply(values, cv::Scalar(gains[2], gains[1], gains[0], 1), values);
    return refPicture(values, pixels);
}

QImage refTemperature(const QImage& image, double kelvin, double tint)
{
    // The wanted light goes first and 6500 second, the reverse of the order in which the cases
    // pass them to temperatureAndTint.
    const WhiteShift::Mat3 m = WhiteShift::matrix({kelvin, tint}, {6500, 0});
    cv::Matx44f stored = cv::Matx44f::zeros();
    // Flips rows and columns from red-first to blue-first: m[0][2], what blue adds to red, lands
    // in stored(2, 0).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            stored(2 - r, 2 - c) = float(m[size_t(r)][size_t(c)]);
    stored(3, 3) = 1;
    QImage pixels = refWorking(image);
    cv::Mat shifted;
    cv::transform(refLinear(pixels), shifted, stored);
    return refEncodedPicture(shifted, pixels);
}

QImage refExposure(const QImage& image, double stops)
{
    // A stop is a doubling of linear light: 0.4 gives a gain of about 1.32, and -1.5 about 0.354.
    const double gain = std::exp2(stops);
    QImage pixels = refWorking(image);
    cv::Mat values = refLinear(pixels);
    cv::multiply(values, cv::Scalar(gain, gain, gain, 1), values);
    return refEncodedPicture(values, pixels);
}

// Scales each pixel by a gain that depends on the blurred luma around it rather than on its own,
// so fine detail inside a dark or bright area is scaled together.
QImage refHighlightShadow(const QImage& image, double shadowAmount, double highlightAmount, double radius)
{
    QImage pixels = refWorking(image);
    cv::Mat values = refEncoded(pixels);
    cv::Mat around = refLuma(values);
    // The radius serves as sigma and the kernel size follows from it. Replicating the border keeps
    // the edges from being darkened by pixels outside the frame.
    cv::GaussianBlur(around, around, cv::Size(0, 0), radius, radius, cv::BORDER_REPLICATE);
    cv::max(around, 0, around);
    cv::min(around, 1, around);
    const double lift = std::max(shadowAmount, 0.0) * 2;
    // A highlightAmount of 1 holds nothing back, and 0.3 gives 0.7 * 0.6 = 0.42. Negative shadow
    // amounts likewise count as no lift.
    const double holdBack = std::clamp(1 - highlightAmount, 0.0, 1.0) * 0.6;
    cv::Mat dark = 1 - around;
    cv::Mat gain = 1 + lift * dark.mul(dark);
    cv::Mat kept = 1 - holdBack * around.mul(around);
    // With a lift of 2, a hold-back of 0.42 and surroundings of 0.25, the gain is 2.125 * 0.974,
    // about 2.07.
    cv::Mat g = gain.mul(kept);
    cv::Mat ones = cv::Mat::ones(g.size(), CV_32F);
    cv::Mat gains;
    cv::merge(std::vector<cv::Mat>{g, g, g, ones}, gains);
    cv::multiply(values, gains, values);
    return refPicture(values, pixels);
}

QImage refColorControls(const QImage& image, double contrast, double saturation, double brightness)
{
    const float c = float(contrast);
    const float s = float(saturation);
    const float luma[3] = {kRefLumaB, kRefLumaG, kRefLumaR};
    // The fifth column is a constant that cv::transform adds to each output channel.
    cv::Matx<float, 4, 5> m = cv::Matx<float, 4, 5>::zeros();
    for (int r = 0; r < 3; ++r) {
        // Blends the identity with the luma weights: saturation 1 leaves the colours, 0 makes each
        // row the luma. At 0.3 the diagonal entry for red is 0.3 + 0.7 * 0.2126, about 0.449,
        // before contrast.
        for (int k = 0; k < 3; ++k)
            m(r, k) = c * ((r == k ? s : 0) + (1 - s) * luma[k]);
        // Contrast turns about 0.5, after brightness is added. For contrast 0.8 and brightness 0.1
        // the offset is 0.18, so 0.5 becomes 0.4 + 0.18 = 0.58.
        m(r, 4) = c * float(brightness) - 0.5f * c + 0.5f;
    }
    m(3, 3) = 1;
    QImage pixels = refWorking(image);
    cv::Mat controlled;
    cv::transform(refEncoded(pixels), controlled, m);
    return refPicture(controlled, pixels);
}

QImage refVibrance(const QImage& image, double amount)
{
    QImage pixels = refWorking(image);
    cv::Mat values = refEncoded(pixels);
    std::vector<cv::Mat> planes;
    cv::split(values, planes);
    cv::Mat most = cv::max(cv::max(planes[0], planes[1]), planes[2]);
    cv::Mat least = cv::min(cv::min(planes[0], planes[1]), planes[2]);
    // The further apart a pixel's channels are, the less it changes: a spread of 1 gives a factor
    // of 1, while a grey gets the full 1 + amount.
    cv::Mat factor = 1 + amount * (1 - (most - least));
    // A factor below 0 would push colours through grey to their opposites.
    cv::max(factor, 0, factor);
    const cv::Mat luma = refLuma(values);
    // Luma and factor are finished matrices by now, so overwriting one plane does not feed a
    // changed channel into the next.
    for (int i = 0; i < 3; ++i)
        planes[size_t(i)] = luma + (planes[size_t(i)] - luma).mul(factor);
    cv::merge(planes, values);
    return refPicture(values, pixels);
}

QImage refVignette(const QImage& image, double intensity, double radius)
{
    QImage pixels = refWorking(image);
    cv::Mat values = refLinear(pixels);
    // Half the diagonal, so the squared distance reaches 1 at the corners; for 96 × 64 that is
    // about 57.7 pixels.
    const double reach = 0.5 * std::hypot(double(pixels.width()), double(pixels.height()));
    cv::Mat gain(pixels.height(), pixels.width(), CV_32F);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            // Half a pixel is added to measure from pixel centres, which keeps the falloff
            // symmetrical.
            const double d2 = std::pow((x + 0.5 - pixels.width() / 2.0) / reach, 2) +
                              std::pow((y + 0.5 - pixels.height() / 2.0) / reach, 2);
            // A negative intensity brightens: -0.7 with radius 2 nears 1.7 at the corners, where
            // 0.9 nears 0.1. The floor of 0 stops a strong vignette from giving negative light.
            gain.at<float>(y, x) = float(std::max(1 - intensity * radius / 2 * d2, 0.0));
        }
    cv::Mat ones = cv::Mat::ones(gain.size(), CV_32F);
    cv::Mat gains;
    cv::merge(std::vector<cv::Mat>{gain, gain, gain, ones}, gains);
    cv::multiply(values, gains, values);
    return refEncodedPicture(values, pixels);
}

// Every 8-bit value in each channel, in mixed company, plus a grainy photo-like stretch.
QImage tableTestPicture()
{
    QImage image(96, 64, QImage::Format_ARGB32_Premultiplied);
    // A fixed seed gives the same grain on each run.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int i = y * image.width() + x;
            // The first eight rows hold three rounds of 256 pixels. Red runs up and blue down;
            // green steps by 7, which is odd and so still meets each value once, and moves on by
            // 85 a round: v = 10 in the second round gives 155.
            if (i < 256 * 3) {
                const int v = i % 256;
                image.setPixel(x, y, qRgb(v, (v * 7 + i / 256 * 85) % 256, 255 - v));
            } else {
                const int base = 40 + x + y;
                image.setPixel(x, y, qRgb(std::clamp(base + int(random.bounded(40)), 0, 255),
                                          std::clamp(base + int(random.bounded(30)) - 10, 0, 255),
                                          std::clamp(base + int(random.bounded(20)) - 20, 0, 255)));
            }
        }
    return image;
}

// The largest difference of any channel at any pixel.
int largestDifference(const QImage& a, const QImage& b)
{
    // One more than two bytes can differ, so pictures of unequal size fail whatever tolerance is
    // used.
    if (a.size() != b.size())
        return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

}  // namespace

TEST(CpuImageOpsTableTest, ColourStepsMatchTheirPlainFloatForm)
{
    const CpuImageOps ops;
    const QImage picture = tableTestPicture();
    struct Case {
        const char* name;
        std::function<QImage(const QImage&)> fast;
        std::function<QImage(const QImage&)> plain;
    };
    // The numbers in a pair must agree, so change both sides together.
    const std::vector<Case> cases = {
        {"white point", [&](const QImage& i) { return ops.whitePoint(i, {0.8, 1, 1.3}); },
         [](const QImage& i) { return refWhitePoint(i, {0.8, 1, 1.3}); }},
        {"warmer", [&](const QImage& i) { return ops.temperatureAndTint(i, {6500, 0}, {5200, 8}); },
         [](const QImage& i) { return refTemperature(i, 5200, 8); }},
        {"cooler", [&](const QImage& i) { return ops.temperatureAndTint(i, {6500, 0}, {9000, -20}); },
         [](const QImage& i) { return refTemperature(i, 9000, -20); }},
        {"brighter", [&](const QImage& i) { return ops.exposure(i, 0.4); },
         [](const QImage& i) { return refExposure(i, 0.4); }},
        {"darker", [&](const QImage& i) { return ops.exposure(i, -1.5); },
         [](const QImage& i) { return refExposure(i, -1.5); }},
        {"shadows and highlights", [&](const QImage& i) { return ops.highlightShadow(i, 0.2, 1 - 0.07, 3); },
         [](const QImage& i) { return refHighlightShadow(i, 0.2, 1 - 0.07, 3); }},
        {"strong lift", [&](const QImage& i) { return ops.highlightShadow(i, 1, 0.3, 3); },
         [](const QImage& i) { return refHighlightShadow(i, 1, 0.3, 3); }},
        {"contrast", [&](const QImage& i) { return ops.colorControls(i, 1.0375, 1, 0); },
         [](const QImage& i) { return refColorControls(i, 1.0375, 1, 0); }},
        {"less contrast, desaturated, brighter", [&](const QImage& i) { return ops.colorControls(i, 0.8, 0.3, 0.1); },
         [](const QImage& i) { return refColorControls(i, 0.8, 0.3, 0.1); }},
        {"vibrance", [&](const QImage& i) { return ops.vibrance(i, 0.2); },
         [](const QImage& i) { return refVibrance(i, 0.2); }},
        {"vignette removed", [&](const QImage& i) { return ops.vignette(i, -0.7, 2); },
         [](const QImage& i) { return refVignette(i, -0.7, 2); }},
        {"vignette added", [&](const QImage& i) { return ops.vignette(i, 0.9, 2); },
         [](const QImage& i) { return refVignette(i, 0.9, 2); }},
        {"muted", [&](const QImage& i) { return ops.vibrance(i, -0.8); },
         [](const QImage& i) { return refVibrance(i, -0.8); }},
    };
    for (const Case& c : cases) {
        const QImage fast = c.fast(picture);
        ASSERT_FALSE(fast.isNull()) << c.name;
        EXPECT_EQ(fast.format(), QImage::Format_ARGB32_Premultiplied) << c.name;
        // One step of difference leaves room for rounding to 8 bits.
        EXPECT_LE(largestDifference(fast, c.plain(picture)), 1) << c.name;
    }
}

TEST(CpuImageOpsTableTest, AColourStepLeavesItsInputAsItWas)
{
    const CpuImageOps ops;
    const QImage picture = tableTestPicture();
    // A deep copy; plain assignment would share the pixels and change along with them.
    const QImage before = picture.copy();
    const QImage shifted = ops.temperatureAndTint(picture, {6500, 0}, {5200, 8});
    EXPECT_NE(shifted.constBits(), picture.constBits());
    EXPECT_EQ(largestDifference(picture, before), 0);
}
