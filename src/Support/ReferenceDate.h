#pragma once

#include <QDateTime>

// The date form of the diagnostic histories kept in the settings: seconds, with a fraction,
// since 2001-01-01 00:00:00 UTC, as a JSON number.
namespace ReferenceDate {

double seconds(const QDateTime& when);
QDateTime fromSeconds(double seconds);

}  // namespace ReferenceDate
