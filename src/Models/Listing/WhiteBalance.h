#pragma once

#include "Platform/Json.h"

#include <optional>

// The white-balance correction of a clip. The three neutral components are set together by
// the picker, or not at all.
struct WhiteBalance {
    std::optional<double> neutralR;
    std::optional<double> neutralG;
    std::optional<double> neutralB;
    double tempKelvin = 6500;
    double tint = 0;

    // No correction.
    static WhiteBalance neutral() { return {}; }

    bool operator==(const WhiteBalance&) const = default;

    static std::expected<WhiteBalance, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const WhiteBalance& balance);
size_t qHash(const WhiteBalance& balance, size_t seed = 0);
