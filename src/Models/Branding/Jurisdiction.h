/*
 * Describes the area a set of rules covers as a level plus free state and metro texts.
 */
#pragma once

#include "Platform/Json.h"

#include <QString>

#include <optional>

enum class JurisdictionLevel { national, state, metro };

template <>
struct EnumTraits<JurisdictionLevel> {
    static constexpr EnumEntry<JurisdictionLevel> entries[] = {
        {JurisdictionLevel::national, "national", "National"},
        {JurisdictionLevel::state, "state", "State"},
        {JurisdictionLevel::metro, "metro", "Metro"},
    };
    // The same level a new Jurisdiction starts with.
    static constexpr std::optional<JurisdictionLevel> fallback = JurisdictionLevel::national;
};

// Where a compliance body's rules apply.
struct Jurisdiction {
    // Nothing ties the level to the texts below: a national jurisdiction may still hold a state,
    // and a metro one may have an empty metro.
    JurisdictionLevel level = JurisdictionLevel::national;
    QString state;  // as the user writes it; the catalog uses two-letter codes
    QString metro;

    bool operator==(const Jurisdiction&) const = default;

    static std::expected<Jurisdiction, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const Jurisdiction& jurisdiction);
size_t qHash(const Jurisdiction& jurisdiction, size_t seed = 0);
