/*
 * Evaluates one animation at a given time: the time becomes a fraction of the duration, the
 * fraction picks a segment between two values, and the segment's curve sets how far between them
 * the result lies.
 */
#include "Services/Composition/Layers/LayerAnimation.h"

#include <algorithm>

LayerAnimation LayerAnimation::fromTo(const QString& key, LayerKeyPath keyPath, double from, double to,
                                      double beginTime, double duration, TimingCurve curve)
{
    return LayerAnimation{key, keyPath, {from, to}, {}, {curve}, beginTime, duration, false};
}

LayerAnimation LayerAnimation::fillingBackwards() const
{
    LayerAnimation animation = *this;
    animation.fillsBackwards = true;
    return animation;
}

std::optional<double> LayerAnimation::valueAt(double seconds) const
{
    if (values.isEmpty())
        return std::nullopt;
    if (seconds < beginTime)
        return fillsBackwards ? std::optional<double>(values.first()) : std::nullopt;
    // Catches what the interpolation below cannot take: a single value has no segment, and a
    // duration of 0 would be divided by.
    if (values.size() == 1 || duration <= 0 || seconds >= endTime())
        return values.last();
    const double fraction = (seconds - beginTime) / duration;
    const qsizetype segments = values.size() - 1;
    // Key times that do not match the values are ignored, as if none were given.
    const bool timed = keyTimes.size() == values.size();
    const auto timeOf = [&](qsizetype i) { return timed ? keyTimes[i] : double(i) / double(segments); };
    qsizetype segment = 0;
    // Stops at the last segment, so segment + 1 stays a valid index. Take values 0, 1, 0.5 from 1
    // s over 2 s: at 2.5 s the fraction is 0.75, halfway through segment 1, so a linear curve
    // gives 0.75.
    while (segment + 1 < segments && fraction >= timeOf(segment + 1))
        ++segment;
    const double from = timeOf(segment);
    const double to = timeOf(segment + 1);
    const double local = to > from ? (fraction - from) / (to - from) : 1.0;
    const TimingCurve curve = curves.isEmpty() ? TimingCurve::linear
                                               : curves.size() == 1 ? curves.first()
                                                                    : curves.value(segment, TimingCurve::linear);
    const double p = TimingCurves::progress(curve, local);
    return values[segment] + (values[segment + 1] - values[segment]) * p;
}
