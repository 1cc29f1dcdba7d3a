/*
 * Turns a typed fragment into one blocking HTTP request and the GeoJSON reply into suggestions.
 * complete() reads the settings first and returns before sending when they rule the request out.
 * Only a body with a 2xx status goes on to readReply(), which needs no network and can be called
 * on its own. Failures come back as a GeocodeError whose kind names the step that ended the call.
 */
#include "Services/Geocoding/AutocompleteGeocoder.h"

#include "Platform/Defaults.h"
#include "Platform/Net/HttpClient.h"
#include "Services/LanguageModel/AIControls.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

namespace {

// Empty parts drop out before the join, so the glue stands only between parts that have text:
// house number "12" without a street gives "12", with no trailing space. A value that is missing
// or not a string reads as empty.
QString joinedParts(const QJsonObject& properties, std::initializer_list<const char*> keys, const QString& glue)
{
    QStringList parts;
    for (const char* key : keys) {
        const QString part = properties.value(QLatin1String(key)).toString().trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(glue);
}

}  // namespace

QString GeocodeError::description() const
{
    switch (kind) {
    case Kind::notConfigured:
        return QStringLiteral("No address completion service is set.");
    case Kind::outboundOff:
        return QStringLiteral("Outbound web actions are off.");
    case Kind::transport:
        return QStringLiteral("The address completion service could not be reached.");
    case Kind::http:
        return QStringLiteral("The address completion service answered with status %1.").arg(status);
    case Kind::unreadableReply:
        return QStringLiteral("The address completion service's answer could not be read.");
    case Kind::cancelled:
        break;
    }
    return QStringLiteral("Cancelled.");
}

std::expected<QList<AddressSuggestion>, GeocodeError> AutocompleteGeocoder::complete(const QString& fragment,
                                                                                     std::stop_token stop) const
{
    const QString base = m_defaults.stringValue(baseKey).value_or(QString()).trimmed();
    // Checked before the outbound switch, so with no address set and outbound off the answer is
    // notConfigured.
    if (base.isEmpty())
        return std::unexpected(GeocodeError{GeocodeError::Kind::notConfigured});
    if (!AIControls::webOutboundEnabled(m_defaults))
        return std::unexpected(GeocodeError{GeocodeError::Kind::outboundOff});
    QUrl url(base);
    // A base without a scheme, such as a bare host name, ends here too.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::unexpected(GeocodeError{GeocodeError::Kind::notConfigured});
    // The typed text is one encoded value: nothing in it can add a query item of its own.
    url.setPath(url.path().endsWith(u'/') ? url.path() + QStringLiteral("api") : url.path() + QStringLiteral("/api"));
    // The fragment is already percent-encoded, so "Elm & Co" goes out as Elm%20%26%20Co and
    // StrictMode takes it as written. setQuery replaces any query the base address carried.
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(fragment))
                     + QStringLiteral("&limit=%1").arg(resultLimit),
                 QUrl::StrictMode);
    HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    request.maxBodyBytes = 1 << 20;
    request.headers = {{"Accept", "application/json"}};
    const auto response = HttpClient().send(request, stop);
    if (!response)
        return std::unexpected(GeocodeError{response.error().isCancelled() ? GeocodeError::Kind::cancelled
                                                                           : GeocodeError::Kind::transport});
    // A redirect status that reaches this point counts as a failure as well.
    if (response->status < 200 || response->status >= 300)
        return std::unexpected(GeocodeError{GeocodeError::Kind::http, response->status});
    return readReply(response->body);
}

std::expected<QList<AddressSuggestion>, GeocodeError> AutocompleteGeocoder::readReply(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject() || !document.object().value("features").isArray())
        return std::unexpected(GeocodeError{GeocodeError::Kind::unreadableReply});
    QList<AddressSuggestion> suggestions;
    // An element that is not an object reads as an empty one, gets no title and is skipped. An
    // empty list of features is a success with no suggestions.
    for (const QJsonValue& feature : document.object().value("features").toArray()) {
        const QJsonObject properties = feature.toObject().value("properties").toObject();
        QString title = joinedParts(properties, {"housenumber", "street"}, QStringLiteral(" "));
        const QString name = properties.value("name").toString().trimmed();
        if (title.isEmpty())
            title = name;
        if (title.isEmpty())
            continue;
        // State and postcode form one part, so "Austin", "TX 78701" and a country are joined by
        // two commas, not three.
        QString place = joinedParts(properties, {"state", "postcode"}, QStringLiteral(" "));
        QStringList below;
        for (const QString& part : {properties.value("city").toString().trimmed(), place,
                                    properties.value("country").toString().trimmed()})
            if (!part.isEmpty())
                below.append(part);
        suggestions.append({title, below.join(QStringLiteral(", "))});
    }
    return suggestions;
}
