#include "Models/Listing/SpeedRamp.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

constexpr double activeRate = 1.0001;

// Bounds that send a value which is not a number to the bound, so a corrupt stored time
// clamps into the window instead of turning every duration into NaN.
double raisedTo(double value, double floor) { return value >= floor ? value : floor; }
double loweredTo(double value, double ceiling) { return value <= ceiling ? value : ceiling; }

// A region of r source seconds at `rate` with an ease of up to `easeSec` at each end, each
// ease climbing linearly from 1x to `rate`.
double easedRegionOnScreen(double r, double rate, double easeSec)
{
    const double e = std::min(raisedTo(easeSec, 0), r / 2);
    const double middle = r - 2 * e < 0 ? 0 : (r - 2 * e) / rate;
    const double eases = e > 0 ? 2 * e * std::log(rate) / (rate - 1) : 0;
    return middle + eases;
}

}  // namespace

bool SpeedRamp::isActive() const
{
    return rate > activeRate && startSec < endSec;
}

double SpeedRamp::regionOnScreen() const
{
    const double r = raisedTo(endSec - startSec, 0);
    if (!isActive())
        return r;
    return easedRegionOnScreen(r, rate, easeSec);
}

double SpeedRamp::clipOnScreen(double windowStart, double windowEnd) const
{
    if (!(windowStart < windowEnd))
        return 0;
    const double s = loweredTo(raisedTo(startSec, windowStart), windowEnd);
    const double e = loweredTo(raisedTo(endSec, s), windowEnd);
    // Checking the whole ramp as well keeps a ramp whose stored start is not a number inactive.
    const double region = isActive() && s < e ? easedRegionOnScreen(e - s, rate, easeSec) : e - s;
    return (s - windowStart) + region + (windowEnd - e);
}

SpeedRamp SpeedRamp::mirrored(double windowStart, double windowEnd) const
{
    const double s = loweredTo(raisedTo(startSec, windowStart), windowEnd);
    const double e = loweredTo(raisedTo(endSec, s), windowEnd);
    return SpeedRamp{windowEnd - e, windowEnd - s, rate, easeSec};
}

std::expected<SpeedRamp, JsonError> SpeedRamp::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    SpeedRamp ramp;
    r.required(QStringLiteral("startSec"), ramp.startSec);
    r.required(QStringLiteral("endSec"), ramp.endSec);
    r.required(QStringLiteral("rate"), ramp.rate);
    r.required(QStringLiteral("easeSec"), ramp.easeSec);
    return r.finish(std::move(ramp));
}

QJsonObject toJson(const SpeedRamp& ramp)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("startSec"), ramp.startSec);
    Json::put(o, QStringLiteral("endSec"), ramp.endSec);
    Json::put(o, QStringLiteral("rate"), ramp.rate);
    Json::put(o, QStringLiteral("easeSec"), ramp.easeSec);
    return o;
}

size_t qHash(const SpeedRamp& ramp, size_t seed)
{
    return qHashMulti(seed, ramp.startSec, ramp.endSec, ramp.rate, ramp.easeSec);
}
