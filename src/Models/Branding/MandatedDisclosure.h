/*
 * Defines a prescribed disclosure text together with the render variants it applies to, and the
 * table that ties each variant to its stored text and its label.
 */
#pragma once

#include "Platform/Json.h"

#include <QString>
#include <QUuid>

#include <optional>

// Which render variant a mandated disclosure applies to.
enum class DisclosureScope { always, branded, unbranded };

template <>
struct EnumTraits<DisclosureScope> {
    static constexpr EnumEntry<DisclosureScope> entries[] = {
        {DisclosureScope::always, "always", "Always"},
        {DisclosureScope::branded, "branded", "Branded only"},
        {DisclosureScope::unbranded, "unbranded", "Unbranded (MLS) only"},
    };
    // A stored text outside the table reads as `always`, so an unknown scope does not fail the
    // record.
    static constexpr std::optional<DisclosureScope> fallback = DisclosureScope::always;
};

// One disclosure text a compliance body prescribes, word for word.
struct MandatedDisclosure {
    // Equality covers the id, so two default-built records differ although their texts are equal.
    QUuid id = QUuid::createUuid();
    QString title;
    QString requiredText;
    DisclosureScope appliesWhen = DisclosureScope::always;
    QString sourceCitation;

    bool operator==(const MandatedDisclosure&) const = default;

    static std::expected<MandatedDisclosure, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const MandatedDisclosure& disclosure);
size_t qHash(const MandatedDisclosure& disclosure, size_t seed = 0);
