#pragma once

#include "Platform/Json.h"

#include <QJsonObject>

// One step of a clip's playback rate: from startSec (source seconds) until the next
// section's start, or the trim window's end for the last. Stored lists need not be tidy;
// SpeedMath cleans them before use and never changes the stored list.
struct SpeedSection {
    double startSec = 0;
    double rate = 1;

    bool operator==(const SpeedSection&) const = default;

    static std::expected<SpeedSection, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const SpeedSection& section);
size_t qHash(const SpeedSection& section, size_t seed = 0);
