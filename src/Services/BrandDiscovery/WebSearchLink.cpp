/*
 * Builds a web-search address from a query and an optional site limit, falling back to the search
 * host's front page when there is no text or the address comes out invalid.
 */
#include "Services/BrandDiscovery/WebSearchLink.h"

#include <QUrlQuery>

namespace WebSearchLink {

QUrl googleURL(const QString& query, const std::optional<QString>& site)
{
    QString text = query;
    // "homes" with the site "acme.com" becomes "homes site:acme.com"; without a query the leading
    // space is left out.
    if (site)
        text = query.isEmpty() ? QStringLiteral("site:") + *site : query + QStringLiteral(" site:") + *site;
    QUrl front;
    front.setScheme(QStringLiteral("https"));
    front.setHost(searchHost);
    if (text.isEmpty())
        return front;
    QUrl url = front;
    url.setPath(QStringLiteral("/search"));
    QUrlQuery items;
    // A literal "+" would read as a space on the other side.
    items.addQueryItem(QStringLiteral("q"), QString(text).replace(u'+', QLatin1String("%2B")));
    url.setQuery(items);
    return url.isValid() ? url : front;
}

}  // namespace WebSearchLink
