/*
 * Turns a GenerationTime into a JSON object and back under the same three keys, with the moment
 * held as a ReferenceDate number of seconds.
 */
#include "Support/GenerationTime.h"

#include "Support/ReferenceDate.h"

std::expected<GenerationTime, JsonError> GenerationTime::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    GenerationTime time;
    double date = 0;
    r.required(QStringLiteral("date"), date);
    r.required(QStringLiteral("wallSeconds"), time.wallSeconds);
    r.required(QStringLiteral("clipSeconds"), time.clipSeconds);
    // Converted only once all three reads have succeeded, so the initial 0 is never taken for a
    // date that was read.
    if (r.ok()) {
        if (auto when = ReferenceDate::fromSeconds(date))
            time.date = *when;
        else
            r.fail(QStringLiteral("\"date\" is out of range"));
    }
    return r.finish(std::move(time));
}

QJsonObject toJson(const GenerationTime& time)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("date"), ReferenceDate::seconds(time.date));
    Json::put(o, QStringLiteral("wallSeconds"), time.wallSeconds);
    Json::put(o, QStringLiteral("clipSeconds"), time.clipSeconds);
    return o;
}
