#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Platform/FileRef.h"

#include <QString>
#include <QUuid>

#include <optional>

// The older combined profile of an agent and their brokerage, as "branding.json" holds it.
// Read at every launch so it can be split into brokerages and agents; never written to that file.
struct BrandingProfile {
    QUuid id = QUuid::createUuid();
    QString name;
    QString agentName;
    QString agentTitle;
    QString brokerage;
    QString phone;
    QString email;
    std::optional<FileRef> logoRef;
    std::optional<FileRef> agentPhotoRef;
    BrandingTheme theme;
    QString disclaimerText;

    bool operator==(const BrandingProfile&) const = default;

    // Records older still kept the logo as a bare "logoPath" text; it is read only when
    // "logoRef" is missing or null.
    static std::expected<BrandingProfile, JsonError> fromJson(const QJsonValue& value);
};

// Never writes "logoPath": a logo read from it is written as a reference holding only the path.
QJsonObject toJson(const BrandingProfile& profile);
size_t qHash(const BrandingProfile& profile, size_t seed = 0);
