/*
 * Builds the link that opens a property lookup, from a source, a typed address and a set of hosts.
 * configured() lays the stored settings over the built-in hosts; searchURL then makes a direct
 * page link from a slug or hands the text to googleURL. An empty search or an invalid link ends at
 * a host's front page.
 */
#include "Services/PropertyLookup/LookupSource.h"

#include "Platform/Defaults.h"

#include <QStringList>

namespace {

QUrl frontPage(const QString& host)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    return url;
}

// Runs of other characters become one hyphen, with none at either end, and case is kept: "12 Main
// St., #4" gives "12-Main-St-4". Combining marks count as part of a word, so accents do not split
// it.
QString slugOf(const QString& text)
{
    QStringList pieces;
    QString piece;
    // By code point, so a letter outside the basic plane stays one letter.
    for (const char32_t code : text.toUcs4()) {
        if (QChar::isLetterOrNumber(code) || QChar::isMark(code)) {
            piece += QString::fromUcs4(&code, 1);
        } else if (!piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces.join(u'-');
}

}  // namespace

LookupHosts LookupHosts::configured(const Defaults& defaults)
{
    LookupHosts hosts;
    // A missing or blank setting leaves the built-in host in the slot.
    const auto take = [&defaults](const QString& key, QString& slot) {
        const QString value = defaults.stringValue(key).value_or(QString()).trimmed();
        if (!value.isEmpty())
            slot = value;
    };
    take(zillowKey, hosts.zillow);
    take(searchKey, hosts.search);
    take(realtorKey, hosts.realtorDomain);
    take(redfinKey, hosts.redfinDomain);
    return hosts;
}

namespace LookupLinks {

QUrl searchURL(LookupSource source, const QString& address, const LookupHosts& hosts)
{
    const QString trimmed = address.trimmed();
    switch (source) {
    case LookupSource::zillow: {
        const QString slug = slugOf(trimmed);
        if (slug.isEmpty())
            return frontPage(hosts.zillow);
        const QUrl url(QStringLiteral("https://") + hosts.zillow + QStringLiteral("/homes/") + slug + QStringLiteral("_rb/"),
                       QUrl::StrictMode);
        // Strict parsing rejects a malformed host setting, for example one with a space inside.
        return url.isValid() ? url : frontPage(hosts.zillow);
    }
    case LookupSource::realtor:
        return googleURL(trimmed, hosts.realtorDomain, hosts);
    case LookupSource::redfin:
        return googleURL(trimmed, hosts.redfinDomain, hosts);
    case LookupSource::google:
        break;
    }
    return googleURL(trimmed, std::nullopt, hosts);
}

QUrl googleURL(const QString& query, const std::optional<QString>& site, const LookupHosts& hosts)
{
    QString text = query;
    // "12 Main St" with site realtor.com becomes "12 Main St site:realtor.com". With a site the
    // text is never empty, so an empty query still searches that site.
    if (site)
        text = query.isEmpty() ? QStringLiteral("site:") + *site : query + QStringLiteral(" site:") + *site;
    if (text.isEmpty())
        return frontPage(hosts.search);
    QUrl url = frontPage(hosts.search);
    url.setPath(QStringLiteral("/search"));
    // Everything but the unreserved characters and ":" is encoded, "&", "=", "#" and "+" among
    // them, so no address can end the value or add a query item.
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(text, ":")), QUrl::StrictMode);
    return url.isValid() ? url : frontPage(hosts.search);
}

}  // namespace LookupLinks
