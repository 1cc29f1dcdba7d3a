#pragma once

#include "Models/Branding/ContactField.h"

#include <QList>

// A brokerage's nine contacts, in card order.
struct BrokerageContacts {
    ContactField tollFreePhone;
    ContactField officeEmail;
    ContactField officeAddress;
    ContactField facebook;
    ContactField instagram;
    ContactField linkedin;
    ContactField youtube;
    ContactField x;
    ContactField tiktok;

    bool operator==(const BrokerageContacts&) const = default;

    QList<ContactField> ordered() const;
    QList<QString> cardLines() const;

    // Field by field: an incoming non-blank field replaces the existing one with its switch.
    BrokerageContacts merging(const BrokerageContacts& incoming) const;

    static std::expected<BrokerageContacts, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const BrokerageContacts& contacts);
size_t qHash(const BrokerageContacts& contacts, size_t seed = 0);
