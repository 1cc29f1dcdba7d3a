#pragma once

#include "Platform/Json.h"

#include <QJsonObject>
#include <QString>

#include <expected>
#include <optional>

// The update feed: one JSON object naming the newest version and where to get it. The feed's
// own bytes are signed in a file beside it ("<feed>.sig"); `signature` signs the download.
struct UpdateFeed {
    QString version;                // "1.4.0"
    QString url;                    // the download, absolute or relative to the feed's address
    QString signature;              // Base64 Ed25519 detached signature of the download's bytes
    std::optional<QString> notes;   // what is new, shown with the offer

    bool operator==(const UpdateFeed&) const = default;

    static std::expected<UpdateFeed, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const UpdateFeed& feed);
