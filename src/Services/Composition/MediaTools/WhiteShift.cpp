/*
 * Builds the matrix that re-lights linear sRGB from one white to another. A light's kelvin becomes
 * a point on the black-body locus, its tint pushes that point sideways in CIE 1960 uv, and the
 * result is turned into XYZ. matrix then compares the two whites as cone responses and wraps the
 * per-cone gains in the conversions to and from sRGB. Everything here is a pure function with no
 * shared state.
 */
#include "Services/Composition/MediaTools/WhiteShift.h"

#include <algorithm>
#include <cmath>

namespace WhiteShift {

namespace {

// Linear sRGB (D65) to CIE XYZ and back.
constexpr Mat3 kRgbToXyz{{{0.4124564, 0.3575761, 0.1804375},
                          {0.2126729, 0.7151522, 0.0721750},
                          {0.0193339, 0.1191920, 0.9503041}}};
constexpr Mat3 kXyzToRgb{{{3.2404542, -1.5371385, -0.4985314},
                          {-0.9692660, 1.8760108, 0.0415560},
                          {0.0556434, -0.2040259, 1.0572252}}};

// The Bradford cone response, the usual space for moving a white point.
constexpr Mat3 kBradford{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
constexpr Mat3 kBradfordInverse{{{0.9869929, -0.1470543, 0.1599627},
                                 {0.4323053, 0.5183603, 0.0492912},
                                 {-0.0085287, 0.0400428, 0.9684867}}};

constexpr double kTintScale = 3000;

struct Chromaticity {
    double x = 0;
    double y = 0;
};

// The black body's chromaticity (the cubic fit of the Planckian locus, 1667 K to 25000 K).
Chromaticity planckian(double kelvin)
{
    // NaN is replaced before the clamp, which would pass it on. 6500 K comes out at about x
    // 0.3135, y 0.3237.
    const double t = std::clamp(std::isnan(kelvin) ? 6500 : kelvin, 1667.0, 25000.0);
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double x = t <= 4000 ? -0.2661239e9 / t3 - 0.2343589e6 / t2 + 0.8776956e3 / t + 0.179910
                               : -3.0258469e9 / t3 + 2.1070379e6 / t2 + 0.2226347e3 / t + 0.240390;
    const double x2 = x * x;
    const double x3 = x2 * x;
    double y = 0;
    if (t <= 2222)
        y = -1.1063814 * x3 - 1.34811020 * x2 + 2.18555832 * x - 0.20219683;
    else if (t <= 4000)
        y = -0.9549476 * x3 - 1.37418593 * x2 + 2.09137015 * x - 0.16748867;
    else
        y = 3.0817580 * x3 - 5.87338670 * x2 + 3.75112997 * x - 0.37001483;
    return {x, y};
}

// CIE 1960 uv from xy and back.
Chromaticity toUv(Chromaticity c)
{
    const double d = -2 * c.x + 12 * c.y + 3;
    return {4 * c.x / d, 6 * c.y / d};
}

Chromaticity fromUv(Chromaticity c)
{
    const double d = 2 * c.x - 8 * c.y + 4;
    return {3 * c.x / d, 2 * c.y / d};
}

}  // namespace

// Vectors are columns, so the product applies `b` first and then `a`.
Mat3 multiply(const Mat3& a, const Mat3& b)
{
    Mat3 product{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                product[r][c] += a[r][k] * b[k][c];
    return product;
}

Vec3 transformed(const Mat3& m, const Vec3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Vec3 whiteOf(Light light)
{
    Chromaticity c = planckian(light.kelvin);
    if (light.tint != 0 && std::isfinite(light.tint)) {
        // Across the locus: perpendicular to its direction at this temperature, towards green.
        const Chromaticity uv = toUv(c);
        // The locus direction is measured from the points 50 K either side, in uv because that is
        // where tint is defined.
        const Chromaticity cooler = toUv(planckian(light.kelvin + 50));
        const Chromaticity warmer = toUv(planckian(light.kelvin - 50));
        double du = cooler.x - warmer.x;
        double dv = cooler.y - warmer.y;
        const double length = std::hypot(du, dv);
        // The length is 0 when both neighbours clamp to the same end, as at 30,000 K. Dividing
        // would then give NaN, so the point stays on the locus.
        if (length > 0) {
            du /= length;
            dv /= length;
            // Of the two normals, the one with the larger v is the greener.
            double nu = -dv;
            double nv = du;
            if (nv < 0) {
                nu = -nu;
                nv = -nv;
            }
            // The normal has length 1, so a tint of 30 moves the point by 30 / 3000 = 0.01 in uv.
            c = fromUv({uv.x + nu * light.tint / kTintScale, uv.y + nv * light.tint / kTintScale});
        }
    }
    // Dividing by y fixes Y at 1, so two lights differ in colour and not in luminance.
    return {c.x / c.y, 1, (1 - c.x - c.y) / c.y};
}

// Read the product from right to left: sRGB to XYZ, to cones, gains, back to XYZ, back to sRGB.
// Each gain is target over source, which carries the source white exactly onto the target white in
// cone space; equal lights give gains of 1 and, up to rounding, the identity. Nothing is clamped,
// so strong shifts can push channels below 0 or above 1.
Mat3 matrix(Light from, Light to)
{
    const Vec3 source = transformed(kBradford, whiteOf(from));
    const Vec3 target = transformed(kBradford, whiteOf(to));
    const Mat3 gains{{{target[0] / source[0], 0, 0}, {0, target[1] / source[1], 0}, {0, 0, target[2] / source[2]}}};
    return multiply(kXyzToRgb, multiply(kBradfordInverse, multiply(gains, multiply(kBradford, kRgbToXyz))));
}

}  // namespace WhiteShift
