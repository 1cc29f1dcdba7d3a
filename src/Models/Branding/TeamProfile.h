#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Platform/FileRef.h"

#include <QString>
#include <QUuid>

#include <optional>

// A group of agents that markets under its own brand while a brokerage holds its licence.
struct TeamProfile {
    QUuid id;
    QString name;      // in the branding library
    QString teamName;  // as branded on cards
    std::optional<FileRef> logoRef;  // none: the brokerage's logo serves
    BrandingTheme theme;
    std::optional<QUuid> brokerageProfileID;  // the brokerage of record
    std::optional<QString> about;

    // A team with a fresh id, both names set to the given one and the neutral theme.
    static TeamProfile make(const QString& name);

    bool operator==(const TeamProfile&) const = default;

    static std::expected<TeamProfile, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const TeamProfile& team);
size_t qHash(const TeamProfile& team, size_t seed = 0);
