/*
 * Draws a clip's look onto one frame at a time and works out the speed blur from the playback
 * rate. apply passes the picture from step to step through an ImageOps backend, and take keeps the
 * previous picture when a step yields none, so the remaining steps still run. Blur strength comes
 * from speed sections through SpeedMath or from a single ramp through rampRate, and radiusFor
 * scales both alike. dominantMotion compares two source frames to give the Motion that apply
 * accepts. The only shared object is the constant backend held by cpuOps.
 */
#include "Services/Composition/MediaTools/ClipEffects.h"

#include "Models/Listing/SpeedMath.h"
#include "Platform/FrameBudget.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Services/Composition/MediaTools/CpuImageOps.h"
#include "Services/Composition/MediaTools/ImageOps.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ClipEffects {

namespace {

// How far a setting must stray from neutral before its step runs.
constexpr double kThreshold = 0.005;
constexpr double kLevelThreshold = 0.02;  // degrees
constexpr double kKelvinThreshold = 1;
constexpr double kTintThreshold = 0.5;
constexpr double kNeutralKelvin = 6500;
// Keeps the white balance gains finite: a sample with green 0.5 and red 0 gives a red gain of 25,
// not a division by zero.
constexpr double kNeutralFloor = 0.02;

constexpr double kFastSection = 1.001;
constexpr double kFastRamp = 1.0001;
constexpr double kFullBlur = 24;  // pixels on a 1080-line frame at full speed and amount 1
constexpr double kLargestAmount = 2;
constexpr double kBlurLines = 1080;
constexpr double kLeastBlur = 0.1;
constexpr double kSectionBlurShoulder = 3;

constexpr int kMotionFrameSide = 480;
constexpr double kMotionGap = 0.08;
// A run of the media reader's, for a clip decoded there, that holds both frames and those between
// them at up to 60 frames a second: each run decodes again from the key picture before it.
constexpr int kMotionPictures = 8;
constexpr double kLeastTranslation = 4;

// A step's picture, unless the backend could not make it.
void take(QImage& image, QImage result)
{
    if (!result.isNull())
        image = std::move(result);
}

// Keystone, level and barrel count in both directions, but vignette removal only when positive.
bool lensActive(const ClipLens& lens)
{
    return std::abs(lens.keystoneV) > kThreshold || std::abs(lens.keystoneH) > kThreshold ||
           std::abs(lens.levelDegrees) > kLevelThreshold || std::abs(lens.barrel) > kThreshold ||
           lens.vignetteRemoval > kThreshold;
}

// Shadows and highlights only lift and recover: a negative value never counts.
bool lightActive(const ClipLight& light)
{
    return std::abs(light.exposureEV) > kThreshold || light.shadows > kThreshold || light.highlights > kThreshold ||
           std::abs(light.contrast) > kThreshold || std::abs(light.vibrance) > kThreshold;
}

void applyWhiteBalance(QImage& image, const WhiteBalance& balance, const ImageOps& ops)
{
    // All three channels must be set. A sample of 0.5, 0.4, 0.25 gives gains 0.8, 1, 1.6, which
    // bring it to an even 0.4.
    if (balance.neutralR && balance.neutralG && balance.neutralB) {
        // Green is the reference: the sample's red and blue are brought to its green.
        const double r = std::max(*balance.neutralR, kNeutralFloor);
        const double g = std::max(*balance.neutralG, kNeutralFloor);
        const double b = std::max(*balance.neutralB, kNeutralFloor);
        take(image, ops.whitePoint(image, {g / r, 1, g / b}));
    }
    // Runs on top of the neutral sample's correction, not instead of it.
    if (std::abs(balance.tempKelvin - kNeutralKelvin) > kKelvinThreshold || std::abs(balance.tint) > kTintThreshold)
        take(image, ops.temperatureAndTint(image, QPointF(kNeutralKelvin, 0), QPointF(balance.tempKelvin, balance.tint)));
}

void applyLight(QImage& image, const ClipLight& light, const ImageOps& ops)
{
    if (std::abs(light.exposureEV) > kThreshold)
        take(image, ops.exposure(image, light.exposureEV));
    // Either setting runs the shared step, so the other may be passed at or near neutral.
    // Highlights 0 passes 1, and highlights 1 passes 0.3.
    if (light.shadows > kThreshold || light.highlights > kThreshold)
        take(image, ops.highlightShadow(image, light.shadows, 1 - 0.7 * light.highlights, 3));
    // Contrast is centred on a factor of 1: a setting of 1 gives 1.25 and -1 gives 0.75.
    if (std::abs(light.contrast) > kThreshold)
        take(image, ops.colorControls(image, 1 + 0.25 * light.contrast, 1, 0));
    if (std::abs(light.vibrance) > kThreshold)
        take(image, ops.vibrance(image, light.vibrance));
}

// Only faster sections count here; a list of slowed sections alone brings no blur.
bool anyFaster(const QList<SpeedSection>& sections)
{
    return std::any_of(sections.begin(), sections.end(), [](const SpeedSection& s) { return s.rate > kFastSection; });
}

// Both ends belong to the ramp. One that slows the clip, or whose end is not after its start,
// counts as no ramp at all.
bool rampRuns(const std::optional<SpeedRamp>& ramp, double at)
{
    return ramp && ramp->rate > kFastRamp && ramp->startSec < ramp->endSec && ramp->startSec <= at &&
           at <= ramp->endSec;
}

// The ramp's rate at `at`, eased over shoulders of twice its easing (scaled), at most half the
// ramp each; 1 outside it.
double rampRate(double at, const std::optional<SpeedRamp>& ramp, double shoulderScale)
{
    if (!rampRuns(ramp, at))
        return 1;
    const double scale = std::isnan(shoulderScale) ? 1 : std::max(shoulderScale, 1.0);
    // Half the ramp is the limit so that the two shoulders meet and never overlap. From 2 s to 6 s
    // with easing 0.5 and scale 1, w is 1; at 2.5 s a rate of 3 has then reached 1 + 0.5 × 2 / 1 =
    // 2.
    const double w = std::min((ramp->endSec - ramp->startSec) / 2, scale * 2 * std::max(ramp->easeSec, 0.0));
    // Without easing w is 0; both shoulders are skipped, which avoids dividing by zero, and the
    // full rate holds from end to end.
    if (w > 0 && at < ramp->startSec + w)
        return 1 + (at - ramp->startSec) * (ramp->rate - 1) / w;
    if (w > 0 && at > ramp->endSec - w)
        return 1 + (ramp->endSec - at) * (ramp->rate - 1) / w;
    return ramp->rate;
}

// `fastest` is the excess over normal speed, not the rate itself. Rate 2 with a top rate of 4
// passes 3, so amount 1 gives 24 / 3 = 8 pixels.
double radiusFor(double rate, double fastest, double amount)
{
    const double f = std::clamp((rate - 1) / fastest, 0.0, 1.0);
    return std::min(amount, kLargestAmount) * f * kFullBlur;
}

cv::Mat greyFrame(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The matrix only borrows the image's memory, with its padded line length, and is read but
    // never written. convertTo fills a matrix of its own, so the result outlives `grey`;
    // phaseCorrelate needs floating-point input.
    cv::Mat wrapped(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                    size_t(grey.bytesPerLine()));
    cv::Mat result;
    wrapped.convertTo(result, CV_64F);
    return result;
}

}  // namespace

