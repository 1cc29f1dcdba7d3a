/*
 * Creates, finds, merges and serialises brokerage records. ensureNamed searches a list by public
 * name and falls back on make for a new record, while merging and healingLogoSlots leave their
 * object alone and return a changed copy. Reading, writing and hashing each spell out the field
 * list by hand, so a new field has to be added to all three, and to merging if an incoming record
 * should be able to change it.
 */
#include "Models/Branding/BrokerageProfile.h"

#include "Models/Branding/ProfileText.h"
#include "Models/Common/RecordHash.h"

BrokerageProfile BrokerageProfile::make(const QString& name)
{
    BrokerageProfile b;
    b.id = QUuid::createUuid();
    b.name = name;
    return b;
}

// The returned id always belongs to an entry of the list. On a match the logo, theme and
// disclaimer arguments are ignored and the existing record stays as it is.
QUuid BrokerageProfile::ensureNamed(QList<BrokerageProfile>& brokerages, const QString& name,
                                    const std::optional<FileRef>& logo, const BrandingTheme& theme,
                                    const QString& disclaimer)
{
    // Both sides are trimmed and lower-cased only for the comparison, so "  OAK Homes " finds "Oak
    // homes" while the stored spelling is kept.
    const QString key = name.trimmed().toLower();
    if (!key.isEmpty())
        for (const BrokerageProfile& brokerage : brokerages)
            if (brokerage.brokerageName.trimmed().toLower() == key)
                return brokerage.id;

    // The library name gets a placeholder when the given name is empty, but brokerageName below
    // keeps the empty text. Such a record is never found by a later call, so each call with an
    // empty name appends another one.
    BrokerageProfile brokerage = make(name.isEmpty() ? QStringLiteral("Brokerage") : name);
    brokerage.brokerageName = name;
    brokerage.logoRef = logo;
    brokerage.theme = theme;
    brokerage.disclaimerText = disclaimer;
    brokerages.append(brokerage);
    return brokerage.id;
}

BrokerageProfile BrokerageProfile::healingLogoSlots() const
{
    // Only the path decides whether the two logos differ. Without a main logo, a logo set or a
    // landscape logo nothing is filled in, and the square and reversed logos are never touched.
    BrokerageProfile out = *this;
    if (logoRef && logos && logos->landscape && logos->landscape->path != logoRef->path)
        out.logos->landscape = logoRef;
    return out;
}

// Starts from a copy of this record, so whatever is not assigned below, such as the id, theme,
// logoRef and licenseNumber, survives whatever the incoming record holds.
BrokerageProfile BrokerageProfile::merging(const BrokerageProfile& incoming) const
{
    BrokerageProfile out = *this;
    out.name = ProfileText::merged(name, incoming.name);
    out.brokerageName = ProfileText::merged(brokerageName, incoming.brokerageName);
    out.disclaimerText = ProfileText::merged(disclaimerText, incoming.disclaimerText);
    // The test is whether the switch is present, not whether it is on: an incoming false replaces
    // an existing true, and only an absent one leaves it alone.
    if (incoming.mandatesDisclaimer)
        out.mandatesDisclaimer = incoming.mandatesDisclaimer;
    if (incoming.disclosesAnimatedStills)
        out.disclosesAnimatedStills = incoming.disclosesAnimatedStills;
    if (incoming.nationalBrandID)
        out.nationalBrandID = incoming.nationalBrandID;
    // Not trimmed: any address at all replaces the existing one.
    if (incoming.websiteURL && !incoming.websiteURL->isEmpty())
        out.websiteURL = incoming.websiteURL;
    // Merged slot by slot: an incoming set that holds only a square logo replaces that one and
    // keeps the existing landscape and reversed logos.
    if (incoming.logos) {
        const LogoSet existing = logos.value_or(LogoSet{});
        out.logos = LogoSet{
            incoming.logos->landscape ? incoming.logos->landscape : existing.landscape,
            incoming.logos->square ? incoming.logos->square : existing.square,
            incoming.logos->reversed ? incoming.logos->reversed : existing.reversed,
        };
    }
    // When this record has no voice, merging starts from a default one, so the same field rules
    // apply either way. Contacts below work alike.
    if (incoming.voice)
        out.voice = voice.value_or(BrandVoice{}).merging(*incoming.voice);
    if (incoming.contacts)
        out.contacts = contacts.value_or(BrokerageContacts{}).merging(*incoming.contacts);
    return out;
}

