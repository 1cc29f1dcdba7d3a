#pragma once

#include <QImage>
#include <QList>
#include <QPointF>

#include <array>

// The picture operations a clip's look is made of, one call per step, so that the look chain
// decides which steps run and with what settings while a backend decides how pixels change.
// Pictures are opaque frames (premultiplied ARGB32 or RGB32), positions are pixels of the
// picture with y growing downwards. Every operation returns a picture of the input's size: edge
// pixels stand in for whatever a step would fetch from outside the frame. A null result means the
// step could not be made; the caller then goes on with the picture from before it. Backends keep
// no state that calls share, so any thread may use one at any time.
class ImageOps {
public:
    // Where the four corners of a picture end up, clockwise from the top left.
    struct Quad {
        QPointF topLeft;
        QPointF topRight;
        QPointF bottomRight;
        QPointF bottomLeft;
        bool operator==(const Quad&) const = default;
    };

    virtual ~ImageOps() = default;

    // Colour: each channel scaled by its gain (a neutral sample's red and blue brought to its green).
    virtual QImage whitePoint(const QImage& image, std::array<double, 3> gains) const = 0;
    // White balance as a camera sets it: the picture, balanced for light of (kelvin, tint)
    // `neutral`, balanced instead for `targetNeutral`. A higher target kelvin warms it, a positive
    // target tint turns it towards magenta.
    virtual QImage temperatureAndTint(const QImage& image, QPointF neutral, QPointF targetNeutral) const = 0;
    virtual QImage exposure(const QImage& image, double stops) const = 0;
    // Lifts shadows by `shadowAmount` (0 none) and keeps `highlightAmount` of the highlights
    // (1 all), judged on the brightness around each pixel within `radius`.
    virtual QImage highlightShadow(const QImage& image, double shadowAmount, double highlightAmount,
                                   double radius) const = 0;
    virtual QImage colorControls(const QImage& image, double contrast, double saturation, double brightness) const = 0;
    // Raises the saturation of muted colours more than that of vivid ones; negative mutes.
    virtual QImage vibrance(const QImage& image, double amount) const = 0;

    // Lens: a bulge (positive scale) or pinch (negative) within `radius` of `centre`.
    virtual QImage bump(const QImage& image, QPointF centre, double radius, double scale) const = 0;
    // Darkens the corners by `intensity` (negative brightens them); `radius` widens the falloff.
    virtual QImage vignette(const QImage& image, double intensity, double radius) const = 0;
    // Turned counter-clockwise by `radians` and scaled by `scale`, both about the picture's centre.
    virtual QImage rotateScale(const QImage& image, double radians, double scale) const = 0;
    // The picture's corners moved to `corners`, the frame itself kept.
    virtual QImage perspective(const QImage& image, const Quad& corners) const = 0;

    // Speed: streaks along the lines from `centre`, `amount` pixels long at the frame's corners.
    virtual QImage zoomBlur(const QImage& image, QPointF centre, double amount) const = 0;
    // Streaks `radius` pixels either way along `radians` (0 is to the right, positive downwards).
    virtual QImage motionBlur(const QImage& image, double radius, double radians) const = 0;

    // Frames of one size: their equal-weight mean; null for none.
    virtual QImage average(const QList<QImage>& frames) const = 0;
    // `from` blended towards `to`: 0 is `from`, 1 is `to`.
    virtual QImage dissolve(const QImage& from, const QImage& to, double amount) const = 0;
};