const ImageOps& cpuOps()
{
    // A function-local static is built once, on first use, even when several threads arrive
    // together.
    static const CpuImageOps ops;
    return ops;
}

QImage apply(const QImage& frame, double at, const std::optional<WhiteBalance>& whiteBalance,
             const std::optional<ClipLight>& light, const std::optional<ClipLens>& lens, double blurAmount,
             const std::optional<SpeedRamp>& ramp, const std::optional<QList<SpeedSection>>& sections,
             const std::optional<Window>& window, Motion motion, const ImageOps& ops)
{
    QImage image = frame;
    if (lens && lensActive(*lens))
        image = applyLens(*lens, image, ops);
    if (whiteBalance)
        applyWhiteBalance(image, *whiteBalance, ops);
    if (light && lightActive(*light))
        applyLight(image, *light, ops);

    // Sections decide the blur only when the window is known and one of them is faster than
    // normal; otherwise the ramp is used, even if slower sections exist.
    double radius = sections && window && anyFaster(*sections)
                        ? blurRadius(at, *sections, window->start, window->end, blurAmount)
                        : blurRadius(at, ramp, blurAmount);
    // Converts from the 1080-line scale, so a 540-line frame gets half the radius and the blur
    // looks alike at both sizes.
    radius *= frame.height() / kBlurLines;
    // The negated comparison also returns the unblurred picture for a NaN radius.
    if (!(radius > kLeastBlur))
        return image;
    // A directional blur gets 1.6 times the radius, so 10 becomes 16; a zoom blur takes it as it
    // is, around the frame's centre.
    const QImage blurred = motion.kind == Motion::Kind::zoom
                               ? ops.zoomBlur(image, QPointF(frame.width() / 2.0, frame.height() / 2.0), radius)
                               : ops.motionBlur(image, 1.6 * radius, motion.angle);
    return blurred.isNull() ? image : blurred;
}

