/*
 * Maps a franchise brand to and from a flat JSON object and hashes it over the same sixteen
 * fields. A field added to the struct has to be added to the reader, the writer and the hash, or
 * it would be lost on a save or leave unequal brands with equal hashes. The nested voice, theme
 * and logos go through the same calls as the plain texts.
 */
#include "Models/Branding/NationalBrand.h"

#include "Models/Common/RecordHash.h"

std::expected<NationalBrand, JsonError> NationalBrand::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    NationalBrand b;
    r.required(QStringLiteral("id"), b.id);
    r.required(QStringLiteral("name"), b.name);
    r.required(QStringLiteral("brandName"), b.brandName);
    r.required(QStringLiteral("shortName"), b.shortName);
    r.required(QStringLiteral("parentCompany"), b.parentCompany);
    r.required(QStringLiteral("founded"), b.founded);
    r.required(QStringLiteral("brandType"), b.brandType);
    r.required(QStringLiteral("voice"), b.voice);
    r.required(QStringLiteral("theme"), b.theme);
    r.required(QStringLiteral("displayFontName"), b.displayFontName);
    r.required(QStringLiteral("bodyFontName"), b.bodyFontName);
    // Only this key and "lastEnriched" are optional, matching the two std::optional members; the
    // other fourteen are required, even where their text may be empty.
    r.optional(QStringLiteral("logos"), b.logos);
    r.required(QStringLiteral("requiredDisclaimer"), b.requiredDisclaimer);
    r.required(QStringLiteral("equalHousing"), b.equalHousing);
    r.required(QStringLiteral("sourceURLs"), b.sourceURLs);
    r.optional(QStringLiteral("lastEnriched"), b.lastEnriched);
    return r.finish(std::move(b));
}

QJsonObject toJson(const NationalBrand& b)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), b.id);
    Json::put(o, QStringLiteral("name"), b.name);
    Json::put(o, QStringLiteral("brandName"), b.brandName);
    Json::put(o, QStringLiteral("shortName"), b.shortName);
    Json::put(o, QStringLiteral("parentCompany"), b.parentCompany);
    Json::put(o, QStringLiteral("founded"), b.founded);
    Json::put(o, QStringLiteral("brandType"), b.brandType);
    Json::put(o, QStringLiteral("voice"), b.voice);
    Json::put(o, QStringLiteral("theme"), b.theme);
    Json::put(o, QStringLiteral("displayFontName"), b.displayFontName);
    Json::put(o, QStringLiteral("bodyFontName"), b.bodyFontName);
    Json::put(o, QStringLiteral("logos"), b.logos);
    Json::put(o, QStringLiteral("requiredDisclaimer"), b.requiredDisclaimer);
    Json::put(o, QStringLiteral("equalHousing"), b.equalHousing);
    Json::put(o, QStringLiteral("sourceURLs"), b.sourceURLs);
    Json::put(o, QStringLiteral("lastEnriched"), b.lastEnriched);
    return o;
}

size_t qHash(const NationalBrand& b, size_t seed)
{
    // The fields are split over two calls, with the first result seeding the second. Since combine
    // folds one field at a time into the seed, this gives the same value as one call with all
    // sixteen in this order.
    seed = RecordHash::combine(seed, b.id, b.name, b.brandName, b.shortName, b.parentCompany, b.founded, b.brandType,
                               b.voice);
    return RecordHash::combine(seed, b.theme, b.displayFontName, b.bodyFontName, b.logos, b.requiredDisclaimer,
                               b.equalHousing, b.sourceURLs, b.lastEnriched);
}
