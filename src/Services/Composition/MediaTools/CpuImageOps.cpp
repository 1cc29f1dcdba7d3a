#include "Services/Composition/MediaTools/CpuImageOps.h"

#include "Services/Composition/MediaTools/WhiteShift.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kMostZoomSamples = 16;
constexpr double kLongestStreak = 512;  // pixels either way; far beyond any speed blur
// Rec. 709 luma weights in the order pixels lie in memory: blue, green, red, alpha.
constexpr float kLumaB = 0.0722f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaR = 0.2126f;

// A writable copy in the one format every operation hands back.
QImage working(const QImage& image)
{
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy.detach();
    return copy;
}

cv::Mat wrap(QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, image.bits(), size_t(image.bytesPerLine()));
}

// The warp that fetches each output pixel from `source`, edge pixels standing in beyond the frame.
QImage warped(const QImage& image, const cv::Mat& matrix, bool perspective)
{
    if (image.isNull())
        return {};
    QImage source = working(image);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    cv::Mat out = wrap(result);
    const cv::Size size(source.width(), source.height());
    if (perspective)
        cv::warpPerspective(wrap(source), out, matrix, size, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    else
        cv::warpAffine(wrap(source), out, matrix, size, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    return result;
}

double halfDiagonal(const QImage& image)
{
    return 0.5 * std::hypot(double(image.width()), double(image.height()));
}

// The colour steps below work on the 8-bit values straight away, through tables of 256 per channel
// where a channel depends on itself alone and through one tight pass per row where it does not:
// whole-picture float planes cost a frame's worth of memory traffic per operation, several times
// over, and the live look runs them on every frame shown.

// The picture as read: already in the working format it is shared, not copied.
QImage readable(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

cv::Mat wrapRead(const QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

// Linear light of each encoded value.
const std::array<float, 256>& linearOfEncoded()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            t[size_t(i)] = float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

// Linear light to an encoded value, in steps fine enough that even the steep foot of the curve
// rounds as the exact curve would, bar the odd value on a rounding edge.
constexpr int kEncodeSteps = 65535;

double encodedOfLinear(double linear)
{
    const double v = std::clamp(linear, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// The encoded value of each fixed-point step of linear light, 0 … kEncodeSteps.
const uchar* encodingTable()
{
    static const std::vector<uchar> table = [] {
        std::vector<uchar> t(size_t(kEncodeSteps) + 1);
        for (int k = 0; k <= kEncodeSteps; ++k)
            t[size_t(k)] = cv::saturate_cast<uchar>(encodedOfLinear(double(k) / kEncodeSteps) * 255);
        return t;
    }();
    return table.data();
}

// `step` held to 0 … 1 of linear light.
inline uchar encodedStep(const uchar* table, int step)
{
    return table[std::clamp(step, 0, kEncodeSteps)];
}

using ChannelTable = std::array<uchar, 256>;

// Blue, green and red each through their own table; alpha as it was.
QImage throughTables(const QImage& image, const ChannelTable& blue, const ChannelTable& green, const ChannelTable& red)
{
    const QImage source = readable(image);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    cv::Mat lut(1, 256, CV_8UC4);
    for (int i = 0; i < 256; ++i)
        lut.at<cv::Vec4b>(0, i) = cv::Vec4b(blue[size_t(i)], green[size_t(i)], red[size_t(i)], uchar(i));
    cv::Mat out = wrap(result);
    cv::LUT(wrapRead(source), lut, out);
    return result;
}

// `pixel(in, out)` sets out's blue, green and red from in's, both in stored order; alpha is copied.
template <typename Pixel>
QImage eachPixel(const QImage& image, Pixel pixel)
{
    const QImage source = readable(image);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    const int w = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* out = result.scanLine(y);
        for (int x = 0; x < w; ++x, in += 4, out += 4) {
            pixel(in, out);
            out[3] = in[3];
        }
    }
    return result;
}

}  // namespace

QImage CpuImageOps::whitePoint(const QImage& image, std::array<double, 3> gains) const
{
    if (image.isNull())
        return {};
    // On the encoded values, so the sampled colour itself comes out exactly grey.
    const auto scaled = [](double gain) {
        ChannelTable t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = cv::saturate_cast<uchar>(float(i / 255.0f) * float(gain) * 255.0f);
        return t;
    };
    return throughTables(image, scaled(gains[2]), scaled(gains[1]), scaled(gains[0]));
}

QImage CpuImageOps::temperatureAndTint(const QImage& image, QPointF neutral, QPointF targetNeutral) const
{
    if (image.isNull())
        return {};
    // What is white under the target light is shown as the white of the neutral one.
    const WhiteShift::Mat3 m = WhiteShift::matrix({targetNeutral.x(), targetNeutral.y()}, {neutral.x(), neutral.y()});
    // Rows and columns in stored order: blue, green, red.
    std::array<std::array<float, 3>, 3> stored{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const double v = m[size_t(r)][size_t(c)];
            if (!std::isfinite(v))
                return {};
            stored[size_t(2 - r)][size_t(2 - c)] = float(v);
        }
    // Each output channel is a sum of one term per input channel, so each term is a table of 256,
    // in fixed point of the encoding table's steps.
    const std::array<float, 256>& linear = linearOfEncoded();
    std::array<std::array<std::array<int, 256>, 3>, 3> terms{};
    for (size_t k = 0; k < 3; ++k)
        for (size_t c = 0; c < 3; ++c)
            for (size_t i = 0; i < 256; ++i)
                terms[k][c][i] = int(std::lround(double(stored[k][c] * linear[i]) * kEncodeSteps));
    const uchar* encoding = encodingTable();
    return eachPixel(image, [&](const uchar* in, uchar* out) {
        for (size_t k = 0; k < 3; ++k)
            out[k] = encodedStep(encoding, terms[k][0][in[0]] + terms[k][1][in[1]] + terms[k][2][in[2]]);
    });
}

QImage CpuImageOps::exposure(const QImage& image, double stops) const
{
    if (image.isNull())
        return {};
    const double gain = std::exp2(std::clamp(stops, -20.0, 20.0));
    const std::array<float, 256>& linear = linearOfEncoded();
    ChannelTable t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = cv::saturate_cast<uchar>(encodedOfLinear(double(linear[size_t(i)]) * gain) * 255);
    return throughTables(image, t, t, t);
}

QImage CpuImageOps::highlightShadow(const QImage& image, double shadowAmount, double highlightAmount,
                                    double radius) const
{
    if (image.isNull())
        return {};
    // The brightness around each pixel decides how much it is lifted or held back, so fine
    // texture keeps its contrast.
    const QImage source = readable(image);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    const int w = source.width();
    cv::Mat around(source.height(), w, CV_32F);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        auto* luma = around.ptr<float>(y);
        for (int x = 0; x < w; ++x, in += 4)
            luma[x] = (kLumaB * in[0] + kLumaG * in[1] + kLumaR * in[2]) * (1 / 255.0f);
    }
    if (radius > 0)
        cv::GaussianBlur(around, around, cv::Size(0, 0), radius, radius, cv::BORDER_REPLICATE);
    const float lift = float(std::max(shadowAmount, 0.0) * 2);
    const float holdBack = float(std::clamp(1 - highlightAmount, 0.0, 1.0) * 0.6);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* out = result.scanLine(y);
        const auto* luma = around.ptr<float>(y);
        for (int x = 0; x < w; ++x, in += 4, out += 4) {
            const float a = std::clamp(luma[x], 0.0f, 1.0f);
            const float dark = 1 - a;
            const float gain = (1 + lift * dark * dark) * (1 - holdBack * a * a);
            for (int k = 0; k < 3; ++k)
                out[k] = cv::saturate_cast<uchar>(float(in[k]) * gain);
            out[3] = in[3];
        }
    }
    return result;
}

QImage CpuImageOps::colorControls(const QImage& image, double contrast, double saturation, double brightness) const
{
    if (image.isNull())
        return {};
    // Saturation pulls each channel towards the luma, brightness adds, contrast pushes away from
    // mid-grey: one affine map of the encoded values, here in steps of 1/255.
    const float c = float(contrast);
    const float s = float(saturation);
    const float luma[3] = {kLumaB, kLumaG, kLumaR};
    cv::Matx<float, 4, 5> m = cv::Matx<float, 4, 5>::zeros();
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k)
            m(r, k) = c * ((r == k ? s : 0) + (1 - s) * luma[k]);
        m(r, 4) = (c * float(brightness) - 0.5f * c + 0.5f) * 255;
    }
    m(3, 3) = 1;
    if (s == 1) {
        // No channel mixes with another: each goes through its own table.
        const auto mapped = [&m](int r) {
            ChannelTable t{};
            for (int i = 0; i < 256; ++i)
                t[size_t(i)] = cv::saturate_cast<uchar>(m(r, r) * float(i) + m(r, 4));
            return t;
        };
        return throughTables(image, mapped(0), mapped(1), mapped(2));
    }
    const QImage source = readable(image);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    cv::Mat out = wrap(result);
    cv::transform(wrapRead(source), out, m);
    return result;
}

