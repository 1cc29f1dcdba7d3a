/*
 * Reads, writes and hashes one entry of the older link list, using the same four keys in both
 * directions.
 */
#include "Models/Branding/AgentLink.h"

#include "Models/Common/RecordHash.h"

std::expected<AgentLink, JsonError> AgentLink::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    AgentLink l;
    r.required(QStringLiteral("id"), l.id);
    r.required(QStringLiteral("kind"), l.kind);
    r.required(QStringLiteral("value"), l.value);
    r.required(QStringLiteral("showInOutput"), l.showInOutput);
    // No read above is checked on its own; the link or the error comes out of finish alone.
    return r.finish(std::move(l));
}

QJsonObject toJson(const AgentLink& l)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), l.id);
    Json::put(o, QStringLiteral("kind"), l.kind);
    Json::put(o, QStringLiteral("value"), l.value);
    Json::put(o, QStringLiteral("showInOutput"), l.showInOutput);
    return o;
}

size_t qHash(const AgentLink& l, size_t seed)
{
    return RecordHash::combine(seed, l.id, l.kind, l.value, l.showInOutput);
}