std::expected<BrokerageProfile, JsonError> BrokerageProfile::fromJson(const QJsonValue& value)
{
    // The reader goes through all the keys before finish turns the outcome into either the record
    // or an error. The optional keys match the std::optional members.
    JsonObjectReader r(value);
    BrokerageProfile b;
    r.required(QStringLiteral("id"), b.id);
    r.required(QStringLiteral("name"), b.name);
    r.required(QStringLiteral("brokerageName"), b.brokerageName);
    r.optional(QStringLiteral("licenseNumber"), b.licenseNumber);
    r.optional(QStringLiteral("showsEqualHousing"), b.showsEqualHousing);
    r.optional(QStringLiteral("logoRef"), b.logoRef);
    r.required(QStringLiteral("theme"), b.theme);
    r.required(QStringLiteral("disclaimerText"), b.disclaimerText);
    r.optional(QStringLiteral("mandatesDisclaimer"), b.mandatesDisclaimer);
    r.optional(QStringLiteral("disclosesAnimatedStills"), b.disclosesAnimatedStills);
    r.optional(QStringLiteral("defaultPresetID"), b.defaultPresetID);
    r.optional(QStringLiteral("deliveryPackage"), b.deliveryPackage);
    r.optional(QStringLiteral("about"), b.about);
    r.optional(QStringLiteral("nationalBrandID"), b.nationalBrandID);
    r.optional(QStringLiteral("websiteURL"), b.websiteURL);
    r.optional(QStringLiteral("logos"), b.logos);
    r.optional(QStringLiteral("voice"), b.voice);
    r.optional(QStringLiteral("contacts"), b.contacts);
    r.optional(QStringLiteral("awards"), b.awards);
    return r.finish(std::move(b));
}

QJsonObject toJson(const BrokerageProfile& b)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), b.id);
    Json::put(o, QStringLiteral("name"), b.name);
    Json::put(o, QStringLiteral("brokerageName"), b.brokerageName);
    Json::put(o, QStringLiteral("licenseNumber"), b.licenseNumber);
    Json::put(o, QStringLiteral("showsEqualHousing"), b.showsEqualHousing);
    Json::put(o, QStringLiteral("logoRef"), b.logoRef);
    Json::put(o, QStringLiteral("theme"), b.theme);
    Json::put(o, QStringLiteral("disclaimerText"), b.disclaimerText);
    Json::put(o, QStringLiteral("mandatesDisclaimer"), b.mandatesDisclaimer);
    Json::put(o, QStringLiteral("disclosesAnimatedStills"), b.disclosesAnimatedStills);
    Json::put(o, QStringLiteral("defaultPresetID"), b.defaultPresetID);
    Json::put(o, QStringLiteral("deliveryPackage"), b.deliveryPackage);
    Json::put(o, QStringLiteral("about"), b.about);
    Json::put(o, QStringLiteral("nationalBrandID"), b.nationalBrandID);
    Json::put(o, QStringLiteral("websiteURL"), b.websiteURL);
    Json::put(o, QStringLiteral("logos"), b.logos);
    Json::put(o, QStringLiteral("voice"), b.voice);
    Json::put(o, QStringLiteral("contacts"), b.contacts);
    Json::put(o, QStringLiteral("awards"), b.awards);
    return o;
}

size_t qHash(const BrokerageProfile& b, size_t seed)
{
    // The first result seeds the second call, making one chain over all the fields that operator==
    // compares. Equal records therefore hash alike for the same seed.
    seed = RecordHash::combine(seed, b.id, b.name, b.brokerageName, b.licenseNumber, b.showsEqualHousing, b.logoRef,
                               b.theme, b.disclaimerText, b.mandatesDisclaimer, b.disclosesAnimatedStills);
    return RecordHash::combine(seed, b.defaultPresetID, b.deliveryPackage, b.about, b.nationalBrandID, b.websiteURL,
                               b.logos, b.voice, b.contacts, b.awards);
}