QImage CpuImageOps::vibrance(const QImage& image, double amount) const
{
    if (image.isNull())
        return {};
    // Muted colours (a small spread between their channels) gain the most.
    std::array<float, 256> factors{};
    for (size_t spread = 0; spread < 256; ++spread)
        factors[spread] = float(std::max(1 + amount * (1 - double(spread) / 255), 0.0));
    return eachPixel(image, [&factors](const uchar* in, uchar* out) {
        const int b = in[0];
        const int g = in[1];
        const int r = in[2];
        const float factor = factors[size_t(std::max({b, g, r}) - std::min({b, g, r}))];
        const float luma = kLumaB * float(b) + kLumaG * float(g) + kLumaR * float(r);
        out[0] = cv::saturate_cast<uchar>(luma + (float(b) - luma) * factor);
        out[1] = cv::saturate_cast<uchar>(luma + (float(g) - luma) * factor);
        out[2] = cv::saturate_cast<uchar>(luma + (float(r) - luma) * factor);
    });
}

QImage CpuImageOps::bump(const QImage& image, QPointF centre, double radius, double scale) const
{
    if (image.isNull() || !(radius > 0))
        return {};
    QImage source = working(image);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    cv::Mat mapX(source.height(), source.width(), CV_32F);
    cv::Mat mapY(source.height(), source.width(), CV_32F);
    for (int y = 0; y < source.height(); ++y) {
        auto* mx = mapX.ptr<float>(y);
        auto* my = mapY.ptr<float>(y);
        for (int x = 0; x < source.width(); ++x) {
            const double dx = x + 0.5 - centre.x();
            const double dy = y + 0.5 - centre.y();
            const double t = std::hypot(dx, dy) / radius;
            // Strongest at the centre, fading smoothly to nothing at the radius.
            const double k = t < 1 ? 1 - scale * (1 - t) * (1 - t) : 1;
            mx[x] = float(centre.x() + dx * k - 0.5);
            my[x] = float(centre.y() + dy * k - 0.5);
        }
    }
    cv::Mat out = wrap(result);
    cv::remap(wrap(source), out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return result;
}

QImage CpuImageOps::vignette(const QImage& image, double intensity, double radius) const
{
    if (image.isNull())
        return {};
    // The gain falls with the squared distance from the centre over the half diagonal; it scales
    // linear light, here in the encoding table's fixed point.
    const QImage source = readable(image);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    const double reach = halfDiagonal(source);
    const double centreX = source.width() / 2.0;
    const double centreY = source.height() / 2.0;
    std::vector<float> across(size_t(source.width()));
    for (int x = 0; x < source.width(); ++x)
        across[size_t(x)] = float(std::pow((x + 0.5 - centreX) / reach, 2));
    const float strength = float(intensity * radius / 2);
    const std::array<float, 256>& linear = linearOfEncoded();
    std::array<float, 256> steps{};
    for (size_t i = 0; i < 256; ++i)
        steps[i] = linear[i] * kEncodeSteps;
    const uchar* encoding = encodingTable();
    for (int y = 0; y < source.height(); ++y) {
        const float down = float(std::pow((y + 0.5 - centreY) / reach, 2));
        const uchar* in = source.constScanLine(y);
        uchar* out = result.scanLine(y);
        for (int x = 0; x < source.width(); ++x, in += 4, out += 4) {
            const float gain = std::max(1 - strength * (across[size_t(x)] + down), 0.0f);
            for (int k = 0; k < 3; ++k)
                out[k] = encodedStep(encoding, int(steps[in[k]] * gain + 0.5f));
            out[3] = in[3];
        }
    }
    return result;
}

QImage CpuImageOps::rotateScale(const QImage& image, double radians, double scale) const
{
    if (image.isNull() || !(scale > 0) || !std::isfinite(radians))
        return {};
    // OpenCV turns counter-clockwise on screen for a positive angle. The matrix maps the output
    // back into the source, so it is inverted first.
    const cv::Point2f centre(float(image.width() / 2.0 - 0.5), float(image.height() / 2.0 - 0.5));
    cv::Mat forward = cv::getRotationMatrix2D(centre, radians * 180 / std::numbers::pi, scale);
    cv::Mat inverse;
    cv::invertAffineTransform(forward, inverse);
    return warped(image, inverse, false);
}

QImage CpuImageOps::perspective(const QImage& image, const Quad& corners) const
{
    if (image.isNull())
        return {};
    const float w = float(image.width());
    const float h = float(image.height());
    const cv::Point2f from[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const cv::Point2f to[4] = {{float(corners.topLeft.x()), float(corners.topLeft.y())},
                               {float(corners.topRight.x()), float(corners.topRight.y())},
                               {float(corners.bottomRight.x()), float(corners.bottomRight.y())},
                               {float(corners.bottomLeft.x()), float(corners.bottomLeft.y())}};
    const cv::Mat matrix = cv::getPerspectiveTransform(from, to);
    if (matrix.empty() || cv::determinant(matrix) == 0)
        return {};
    return warped(image, matrix, true);
}

QImage CpuImageOps::zoomBlur(const QImage& image, QPointF centre, double amount) const
{
    if (image.isNull() || !(amount > 0))
        return {};
    // Each sample fetches from a little nearer the centre than the last: a pixel's samples lie on
    // its line to the centre, spread over `amount` pixels at the corners.
    QImage source = working(image);
    const double reach = std::min(amount, kLongestStreak) / std::max(halfDiagonal(image), 1.0);
    const int samples = std::clamp(int(std::ceil(amount)), 2, kMostZoomSamples);
    cv::Mat sum = cv::Mat::zeros(source.height(), source.width(), CV_32FC4);
    cv::Mat sample;
    for (int i = 0; i < samples; ++i) {
        const double s = 1 - reach * i / (samples - 1);
        const cv::Mat m = (cv::Mat_<double>(2, 3) << s, 0, centre.x() * (1 - s), 0, s, centre.y() * (1 - s));
        cv::warpAffine(wrap(source), sample, m, sum.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
        cv::accumulate(sample, sum);
    }
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    cv::Mat out = wrap(result);
    sum.convertTo(out, CV_8UC4, 1.0 / samples);
    return result;
}

QImage CpuImageOps::motionBlur(const QImage& image, double radius, double radians) const
{
    if (image.isNull() || !(radius > 0) || !std::isfinite(radians))
        return {};
    const double r = std::min(radius, kLongestStreak);
    const int half = int(std::ceil(r));
    const int size = 2 * half + 1;
    // A line of equal weights through the kernel's centre, laid down between pixels.
    cv::Mat kernel = cv::Mat::zeros(size, size, CV_32F);
    const int steps = 4 * half + 1;
    for (int i = 0; i < steps; ++i) {
        const double along = -r + 2 * r * i / (steps - 1);
        const double x = half + std::cos(radians) * along;
        const double y = half + std::sin(radians) * along;
        const int x0 = std::clamp(int(std::floor(x)), 0, size - 1);
        const int y0 = std::clamp(int(std::floor(y)), 0, size - 1);
        const int x1 = std::min(x0 + 1, size - 1);
        const int y1 = std::min(y0 + 1, size - 1);
        const float fx = float(x - std::floor(x));
        const float fy = float(y - std::floor(y));
        kernel.at<float>(y0, x0) += (1 - fx) * (1 - fy);
        kernel.at<float>(y0, x1) += fx * (1 - fy);
        kernel.at<float>(y1, x0) += (1 - fx) * fy;
        kernel.at<float>(y1, x1) += fx * fy;
    }
    kernel /= cv::sum(kernel)[0];
    QImage source = working(image);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    cv::Mat out = wrap(result);
    cv::filter2D(wrap(source), out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    return result;
}

QImage CpuImageOps::average(const QList<QImage>& frames) const
{
    if (frames.isEmpty())
        return {};
    if (frames.size() == 1)
        return frames.first();
    const QSize size = frames.first().size();
    cv::Mat sum = cv::Mat::zeros(size.height(), size.width(), CV_32FC4);
    for (const QImage& frame : frames) {
        if (frame.size() != size)
            return {};
        QImage pixels = working(frame);
        cv::accumulate(wrap(pixels), sum);
    }
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    cv::Mat out = wrap(result);
    sum.convertTo(out, CV_8UC4, 1.0 / double(frames.size()));
    return result;
}

QImage CpuImageOps::dissolve(const QImage& from, const QImage& to, double amount) const
{
    if (from.isNull() || to.isNull() || from.size() != to.size())
        return {};
    QImage a = working(from);
    QImage b = working(to);
    QImage result(a.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    cv::Mat out = wrap(result);
    const double t = std::clamp(amount, 0.0, 1.0);
    cv::addWeighted(wrap(a), 1 - t, wrap(b), t, 0, out);
    return result;
}
