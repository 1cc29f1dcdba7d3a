/*
 * Creates a team from a name and carries it to and from JSON, with a hash over the same seven
 * fields.
 */
#include "Models/Branding/TeamProfile.h"

#include "Models/Common/RecordHash.h"

TeamProfile TeamProfile::make(const QString& name)
{
    TeamProfile t;
    // The struct's own default id is null, so without this line every new team would share one id
    // and lookups by id could not tell them apart.
    t.id = QUuid::createUuid();
    t.name = name;
    t.teamName = name;
    return t;
}

std::expected<TeamProfile, JsonError> TeamProfile::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    TeamProfile t;
    r.required(QStringLiteral("id"), t.id);
    r.required(QStringLiteral("name"), t.name);
    r.required(QStringLiteral("teamName"), t.teamName);
    // The logo, the brokerage link and the text about the team are optional, so a team without
    // them still loads. The link is kept as a bare id; whether it names a brokerage is not checked
    // here.
    r.optional(QStringLiteral("logoRef"), t.logoRef);
    r.required(QStringLiteral("theme"), t.theme);
    r.optional(QStringLiteral("brokerageProfileID"), t.brokerageProfileID);
    r.optional(QStringLiteral("about"), t.about);
    return r.finish(std::move(t));
}

QJsonObject toJson(const TeamProfile& t)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), t.id);
    Json::put(o, QStringLiteral("name"), t.name);
    Json::put(o, QStringLiteral("teamName"), t.teamName);
    Json::put(o, QStringLiteral("logoRef"), t.logoRef);
    Json::put(o, QStringLiteral("theme"), t.theme);
    Json::put(o, QStringLiteral("brokerageProfileID"), t.brokerageProfileID);
    Json::put(o, QStringLiteral("about"), t.about);
    return o;
}

size_t qHash(const TeamProfile& t, size_t seed)
{
    return RecordHash::combine(seed, t.id, t.name, t.teamName, t.logoRef, t.theme, t.brokerageProfileID, t.about);
}
