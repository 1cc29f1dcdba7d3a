/*
 * Converts the logo variants to and from a JSON object and hashes them. Reading and writing share
 * the same three keys, and no variant is required.
 */
#include "Models/Branding/LogoSet.h"

#include "Models/Common/RecordHash.h"

std::expected<LogoSet, JsonError> LogoSet::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    LogoSet s;
    r.optional(QStringLiteral("landscape"), s.landscape);
    r.optional(QStringLiteral("square"), s.square);
    r.optional(QStringLiteral("reversed"), s.reversed);
    return r.finish(std::move(s));
}

QJsonObject toJson(const LogoSet& s)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("landscape"), s.landscape);
    Json::put(o, QStringLiteral("square"), s.square);
    Json::put(o, QStringLiteral("reversed"), s.reversed);
    return o;
}

size_t qHash(const LogoSet& s, size_t seed)
{
    // Fields are mixed in this order, so one file held as square or as reversed normally hashes
    // differently.
    return RecordHash::combine(seed, s.landscape, s.square, s.reversed);
}
