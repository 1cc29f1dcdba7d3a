/*
 * Reads, writes and hashes the older combined profile of agent and brokerage. Reading accepts two
 * generations of the logo entry and brings both into the one logo reference, so the other
 * functions deal with a single form.
 */
#include "Models/Branding/BrandingProfile.h"

#include "Models/Common/RecordHash.h"

std::expected<BrandingProfile, JsonError> BrandingProfile::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    // Construction already gives the profile a random id; the required read of "id" is what puts
    // the stored one in its place.
    BrandingProfile p;
    r.required(QStringLiteral("id"), p.id);
    r.required(QStringLiteral("name"), p.name);
    r.required(QStringLiteral("agentName"), p.agentName);
    // A missing title, e-mail, theme or disclaimer gets a default, while the id, the names, the
    // brokerage and the phone are required.
    r.withDefault(QStringLiteral("agentTitle"), p.agentTitle, QString());
    r.required(QStringLiteral("brokerage"), p.brokerage);
    r.required(QStringLiteral("phone"), p.phone);
    r.withDefault(QStringLiteral("email"), p.email, QString());
    r.optional(QStringLiteral("logoRef"), p.logoRef);
    // This has to follow the read of "logoRef", since it tests what that left behind. A record
    // with only "logoPath": "a.png" gets a reference with the path "a.png" and its other two parts
    // empty; with neither key the profile has no logo.
    if (!p.logoRef)
        if (auto path = r.value<QString>(QStringLiteral("logoPath")))
            p.logoRef = FileRef{*path, std::nullopt, std::nullopt};
    r.optional(QStringLiteral("agentPhotoRef"), p.agentPhotoRef);
    r.withDefault(QStringLiteral("theme"), p.theme, BrandingTheme{});
    r.withDefault(QStringLiteral("disclaimerText"), p.disclaimerText, QString());
    return r.finish(std::move(p));
}

QJsonObject toJson(const BrandingProfile& p)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), p.id);
    Json::put(o, QStringLiteral("name"), p.name);
    Json::put(o, QStringLiteral("agentName"), p.agentName);
    Json::put(o, QStringLiteral("agentTitle"), p.agentTitle);
    Json::put(o, QStringLiteral("brokerage"), p.brokerage);
    Json::put(o, QStringLiteral("phone"), p.phone);
    Json::put(o, QStringLiteral("email"), p.email);
    Json::put(o, QStringLiteral("logoRef"), p.logoRef);
    Json::put(o, QStringLiteral("agentPhotoRef"), p.agentPhotoRef);
    Json::put(o, QStringLiteral("theme"), p.theme);
    Json::put(o, QStringLiteral("disclaimerText"), p.disclaimerText);
    return o;
}

size_t qHash(const BrandingProfile& p, size_t seed)
{
    return RecordHash::combine(seed, p.id, p.name, p.agentName, p.agentTitle, p.brokerage, p.phone, p.email,
                               p.logoRef, p.agentPhotoRef, p.theme, p.disclaimerText);
}
