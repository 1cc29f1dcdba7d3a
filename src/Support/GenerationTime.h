#pragma once

#include "Platform/Json.h"

#include <QDateTime>

// How long one AI clip took the provider, from acceptance into its queue until it reported
// the clip done, kept for the problem report's summary of generation times.
struct GenerationTime {
    QDateTime date;
    double wallSeconds = 0;
    qint64 clipSeconds = 0;  // the length asked for

    bool operator==(const GenerationTime&) const = default;

    // "date" is a ReferenceDate number, refused beyond its range; every key is required.
    static std::expected<GenerationTime, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const GenerationTime& time);
