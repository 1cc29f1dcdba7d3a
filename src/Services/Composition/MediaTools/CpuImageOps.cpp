#include "Services/Composition/MediaTools/CpuImageOps.h"

#include "Services/Composition/MediaTools/WhiteShift.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kEncodeSteps = 16384;
constexpr int kMostZoomSamples = 16;
constexpr double kLongestStreak = 512;  // pixels either way; far beyond any speed blur

struct Curves {
    std::array<float, 256> decode{};
    std::vector<uchar> encode;  // linear light in kEncodeSteps steps to 8-bit sRGB

    Curves()
    {
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            decode[size_t(i)] = float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        encode.resize(kEncodeSteps + 1);
        for (int i = 0; i <= kEncodeSteps; ++i) {
            const double l = double(i) / kEncodeSteps;
            const double e = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
            encode[size_t(i)] = uchar(std::clamp(std::lround(e * 255), 0L, 255L));
        }
    }
};

const Curves& curves()
{
    static const Curves shared;
    return shared;
}

uchar level(float encoded)
{
    return uchar(std::clamp(std::lround(encoded * 255.0f), 0L, 255L));
}

uchar encodedLevel(float linear)
{
    const long step = std::clamp(std::lround(linear * float(kEncodeSteps)), 0L, long(kEncodeSteps));
    return curves().encode[size_t(step)];
}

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

// `pixel(x, y, rgb)` changes each pixel's colour, given as 0 … 1 per channel: in linear light when
// `Linear`, else as encoded.
template <bool Linear, class Pixel>
QImage perPixel(const QImage& image, Pixel pixel)
{
    if (image.isNull())
        return {};
    QImage result = working(image);
    const Curves& c = curves();
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = row[x];
            std::array<float, 3> rgb{};
            if constexpr (Linear)
                rgb = {c.decode[size_t(qRed(p))], c.decode[size_t(qGreen(p))], c.decode[size_t(qBlue(p))]};
            else
                rgb = {qRed(p) / 255.0f, qGreen(p) / 255.0f, qBlue(p) / 255.0f};
            pixel(x, y, rgb);
            if constexpr (Linear)
                row[x] = qRgba(encodedLevel(rgb[0]), encodedLevel(rgb[1]), encodedLevel(rgb[2]), qAlpha(p));
            else
                row[x] = qRgba(level(rgb[0]), level(rgb[1]), level(rgb[2]), qAlpha(p));
        }
    }
    return result;
}

float luma(const std::array<float, 3>& rgb)
{
    return 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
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

}  // namespace

QImage CpuImageOps::whitePoint(const QImage& image, std::array<double, 3> gains) const
{
    // On the encoded values, so the sampled colour itself comes out exactly grey.
    const std::array<float, 3> g{float(gains[0]), float(gains[1]), float(gains[2])};
    return perPixel<false>(image, [&](int, int, std::array<float, 3>& rgb) {
        for (int i = 0; i < 3; ++i)
            rgb[size_t(i)] *= g[size_t(i)];
    });
}

QImage CpuImageOps::temperatureAndTint(const QImage& image, QPointF neutral, QPointF targetNeutral) const
{
    // What is white under the target light is shown as the white of the neutral one.
    const WhiteShift::Mat3 m = WhiteShift::matrix({targetNeutral.x(), targetNeutral.y()}, {neutral.x(), neutral.y()});
    std::array<std::array<float, 3>, 3> f{};
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c)
            f[r][c] = float(m[r][c]);
    if (!std::all_of(f.begin(), f.end(), [](const auto& row) {
            return std::all_of(row.begin(), row.end(), [](float v) { return std::isfinite(v); });
        }))
        return {};
    return perPixel<true>(image, [&](int, int, std::array<float, 3>& rgb) {
        const std::array<float, 3> in = rgb;
        for (size_t r = 0; r < 3; ++r)
            rgb[r] = f[r][0] * in[0] + f[r][1] * in[1] + f[r][2] * in[2];
    });
}

QImage CpuImageOps::exposure(const QImage& image, double stops) const
{
    const float gain = float(std::exp2(std::clamp(stops, -20.0, 20.0)));
    return perPixel<true>(image, [&](int, int, std::array<float, 3>& rgb) {
        for (float& v : rgb)
            v *= gain;
    });
}

QImage CpuImageOps::highlightShadow(const QImage& image, double shadowAmount, double highlightAmount,
                                    double radius) const
{
    if (image.isNull())
        return {};
    // The brightness around each pixel decides how much it is lifted or held back, so fine
    // texture keeps its contrast.
    const QImage source = working(image);
    cv::Mat brightness(source.height(), source.width(), CV_32F);
    for (int y = 0; y < source.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = brightness.ptr<float>(y);
        for (int x = 0; x < source.width(); ++x)
            out[x] = luma({qRed(row[x]) / 255.0f, qGreen(row[x]) / 255.0f, qBlue(row[x]) / 255.0f});
    }
    if (radius > 0)
        cv::GaussianBlur(brightness, brightness, cv::Size(0, 0), radius, radius, cv::BORDER_REPLICATE);
    const float lift = float(std::max(shadowAmount, 0.0)) * 2;
    const float holdBack = float(std::clamp(1 - highlightAmount, 0.0, 1.0)) * 0.6f;
    return perPixel<false>(source, [&](int x, int y, std::array<float, 3>& rgb) {
        const float l = std::clamp(brightness.at<float>(y, x), 0.0f, 1.0f);
        const float gain = (1 + lift * (1 - l) * (1 - l)) * (1 - holdBack * l * l);
        for (float& v : rgb)
            v *= gain;
    });
}

QImage CpuImageOps::colorControls(const QImage& image, double contrast, double saturation, double brightness) const
{
    const float c = float(contrast);
    const float s = float(saturation);
    const float b = float(brightness);
    return perPixel<false>(image, [&](int, int, std::array<float, 3>& rgb) {
        const float y = luma(rgb);
        for (float& v : rgb)
            v = ((y + (v - y) * s + b) - 0.5f) * c + 0.5f;
    });
}

QImage CpuImageOps::vibrance(const QImage& image, double amount) const
{
    const float a = float(amount);
    return perPixel<false>(image, [&](int, int, std::array<float, 3>& rgb) {
        const float spread = *std::max_element(rgb.begin(), rgb.end()) - *std::min_element(rgb.begin(), rgb.end());
        const float factor = std::max(0.0f, 1 + a * (1 - spread));
        const float y = luma(rgb);
        for (float& v : rgb)
            v = y + (v - y) * factor;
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
    const double cx = image.width() / 2.0;
    const double cy = image.height() / 2.0;
    const double reach = halfDiagonal(image);
    const float strength = float(intensity * radius / 2);
    return perPixel<true>(image, [&](int x, int y, std::array<float, 3>& rgb) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / reach;
        const float gain = std::max(0.0f, 1 - strength * float(d * d));
        for (float& v : rgb)
            v *= gain;
    });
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
    // Each sample is the picture scaled down about the centre a little more: a pixel's samples
    // lie on its line to the centre, spread over `amount` pixels at the corners.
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