QImage applyLens(const ClipLens& lens, const QImage& frame, const ImageOps& ops)
{
    const double w = frame.width();
    const double h = frame.height();
    // Also keeps the divisions by w and h below away from zero.
    if (w <= 1 || h <= 1)
        return frame;
    const QPointF centre(w / 2, h / 2);
    QImage image = frame;

    // The radius is half the diagonal, so the correction reaches from the centre to the corners.
    if (std::abs(lens.barrel) > kThreshold)
        take(image, ops.bump(image, centre, 0.5 * std::hypot(w, h), 0.5 * lens.barrel));
    if (lens.vignetteRemoval > kThreshold)
        take(image, ops.vignette(image, -std::min(lens.vignetteRemoval, 1.0), 2));
    if (std::abs(lens.levelDegrees) > kLevelThreshold) {
        const double theta = lens.levelDegrees * std::numbers::pi / 180;
        const double c = std::cos(theta);
        // The absolute sine makes a tilt to either side need the same enlargement. At 1920 × 1080,
        // 2 degrees gives about 1.019 across and 1.061 down, and the larger is used.
        const double s = std::abs(std::sin(theta));
        // Just enough enlargement that the turned picture leaves no empty corner.
        const double scale = std::max((w * c + h * s) / w, (h * c + w * s) / h);
        take(image, ops.rotateScale(image, theta, scale));
    }
    if (std::abs(lens.keystoneV) > kThreshold || std::abs(lens.keystoneH) > kThreshold) {
        // Corners only ever move outwards: a positive vertical keystone widens the top edge, a
        // positive horizontal one lengthens the right edge.
        const double dx = w * lens.keystoneV * 0.12;
        const double dy = h * lens.keystoneH * 0.12;
        ImageOps::Quad corners;
        // For w = 1000 and keystoneV = 0.5, dx is 60: the top corners go to -60 and 1060 and the
        // bottom ones stay. At -0.5 the top stays and the bottom goes to -60 and 1060. dy does the
        // same for the right and left edges.
        corners.topLeft = QPointF(dx > 0 ? -dx : 0, dy > 0 ? 0 : dy);
        corners.topRight = QPointF(dx > 0 ? w + dx : w, dy > 0 ? -dy : 0);
        corners.bottomRight = QPointF(dx > 0 ? w : w - dx, dy > 0 ? h + dy : h);
        corners.bottomLeft = QPointF(dx > 0 ? 0 : dx, dy > 0 ? h : h - dy);
        take(image, ops.perspective(image, corners));
    }
    return image;
}

double localRate(double at, const std::optional<SpeedRamp>& ramp, const std::optional<QList<SpeedSection>>& sections,
                 const std::optional<Window>& window, double shoulderScale)
{
    // Slower sections count here as well, unlike in the blur, since this is the rate itself. If
    // none differs from 1, or the window is missing, the ramp decides.
    const bool changesSpeed = sections && std::any_of(sections->begin(), sections->end(), [](const SpeedSection& s) {
                                  return std::abs(s.rate - 1) > 0.001;
                              });
    if (changesSpeed && window)
        return SpeedMath::rate(at, *sections, window->start, window->end, shoulderScale);
    return rampRate(at, ramp, shoulderScale);
}

double blurRadius(double at, const QList<SpeedSection>& sections, double windowStart, double windowEnd, double amount)
{
    if (!(amount > 0.001) || sections.isEmpty())
        return 0;
    double fastest = sections.first().rate;
    for (const SpeedSection& s : sections)
        fastest = std::max(fastest, s.rate);
    // Slow or normal sections alone give no blur, and the return keeps the divisor fastest - 1
    // above zero.
    if (!(fastest > kFastSection))
        return 0;
    const double rate = SpeedMath::rate(at, sections, windowStart, windowEnd, kSectionBlurShoulder);
    return radiusFor(rate, fastest - 1, amount);
}

