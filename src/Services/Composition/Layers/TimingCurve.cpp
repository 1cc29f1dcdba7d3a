#include "Services/Composition/Layers/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace TimingCurves {

namespace {

// One coordinate of a cubic Bézier from 0 through control points a and b to 1.
double bezier(double a, double b, double t)
{
    const double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

double bezierSlope(double a, double b, double t)
{
    const double u = 1 - t;
    return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}

// The curve's y where its x is `x`: x(t) rises monotonically for control x within 0…1, so
// Newton's method from x converges, with bisection as the fallback where the slope flattens.
double solve(double x1, double y1, double x2, double y2, double x)
{
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(x1, x2, t) - x;
        if (std::abs(error) < 1e-9)
            return bezier(y1, y2, t);
        const double slope = bezierSlope(x1, x2, t);
        if (std::abs(slope) < 1e-6)
            break;
        t = std::clamp(t - error / slope, 0.0, 1.0);
    }
    double low = 0;
    double high = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double value = bezier(x1, x2, t);
        if (std::abs(value - x) < 1e-9)
            break;
        (value < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return bezier(y1, y2, t);
}

}  // namespace

double progress(TimingCurve curve, double fraction)
{
    const double x = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    switch (curve) {
    case TimingCurve::linear:
        return x;
    case TimingCurve::easeIn:
        return solve(0.42, 0, 1, 1, x);
    case TimingCurve::easeOut:
        return solve(0, 0, 0.58, 1, x);
    case TimingCurve::easeInEaseOut:
        return solve(0.42, 0, 0.58, 1, x);
    case TimingCurve::sharpEaseOut:
        return solve(0.16, 1, 0.3, 1, x);
    case TimingCurve::sharpEaseIn:
        return solve(0.5, 0, 0.84, 0, x);
    }
    return x;
}

}  // namespace TimingCurves
