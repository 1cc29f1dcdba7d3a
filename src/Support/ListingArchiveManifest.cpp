/*
 * Reads and writes a bundle's manifest as a flat JSON object; both directions must spell the five
 * keys alike, or fromJson would refuse what toJson wrote.
 */
#include "Support/ListingArchiveManifest.h"

std::expected<ListingArchiveManifest, JsonError> ListingArchiveManifest::fromJson(const QJsonValue& value)
{
    JsonObjectReader reader(value);
    ListingArchiveManifest manifest;
    // Every key is required, so a manifest lacking one is refused as a whole. The version is only
    // read here, not compared with a supported one.
    reader.required(QStringLiteral("version"), manifest.version);
    reader.required(QStringLiteral("exportedAt"), manifest.exportedAt);
    reader.required(QStringLiteral("app"), manifest.app);
    reader.required(QStringLiteral("clipCount"), manifest.clipCount);
    reader.required(QStringLiteral("photoCount"), manifest.photoCount);
    return reader.finish(std::move(manifest));
}

QJsonObject toJson(const ListingArchiveManifest& manifest)
{
    QJsonObject object;
    Json::put(object, QStringLiteral("version"), manifest.version);
    Json::put(object, QStringLiteral("exportedAt"), manifest.exportedAt);
    Json::put(object, QStringLiteral("app"), manifest.app);
    Json::put(object, QStringLiteral("clipCount"), manifest.clipCount);
    Json::put(object, QStringLiteral("photoCount"), manifest.photoCount);
    return object;
}
