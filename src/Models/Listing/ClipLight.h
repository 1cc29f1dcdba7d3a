#pragma once

#include "Platform/Json.h"

// The light correction of a clip; 0 in every field means no change.
struct ClipLight {
    double exposureEV = 0;  // stops, signed
    double shadows = 0;     // lift, 0 or more
    double highlights = 0;  // recovery, 0 or more
    double contrast = 0;
    double vibrance = 0;

    // No correction.
    static ClipLight neutral() { return {}; }

    bool operator==(const ClipLight&) const = default;

    static std::expected<ClipLight, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const ClipLight& light);
size_t qHash(const ClipLight& light, size_t seed = 0);
