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

QDateTime fromSeconds(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(kReferenceMsecs + qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

}  // namespace ReferenceDate
