/*
 * Converts a failure record to and from its JSON object, the date travelling as a plain number;
 * both directions must keep the same three keys.
 */
#include "Support/RenderFailureEntry.h"

#include "Support/ReferenceDate.h"

std::expected<RenderFailureEntry, JsonError> RenderFailureEntry::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    RenderFailureEntry entry;
    double date = 0;
    r.required(QStringLiteral("date"), date);
    r.required(QStringLiteral("category"), entry.category);
    r.required(QStringLiteral("reason"), entry.reason);
    // A date whose key failed to read is still the initial 0 and must not be converted. 86400
    // gives 2001-01-02 00:00 UTC.
    if (r.ok()) {
        if (auto when = ReferenceDate::fromSeconds(date))
            entry.date = *when;
        else
            r.fail(QStringLiteral("\"date\" is out of range"));
    }
    return r.finish(std::move(entry));
}

QJsonObject toJson(const RenderFailureEntry& entry)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("date"), ReferenceDate::seconds(entry.date));
    Json::put(o, QStringLiteral("category"), entry.category);
    Json::put(o, QStringLiteral("reason"), entry.reason);
    return o;
}
