#include "Services/Composition/Rush/RushMath.h"

#include "Services/Composition/Ririv/RirivStyleLimits.h"

#include <algorithm>
#include <cmath>

namespace RushMath {

namespace {

constexpr double kShortestWindow = 0.05;
constexpr double kShortestBeat = 0.1;

// The most of `count` units of `unit` seconds that `length` could hold, plus one for rounding:
// where counting down from the wanted number may start without missing an answer.
qint64 countdownStart(qint64 wanted, double length, double unit)
{
    const double fits = std::floor(length / unit) + 1;
    return fits < double(wanted) ? std::max<qint64>(qint64(fits), 0) : wanted;
}

}  // namespace

std::optional<Plan> plan(double windowStart, double windowLength, qint64 beats, double beatInterval,
                         const RushTiming& timing, bool whipFirst)
{
    if (!(windowLength > kShortestWindow) || !std::isfinite(windowStart))
        return std::nullopt;
    const double s = RirivStyleLimits::within(timing.slowRate, 0.25, 1);
    const double f = RirivStyleLimits::within(timing.fastRate, 1, 8);
    const double b = beatInterval >= kShortestBeat && std::isfinite(beatInterval) ? beatInterval : kShortestBeat;
    const qint64 n = std::max<qint64>(beats, 1);

    Plan plan;
    plan.windowStart = windowStart;
    if (n >= 2) {
        // Each step down asks one slow beat less of the window; a long count is not walked.
        const double afterWhip = windowLength - f * b;
        for (qint64 m = afterWhip < 0 ? 1 : countdownStart(n - 1, afterWhip, s * b) + 1; m >= 2; --m) {
            const double need = f * b + s * b * double(m - 1);
            if (need > windowLength)
                continue;
            plan.sourceLength = need;
            plan.targetOnScreen = b * double(m);
            plan.beats = int(m);
            if (whipFirst)
                plan.sections = {SpeedSection{windowStart, f}, SpeedSection{windowStart + f * b, s}};
            else
                plan.sections = {SpeedSection{windowStart, s}, SpeedSection{windowStart + s * b * double(m - 1), f}};
            return plan;
        }
    }

    for (qint64 k = std::min(n, countdownStart(n, windowLength, s * b) + 1); k >= 1; --k) {
        if (s * b * double(k) > windowLength)
            continue;
        const double rate = std::clamp(windowLength / (b * double(k)), s, f);
        plan.sourceLength = std::min(b * double(k) * rate, windowLength);
        plan.sections = {SpeedSection{windowStart, rate}};
        plan.targetOnScreen = b * double(k);
        plan.beats = int(k);
        return plan;
    }
    return std::nullopt;
}

}  // namespace RushMath
