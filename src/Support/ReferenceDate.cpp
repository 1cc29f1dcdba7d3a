#include "Support/ReferenceDate.h"

#include <cmath>

namespace ReferenceDate {

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since the Unix epoch.
constexpr qint64 kReferenceMsecs = 978307200000;

}  // namespace

double seconds(const QDateTime& when)
{
    return double(when.toMSecsSinceEpoch() - kReferenceMsecs) / 1000.0;
}

std::optional<QDateTime> fromSeconds(double seconds)
{
    // Checked before any rounding: a number past the integer range has no defined conversion.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kFarthestSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(kReferenceMsecs + qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

}  // namespace ReferenceDate
