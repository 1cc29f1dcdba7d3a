#include "Services/VideoGenerator/ProviderWire.h"

namespace ProviderWire {

bool isPermitted(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QString host = url.host();
    return url.scheme() == QLatin1String("http")
        && (host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost"));
}

QString withoutKey(QString text, const QString& key)
{
    const QString trimmed = key.trimmed();
    if (!trimmed.isEmpty())
        text.replace(trimmed, QStringLiteral("[key]"));
    return text;
}

}  // namespace ProviderWire
