/*
 * Reads an UpdateFeed from JSON and writes it back under the same keys, so a new field has to be
 * added to both functions.
 */
#include "App/UpdateFeed.h"

std::expected<UpdateFeed, JsonError> UpdateFeed::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    UpdateFeed f;
    r.required(QStringLiteral("version"), f.version);
    r.required(QStringLiteral("url"), f.url);
    r.required(QStringLiteral("signature"), f.signature);
    r.optional(QStringLiteral("notes"), f.notes);
    // No key is tested on its own: finish settles whether the feed or an error comes back.
    return r.finish(std::move(f));
}

QJsonObject toJson(const UpdateFeed& f)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("version"), f.version);
    Json::put(o, QStringLiteral("url"), f.url);
    Json::put(o, QStringLiteral("signature"), f.signature);
    Json::put(o, QStringLiteral("notes"), f.notes);
    return o;
}
