#pragma once

#include "Models/Presets/RirivStyle.h"

#include <QImage>
#include <QList>
#include <QSizeF>

#include <optional>

// The finish of a beat-cut film: its style's colour grade on every still, and the film grain the
// frame writer lays over the picture.
namespace RirivGrading {

// What a grade does to a picture, as the two classic adjustments.
struct Filters {
    // Temperature: a picture lit at 6500 K is shown as if its white were this temperature (lower
    // is warmer). None leaves the white alone.
    std::optional<double> targetNeutralKelvin;

    // Colour controls on the encoded sRGB values: saturation scales each colour's distance from
    // its grey (0 removes colour, 1 keeps it); contrast scales the distance from mid-grey.
    struct ColorControls {
        double contrast = 1;
        double saturation = 1;
        bool operator==(const ColorControls&) const = default;
    };
    std::optional<ColorControls> colorControls;

    bool operator==(const Filters&) const = default;
};

// The filters of a grade: warmth moves the white by 2500 K per unit, contrast 1 + 0.4 × contrast,
// saturation 1 + saturation but never negative. Magnitudes up to 0.005 count as no change.
Filters filters(const RirivGrade& grade);

// The image graded: temperature first, then the colour controls; alpha is kept. A grade that
// changes nothing, and one that cannot be applied (no memory), return the image itself.
QImage graded(const QImage& image, const RirivGrade& grade);

// `count` (at least one) grain tiles, each 1.5 × `size` in whole pixels: one grey channel, every
// pixel a level from 108 to 147 from a fixed sequence per tile, so every film of a size gets the
// same grain. A tile that cannot be made is left out.
QList<QImage> grainTiles(const QSizeF& size, qint64 count);

}  // namespace RirivGrading
