#pragma once

#include "Platform/Json.h"

#include <QDateTime>
#include <QString>

// "manifest.json" of a listing archive: what the shelf shows without opening the listing.
// Every key is required; a manifest missing one or holding a wrong type is no manifest.
struct ListingArchiveManifest {
    int version = 1;
    QDateTime exportedAt;
    QString app;
    int clipCount = 0;
    int photoCount = 0;  // the listing's media at export, missing files included

    bool operator==(const ListingArchiveManifest&) const = default;
    static std::expected<ListingArchiveManifest, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const ListingArchiveManifest& manifest);