double blurRadius(double at, const std::optional<SpeedRamp>& ramp, double amount)
{
    if (!(amount > 0.001) || !rampRuns(ramp, at))
        return 0;
    // The shoulder scale is 1 here, against 3 for sections, so a ramp's blur follows its own
    // easing without widening.
    return radiusFor(rampRate(at, ramp, 1), std::max(ramp->rate - 1, 0.0001), amount);
}

int shutterSamples(double shutter, double rate, double fps, int cap)
{
    if (!(shutter > 0.001) || !(fps > 0) || cap < 1 || !(rate > kFastSection))
        return 1;
    // Shutter 0.5 at rate 4 and 60 fps gives ceil(4) = 4 frames; at 30 fps it gives 2.
    const double wanted = std::ceil(shutter * rate * fps / 30);
    // Compared as doubles first, because converting a huge or infinite value to int is undefined.
    const int n = wanted >= cap ? cap : int(wanted);
    // Blending needs at least two frames, but std::clamp requires its lower bound not to exceed
    // the upper, so a cap of 1 lowers both.
    return std::clamp(n, std::min(2, cap), cap);
}

Motion dominantMotion(const QString& source, double at)
{
    const double t0 = std::isfinite(at) ? std::max(at, 0.0) : 0;
    MediaFrameRequest request;
    request.maxSize = QSize(kMotionFrameSide, kMotionFrameSide);
    request.seconds = t0;
    auto reader = MediaFrameReader::open(
        source, 1, {},
        MediaDecodingPlace{request.maxSize, FrameBudget::kMostDecoderBytesHere, kMotionPictures});
    if (!reader)
        return Motion::zoom();
    const auto first = (*reader)->frame(request);
    request.seconds = t0 + kMotionGap;
    const auto second = (*reader)->frame(request);
    // phaseCorrelate needs two pictures of one size. Near the end of the clip the second read may
    // find no frame, and zoom is then the answer.
    if (!first || !second || first->size() != second->size() || first->width() < 8 || first->height() < 8)
        return Motion::zoom();
    const cv::Point2d shift = cv::phaseCorrelate(greyFrame(*first), greyFrame(*second));
    // The length of the shift decides, not either axis alone: (3, 2) is about 3.6 pixels and stays
    // zoom, while (4, 3) is 5 and is directional.
    if (!std::isfinite(shift.x) || !std::isfinite(shift.y) || std::hypot(shift.x, shift.y) < kLeastTranslation)
        return Motion::zoom();
    // Picture y grows downwards, so a shift of (0, 6) gives a positive quarter turn, matching
    // Motion's angle.
    return Motion::directional(std::atan2(shift.y, shift.x));
}

std::optional<std::array<double, 3>> sampleColor(const QImage& image, QPointF unit)
{
    const int w = image.width();
    const int h = image.height();
    if (w < 1 || h < 1 || !std::isfinite(unit.x()) || !std::isfinite(unit.y()))
        return std::nullopt;
    const auto centre = [](double u, int size) {
        // Bounded before the conversion to int, which would be undefined for a value out of range.
        const double at = std::clamp(std::floor(u * size), -1e9, 1e9);
        // Holds the centre two pixels from each edge so the block fits: at size 100 it lies within
        // 2 to 97, and a unit of 1 lands on 97. Below five pixels it cannot fit, which is why the
        // loops check their bounds.
        return std::min(std::max(int(at), 2), size - 3);
    };
    const int cx = centre(unit.x(), w);
    const int cy = centre(unit.y(), h);
    // Gives every input the QRgb layout read below. Premultiplied channels make transparent pixels
    // count towards black.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::array<double, 3> sum{};
    for (int y = cy - 2; y <= cy + 2; ++y) {
        if (y < 0 || y >= h)
            continue;
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = cx - 2; x <= cx + 2; ++x) {
            if (x < 0 || x >= w)
                continue;
            sum[0] += qRed(row[x]);
            sum[1] += qGreen(row[x]);
            sum[2] += qBlue(row[x]);
        }
    }
    for (double& channel : sum)
        channel /= 25 * 255.0;
    return sum;
}

}  // namespace ClipEffects
