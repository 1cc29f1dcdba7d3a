#pragma once

#include "Platform/EnumTable.h"

#include <QString>
#include <QUrl>

#include <array>
#include <optional>

class Defaults;

// Where a listing's facts are looked up: a listing site's own address page, a web search
// restricted to a listing portal, or a plain web search. Lives only in the lookup sheet.
enum class LookupSource { zillow, realtor, redfin, google };

inline constexpr std::array<LookupSource, 4> allLookupSources{LookupSource::zillow, LookupSource::realtor,
                                                               LookupSource::redfin, LookupSource::google};

template <>
struct EnumTraits<LookupSource> {
    static constexpr EnumEntry<LookupSource> entries[] = {
        {LookupSource::zillow, "zillow", "Zillow"},
        {LookupSource::realtor, "realtor", "Realtor.com"},
        {LookupSource::redfin, "redfin", "Redfin"},
        {LookupSource::google, "google", "Google"},
    };
};

// The hosts the links are built on, each a setting that falls back to the site's own; every
// link is HTTPS.
struct LookupHosts {
    static inline const QString zillowKey = QStringLiteral("lookup.zillowHost");
    static inline const QString searchKey = QStringLiteral("lookup.searchHost");
    static inline const QString realtorKey = QStringLiteral("lookup.realtorDomain");
    static inline const QString redfinKey = QStringLiteral("lookup.redfinDomain");

    QString zillow = QStringLiteral("www.zillow.com");
    QString search = QStringLiteral("www.google.com");
    QString realtorDomain = QStringLiteral("realtor.com");  // bare domains: search restrictions
    QString redfinDomain = QStringLiteral("redfin.com");

    static LookupHosts configured(const Defaults& defaults);
};

// The link builders. Pure: any thread.
namespace LookupLinks {

// The source's page for an address, trimmed first; never fails.
QUrl searchURL(LookupSource source, const QString& address, const LookupHosts& hosts = {});
// A web search for the query as given (not trimmed), restricted to `site` when one is given; the
// search front page for an empty search. The search text is the one value of "q": characters
// that would end it or start another item are percent-encoded; a space reads "%20".
QUrl googleURL(const QString& query, const std::optional<QString>& site, const LookupHosts& hosts = {});

}  // namespace LookupLinks
