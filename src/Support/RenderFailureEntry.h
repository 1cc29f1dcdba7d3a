#pragma once

#include "Platform/Json.h"

#include <QDateTime>
#include <QString>

// One render failure as the render log keeps it: already classified and redacted, so it can
// go into a problem report as it is.
struct RenderFailureEntry {
    QDateTime date;
    QString category;
    QString reason;  // may be empty

    bool operator==(const RenderFailureEntry&) const = default;

    // "date" is a ReferenceDate number, refused beyond its range; every key is required.
    static std::expected<RenderFailureEntry, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const RenderFailureEntry& entry);
