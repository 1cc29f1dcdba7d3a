#pragma once

#include "Platform/Json.h"

#include <QString>

// Who answers for a published asset in its AI-disclosure record.
struct SealResponsibleParty {
    QString businessName;
    QString businessContact;

    bool operator==(const SealResponsibleParty&) const = default;

    static std::expected<SealResponsibleParty, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const SealResponsibleParty& party);
