#pragma once

#include "Models/Branding/Jurisdiction.h"
#include "Models/Branding/MandatedDisclosure.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

enum class ComplianceKind { association, regulator, mls };

template <>
struct EnumTraits<ComplianceKind> {
    static constexpr EnumEntry<ComplianceKind> entries[] = {
        {ComplianceKind::association, "association", "Association"},
        {ComplianceKind::regulator, "regulator", "Regulator"},
        {ComplianceKind::mls, "mls", "MLS"},
    };
    static constexpr std::optional<ComplianceKind> fallback = ComplianceKind::association;
};

// A body whose rules bind a listing's marketing: reference material only, nothing here is
// enforced by itself.
struct ComplianceBody {
    QUuid id = QUuid::createUuid();
    QString name;
    QString orgName;  // the official name; catalog rows match on it
    QString shortName;
    ComplianceKind kind = ComplianceKind::association;
    Jurisdiction jurisdiction;
    QList<MandatedDisclosure> disclosures;
    bool requiresUnbranded = false;
    QString mediaRulesNotes;
    QString requiredMarksNotes;
    QString website;
    QString phone;
    QString address;
    QString leadership;
    QString escalationContact;
    QList<QString> sourceURLs;
    std::optional<QDateTime> lastReviewed;
    QString notes;

    bool operator==(const ComplianceBody&) const = default;

    // The first non-blank of name, official name and short name, trimmed; else "Untitled body".
    QString displayName() const;

    static std::expected<ComplianceBody, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const ComplianceBody& body);
size_t qHash(const ComplianceBody& body, size_t seed = 0);
