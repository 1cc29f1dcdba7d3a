#pragma once

#include <QDateTime>

#include <cmath>

#include <functional>

// The time card previews loop by: seconds since 1 January 2001 UTC, so every preview of the same
// card runs in phase with the others and with an open card inspector.
namespace CardClock {

using Source = std::function<double()>;

inline double wallSeconds()
{
    static const qint64 epoch = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return (QDateTime::currentMSecsSinceEpoch() - epoch) / 1000.0;
}

inline Source wall() { return [] { return wallSeconds(); }; }

// A card length that is not positive plays as 1.5 s.
inline double loopLength(double cardDuration)
{
    return std::isfinite(cardDuration) && cardDuration > 0 ? cardDuration : 1.5;
}

// Seconds into the loop at a clock reading: the clock modulo the period.
inline double loopTime(double clockSeconds, double period)
{
    if (!(period > 0) || !std::isfinite(clockSeconds))
        return 0;
    const double t = std::fmod(clockSeconds, period);
    return t < 0 ? t + period : t;
}

}  // namespace CardClock
