/*
 * Reads and writes spend records as JSON objects, and places a time in its calendar month so that
 * spending can be summed by month.
 */
#include "Support/SpendEntry.h"

#include <cmath>

std::expected<SpendEntry, JsonError> SpendEntry::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    SpendEntry e;
    r.required(QStringLiteral("id"), e.id);
    r.required(QStringLiteral("projectID"), e.projectID);
    r.required(QStringLiteral("provider"), e.provider);
    r.required(QStringLiteral("detail"), e.detail);
    r.required(QStringLiteral("amountUSD"), e.amountUSD);
    r.required(QStringLiteral("date"), e.date);
    r.required(QStringLiteral("isEstimate"), e.isEstimate);
    r.optional(QStringLiteral("listingName"), e.listingName);
    // The amount is looked at only once the keys have read, and a bad one fails the entry as a
    // whole.
    if (r.ok() && !std::isfinite(e.amountUSD))
        r.fail(QStringLiteral("amountUSD is not a finite number"));
    return r.finish(std::move(e));
}

QJsonObject toJson(const SpendEntry& e)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), e.id);
    Json::put(o, QStringLiteral("projectID"), e.projectID);
    Json::put(o, QStringLiteral("provider"), e.provider);
    Json::put(o, QStringLiteral("detail"), e.detail);
    Json::put(o, QStringLiteral("amountUSD"), e.amountUSD);
    Json::put(o, QStringLiteral("date"), e.date);
    Json::put(o, QStringLiteral("isEstimate"), e.isEstimate);
    Json::put(o, QStringLiteral("listingName"), e.listingName);
    return o;
}

// The zone is applied before the date is taken, so the same instant can fall in different months:
// 2025-03-01 02:00 UTC is {2025, 3} in UTC but {2025, 2} five hours west of it.
SpendMonth SpendMonth::of(const QDateTime& when, const QTimeZone& zone)
{
    const QDate date = when.toTimeZone(zone).date();
    return SpendMonth{date.year(), date.month()};
}
