#pragma once

#include "Platform/Json.h"

// The lens correction of a clip; 0 in every field means no correction.
struct ClipLens {
    double keystoneV = 0;        // vertical perspective, signed
    double keystoneH = 0;        // horizontal perspective, signed
    double levelDegrees = 0;     // horizon rotation, signed
    double barrel = 0;           // signed
    double vignetteRemoval = 0;  // 0 or more

    // No correction.
    static ClipLens neutral() { return {}; }

    bool operator==(const ClipLens&) const = default;

    static std::expected<ClipLens, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const ClipLens& lens);
size_t qHash(const ClipLens& lens, size_t seed = 0);
