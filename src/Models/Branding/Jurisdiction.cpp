/*
 * Reads, writes and hashes a jurisdiction, using the same three keys in both directions.
 */
#include "Models/Branding/Jurisdiction.h"

#include "Models/Common/RecordHash.h"

std::expected<Jurisdiction, JsonError> Jurisdiction::fromJson(const QJsonValue& value)
{
    // All three keys are required, so a national jurisdiction still has to carry its state and
    // metro texts, even if empty.
    JsonObjectReader r(value);
    Jurisdiction j;
    r.required(QStringLiteral("level"), j.level);
    r.required(QStringLiteral("state"), j.state);
    r.required(QStringLiteral("metro"), j.metro);
    return r.finish(std::move(j));
}

QJsonObject toJson(const Jurisdiction& j)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("level"), j.level);
    Json::put(o, QStringLiteral("state"), j.state);
    Json::put(o, QStringLiteral("metro"), j.metro);
    return o;
}

size_t qHash(const Jurisdiction& j, size_t seed)
{
    return RecordHash::combine(seed, j.level, j.state, j.metro);
}
