#pragma once

#include "Platform/Json.h"

#include <QString>

#include <optional>

// One web or social contact with the switch that puts it on the outro card. The value is kept
// exactly as entered.
struct ContactField {
    QString value;
    bool showOnCard = false;

    bool operator==(const ContactField&) const = default;

    // Blank value; the switch plays no part.
    bool isEmpty() const;

    // The text printed on the card, or none when the field does not take part (switched off
    // or blank). A value that is only a scheme takes part with an empty text.
    std::optional<QString> cardText() const;

    // The incoming field, switch included, when its value is not blank; otherwise this one.
    ContactField merging(const ContactField& incoming) const;

    static std::expected<ContactField, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const ContactField& field);
size_t qHash(const ContactField& field, size_t seed = 0);
