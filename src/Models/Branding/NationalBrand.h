#pragma once

#include "Models/Branding/BrandVoice.h"
#include "Models/Branding/BrandingTheme.h"
#include "Models/Branding/LogoSet.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A national franchise brand that brokerages belong to: the logos, voice and disclaimer it
// lends them, and reference facts with their sources.
struct NationalBrand {
    QUuid id = QUuid::createUuid();
    QString name;       // in the branding library
    QString brandName;  // the public name; catalog rows match on it
    QString shortName;
    QString parentCompany;
    QString founded;  // free text
    QString brandType;
    BrandVoice voice;
    BrandingTheme theme;
    QString displayFontName;
    QString bodyFontName;
    std::optional<LogoSet> logos;
    QString requiredDisclaimer;
    bool equalHousing = false;
    QList<QString> sourceURLs;
    std::optional<QDateTime> lastEnriched;

    bool operator==(const NationalBrand&) const = default;

    static std::expected<NationalBrand, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const NationalBrand& brand);
size_t qHash(const NationalBrand& brand, size_t seed = 0);
