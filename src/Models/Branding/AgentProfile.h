#pragma once

#include "Models/Branding/AgentContacts.h"
#include "Models/Branding/AgentLink.h"
#include "Platform/FileRef.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One agent of the branding library: the person named on a listing's outro card.
struct AgentProfile {
    QUuid id;
    QString name;       // in the branding library and the pickers
    QString agentName;  // as printed on cards
    QString agentTitle;
    std::optional<FileRef> agentPhotoRef;
    std::optional<QString> licenseNumber;
    std::optional<QUuid> teamProfileID;
    QString phone;
    QString email;
    std::optional<QUuid> defaultPresetID;  // wins over the brokerage's preset
    std::optional<QString> about;
    std::optional<QList<QString>> designations;
    std::optional<QList<QString>> languages;
    std::optional<QList<AgentLink>> links;  // the older form of contacts; see migratingLinks
    std::optional<AgentContacts> contacts;
    std::optional<QUuid> brokerageProfileID;
    std::optional<QUuid> buildBlueprintID;

    // A blank agent with a fresh id.
    static AgentProfile make(const QString& name);

    bool operator==(const AgentProfile&) const = default;

    // Phone and e-mail (trimmed of spaces and tabs only), then the shown contacts.
    QList<CardContact> cardContactItems() const;

    // Converts the older link list into contacts. Agents that already have contacts, or have
    // no links, come back unchanged.
    AgentProfile migratingLinks() const;

    // Refreshes this agent from an incoming one (a roster row), keeping this one's id and links.
    AgentProfile merging(const AgentProfile& incoming) const;

    static std::expected<AgentProfile, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const AgentProfile& agent);
size_t qHash(const AgentProfile& agent, size_t seed = 0);
