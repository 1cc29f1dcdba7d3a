#include "Services/Composition/Cards/SweepSheen.h"

#include "Services/Composition/Cards/CardColor.h"

#include <algorithm>
#include <cmath>

namespace SweepSheen {

namespace {

constexpr double kHalfWidth = 0.12;
constexpr double kPeakAlpha = 0.16;

}  // namespace

double centre(double time)
{
    const double cycle = time / 3;
    return 1.6 * (cycle - std::trunc(cycle)) - 0.3;
}

QGradientStops stops(const QColor& accent, double time)
{
    const double c = centre(time);
    const auto stop = [&](double position, double alpha) {
        return QGradientStop(position, CardColor::withAlpha(accent, alpha));
    };
    if (c + kHalfWidth <= 0 || c - kHalfWidth >= 1)
        return {};
    // A centre off the card would put the stops out of order, which draws the band inverted
    // across the whole card; instead the band is cut at the card's edge, at the alpha it has there.
    const auto alphaAt = [&](double position) {
        return kPeakAlpha * std::max(0.0, 1 - std::abs(position - c) / kHalfWidth);
    };
    if (c < 0)
        return {stop(0, alphaAt(0)), stop(c + kHalfWidth, 0)};
    if (c > 1)
        return {stop(c - kHalfWidth, 0), stop(1, alphaAt(1))};
    QGradientStops result;
    if (c > 0)
        result.append(stop(std::max(c - kHalfWidth, 0.0), 0));
    result.append(stop(c, kPeakAlpha));
    if (c < 1)
        result.append(stop(std::min(c + kHalfWidth, 1.0), 0));
    return result;
}

}  // namespace SweepSheen
