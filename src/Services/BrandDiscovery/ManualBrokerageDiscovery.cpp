/*
 * Reads pasted text line by line into brokerage candidates, each with a fresh id and a normalized
 * address. hostKey serves both as the duplicate test and as the fallback name.
 */
#include "Services/BrandDiscovery/ManualBrokerageDiscovery.h"

#include "Services/BrandDiscovery/BrandSiteExtractor.h"

#include <QSet>

namespace ManualBrokerageDiscovery {

QString hostKey(const QString& host)
{
    QString key = host.toLower();
    if (key.startsWith(QLatin1String("www.")))
        key.remove(0, 4);
    return key;
}

QList<DiscoveredBrokerage> parse(const QString& text)
{
    QList<DiscoveredBrokerage> found;
    QSet<QString> seen;
    const QStringList lines = text.left(maxPasteChars).split(u'\n');
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        QString name;
        QString address = line;
        // "Acme, acme.com" gives the name "Acme" and the address "acme.com". Only the first comma
        // counts, so a name cannot hold one.
        if (const qsizetype comma = line.indexOf(u','); comma >= 0) {
            name = line.left(comma).trimmed();
            address = line.mid(comma + 1).trimmed();
        }
        const auto url = BrandSiteExtractor::normalizedURL(address);
        if (!url)
            continue;
        const QString key = hostKey(url->host());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        found.append({QUuid::createUuid(), name.isEmpty() ? key : name, url->toString(), std::nullopt, std::nullopt});
    }
    return found;
}

}  // namespace ManualBrokerageDiscovery
