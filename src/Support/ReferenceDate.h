#pragma once

#include <QDateTime>

#include <optional>

// The date form of the diagnostic histories kept in the settings: seconds, with a fraction,
// since 2001-01-01 00:00:00 UTC, as a JSON number.
namespace ReferenceDate {

// Stored numbers beyond this many seconds either way (about three million years) name no date
// a record could have, and would overflow the milliseconds a date is kept in.
inline constexpr double kFarthestSeconds = 1e14;

double seconds(const QDateTime& when);
// None for a number that is not finite or lies beyond kFarthestSeconds.
std::optional<QDateTime> fromSeconds(double seconds);

}  // namespace ReferenceDate
