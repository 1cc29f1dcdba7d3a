#pragma once

#include "Services/Composition/Layers/LayerKeyPath.h"
#include "Services/Composition/Layers/TimingCurve.h"

#include <QList>
#include <QString>

#include <optional>

// One animation of one layer property over film time (seconds). It runs from `beginTime` for
// `duration` through its values at their key times, then keeps its last value (it fills
// forwards and is never removed); before it begins it gives nothing, so the layer's own value or
// an earlier animation shows, unless it also fills backwards: then it holds its first value until
// it begins.
struct LayerAnimation {
    QString key;  // names the animation on its layer; a later one of the same key replaces it
    LayerKeyPath keyPath = LayerKeyPath::opacity;
    QList<double> values;         // two for from → to; more for key frames
    QList<double> keyTimes;       // 0…1 per value, rising; empty: evenly spaced
    QList<TimingCurve> curves;    // per segment; empty: linear; a single curve serves every segment
    double beginTime = 0;         // seconds on the film's clock
    double duration = 0;          // seconds; 0 or less jumps to the last value at the begin time
    bool fillsBackwards = false;

    static LayerAnimation fromTo(const QString& key, LayerKeyPath keyPath, double from, double to, double beginTime,
                                 double duration, TimingCurve curve = TimingCurve::linear);

    double endTime() const { return beginTime + duration; }

    // The same animation holding its first value before it begins.
    LayerAnimation fillingBackwards() const;

    // The value at `seconds`, or none before the animation begins (unless it fills backwards) or
    // without values.
    std::optional<double> valueAt(double seconds) const;

    bool operator==(const LayerAnimation&) const = default;
};
