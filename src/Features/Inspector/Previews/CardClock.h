#pragma once

#include <QDateTime>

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

}  // namespace CardClock
