#pragma once

#include "Models/Branding/BrandVoice.h"
#include "Models/Branding/BrandingTheme.h"
#include "Models/Branding/BrokerageContacts.h"
#include "Models/Branding/LogoSet.h"
#include "Platform/FileRef.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A real-estate brokerage that listings, agents and teams link to by id. Optional switches
// read as "no" when absent, except showsEqualHousing, which reads as "yes".
struct BrokerageProfile {
    QUuid id;
    QString name;           // in the branding library
    QString brokerageName;  // the public name on cards
    std::optional<QString> licenseNumber;
    std::optional<bool> showsEqualHousing;
    std::optional<FileRef> logoRef;  // the main logo set in the editor
    BrandingTheme theme;
    QString disclaimerText;  // blank: the default wording
    std::optional<bool> mandatesDisclaimer;
    std::optional<bool> disclosesAnimatedStills;
    std::optional<QUuid> defaultPresetID;
    std::optional<QList<QString>> deliveryPackage;
    std::optional<QString> about;
    std::optional<QUuid> nationalBrandID;
    std::optional<QString> websiteURL;
    std::optional<LogoSet> logos;
    std::optional<BrandVoice> voice;
    std::optional<BrokerageContacts> contacts;
    std::optional<QList<QString>> awards;

    // A blank brokerage with a fresh id and the neutral theme.
    static BrokerageProfile make(const QString& name);

    bool operator==(const BrokerageProfile&) const = default;

    bool requiresDisclaimer() const { return mandatesDisclaimer.value_or(false); }

    // Brand discovery stores a site's logo as both the main logo and the landscape variant;
    // once the user replaces the main logo the two diverge, and the user's choice wins.
    BrokerageProfile healingLogoSlots() const;

    // Folds an incoming brokerage (a roster row) into this one, keeping this one's id.
    BrokerageProfile merging(const BrokerageProfile& incoming) const;

    // The id of the first brokerage whose public name is this name, trimmed and in any case;
    // else of a new brokerage made from the arguments and appended. An empty name never matches.
    static QUuid ensureNamed(QList<BrokerageProfile>& brokerages, const QString& name,
                             const std::optional<FileRef>& logo, const BrandingTheme& theme, const QString& disclaimer);

    static std::expected<BrokerageProfile, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const BrokerageProfile& brokerage);
size_t qHash(const BrokerageProfile& brokerage, size_t seed = 0);
