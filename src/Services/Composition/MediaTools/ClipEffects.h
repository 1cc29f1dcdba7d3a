#pragma once

#include "Models/Listing/ClipLens.h"
#include "Models/Listing/ClipLight.h"
#include "Models/Listing/SpeedRamp.h"
#include "Models/Listing/SpeedSection.h"
#include "Models/Listing/WhiteBalance.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>

class ImageOps;

// The per-frame look of a video clip (lens, white balance, light and a speed blur) and the small
// rate and blur functions that frame loops around it need. Stateless: any thread, any number at
// once. Times are source seconds of the clip.
namespace ClipEffects {

// The kind of speed blur: along the dominant camera translation, or radial from the centre for
// push-ins, pull-outs and shots without a clear direction.
struct Motion {
    enum class Kind { directional, zoom };
    Kind kind = Kind::zoom;
    double angle = 0;  // directional: radians in the picture, 0 to the right, positive downwards

    static Motion zoom() { return {}; }
    static Motion directional(double radians) { return {Kind::directional, radians}; }
    // Two zooms are alike whatever angle they carry.
    bool operator==(const Motion& other) const
    {
        return kind == other.kind && (kind == Kind::zoom || angle == other.angle);
    }
};

// A clip's trim window in source seconds.
struct Window {
    double start = 0;
    double end = 0;
    bool operator==(const Window&) const = default;
};

// The backend that draws real pixels, shared by every caller.
const ImageOps& cpuOps();

// `frame` with the clip's look: lens, white balance, light, then the speed blur for the rate at
// `at` (`blurAmount` 0 is none; above 2 counts as 2). A setting within its threshold of neutral
// adds no step, so an untouched clip returns the frame itself.
QImage apply(const QImage& frame, double at, const std::optional<WhiteBalance>& whiteBalance,
             const std::optional<ClipLight>& light, const std::optional<ClipLens>& lens, double blurAmount,
             const std::optional<SpeedRamp>& ramp, const std::optional<QList<SpeedSection>>& sections,
             const std::optional<Window>& window, Motion motion, const ImageOps& ops = cpuOps());

// The lens corrections alone: barrel, vignette removal, level, keystone, in that order.
QImage applyLens(const ClipLens& lens, const QImage& frame, const ImageOps& ops = cpuOps());

// The playback rate at `at`: the current section's rate eased across shoulders inside faster
// sections, or with only a ramp its eased rate inside it and 1 outside. A shoulder scale below 1
// counts as 1.
double localRate(double at, const std::optional<SpeedRamp>& ramp, const std::optional<QList<SpeedSection>>& sections,
                 const std::optional<Window>& window, double shoulderScale);

// Speed blur in pixels on a 1080-line frame: 24 × min(amount, 2) at the fastest rate, growing and
// shrinking with the eased rate.
double blurRadius(double at, const QList<SpeedSection>& sections, double windowStart, double windowEnd, double amount);
double blurRadius(double at, const std::optional<SpeedRamp>& ramp, double amount);

// How many consecutive source frames a shutter of `shutter` blends at `rate` for output at `fps`,
// at least 1 and (when blending at all) at most `cap`.
int shutterSamples(double shutter, double rate, double fps, int cap);

// Which blur suits the clip around `at`: directional along a translation of 4 pixels or more
// between two 480-pixel frames 0.08 s apart, otherwise (and on any failure) zoom.
Motion dominantMotion(const QString& source, double at);

// The mean colour of the 5 × 5 block around a unit point (x from the left, y from the top) of
// `image`, each channel 0 … 1; pixels outside the image count as black. None for an empty image.
std::optional<std::array<double, 3>> sampleColor(const QImage& image, QPointF unit);

}  // namespace ClipEffects
