#pragma once

#include "Models/Branding/CardContact.h"
#include "Models/Branding/ContactField.h"

#include <QList>

// An agent's web and social contacts, in card order.
struct AgentContacts {
    ContactField primaryWebsite;
    ContactField facebook;
    ContactField instagram;
    ContactField linkedin;
    ContactField x;

    bool operator==(const AgentContacts&) const = default;

    QList<QString> cardLines() const;
    // The same texts and order as cardLines, each with the icon it is drawn with.
    QList<CardContact> cardItems() const;

    // Field by field: an incoming non-blank field replaces the existing one with its switch.
    AgentContacts merging(const AgentContacts& incoming) const;

    static std::expected<AgentContacts, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const AgentContacts& contacts);
size_t qHash(const AgentContacts& contacts, size_t seed = 0);
