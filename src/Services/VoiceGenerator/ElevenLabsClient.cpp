/*
 * Builds requests to the ElevenLabs API and turns its answers into results or typed errors.
 * endpoint checks the base address and escapes the path, request then attaches the key, and
 * accountReply chains the two with a single send for validateKey and usage. Failures leave by
 * three routes: local refusals before any traffic, transportError when no reply came, and
 * replyError or requestFailed for an error status. The functions keep no state between calls, so
 * key and base are passed in each time.
 */
#include "Services/VoiceGenerator/ElevenLabsClient.h"

#include "Platform/Defaults.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/VideoGenerator/ProviderWire.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace ElevenLabsClient {

namespace {

constexpr std::chrono::milliseconds accountTimeout{60'000};
const QByteArray keyHeader = "xi-api-key";

// A JSON number as a whole count, its fraction dropped; none when it is no number or too large.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = std::trunc(value.toDouble());
    // The bound lies just under 2^53 (about 9.007e15), where a double still holds whole numbers
    // exactly, so the cast neither overflows nor rounds; 1200.9 becomes 1200.
    if (!std::isfinite(number) || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

}  // namespace

MusicGeneratorError unsendableBase()
{
    return VideoGeneratorError::localFailure(
        QStringLiteral("The ElevenLabs address in the settings is not a secure (https) address."));
}

QUrl configuredBase(const Defaults& defaults)
{
    return QUrl(defaults.stringValue(apiBaseKey).value_or(QStringLiteral("https://api.elevenlabs.io/v1")));
}

KeySource keychainKeySource()
{
    return [] { return KeychainStore::elevenLabsAPIKey(); };
}

std::expected<QString, MusicGeneratorError> savedKey(const KeySource& source)
{
    // An empty std::function would throw when called, so a missing source counts as a missing key.
    const std::optional<QString> key = source ? source() : std::nullopt;
    if (!key || key->trimmed().isEmpty())
        return std::unexpected(MusicGeneratorError::of(MusicGeneratorError::Kind::missingAPIKey));
    // Returned as saved, with any white space at its ends; request trims it when it builds the
    // header.
    return *key;
}

bool isSendablePathComponent(const QString& component)
{
    // Percent-encoding leaves dots as they are, so "." and ".." would survive endpoint's escaping
    // and be resolved as path steps.
    if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
        return false;
    for (const QChar c : component)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

std::optional<QUrl> endpoint(const QUrl& base, const QStringList& components)
{
    if (!ProviderWire::isPermittedBase(base))
        return std::nullopt;
    QByteArray path = base.path(QUrl::FullyEncoded).toUtf8();
    // Trailing slashes go first, so that "/v1/" and "user" give "/v1/user" and not "/v1//user".
    while (path.endsWith('/'))
        path.chop(1);
    for (const QString& component : components) {
        if (!isSendablePathComponent(component))
            return std::nullopt;
        // Escaping turns a slash within a component into %2F, so "a/b" stays one segment.
        path += '/' + QUrl::toPercentEncoding(component);
    }
    QUrl url = base;
    // StrictMode takes the path as already percent-encoded, where DecodedMode would escape its
    // percent signs a second time.
    url.setPath(QString::fromLatin1(path), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::expected<HttpRequest, MusicGeneratorError> request(const QUrl& url, const QByteArray& method, const QString& key,
                                                       std::chrono::milliseconds timeout)
{
    const auto sendable = ProviderWire::headerKey(key);
    if (!sendable)
        return std::unexpected(MusicGeneratorError::of(MusicGeneratorError::Kind::invalidAPIKey));
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.timeout = timeout;
    request.headers.append({keyHeader, *sendable});
    return request;
}

std::optional<QString> errorStatus(const QByteArray& body)
{
    const auto object = ProviderWire::jsonObject(body);
    if (!object)
        return std::nullopt;
    const QJsonValue detail = object->value(QLatin1String("detail"));
    if (!detail.isObject())
        return std::nullopt;
    const QJsonValue status = detail.toObject().value(QLatin1String("status"));
    if (!status.isString())
        return std::nullopt;
    return status.toString();
}

QString bodyText(const QByteArray& body, const QString& key)
{
    const auto decoded = ProviderWire::utf8Text(body);
    if (!decoded)
        return {};
    return ProviderWire::withoutKey(*decoded, key);
}

MusicGeneratorError replyError(const HttpResponse& reply, const QString& key)
{
    if (reply.status == 429)
        return VideoGeneratorError::of(VideoGeneratorError::Kind::rateLimited);
    // A 401 without a readable status compares unequal to the text, so it falls to invalidAPIKey.
    if (reply.status == 401)
        return MusicGeneratorError::of(errorStatus(reply.body) == QLatin1String("missing_permissions")
                                           ? MusicGeneratorError::Kind::missingMusicPermission
                                           : MusicGeneratorError::Kind::invalidAPIKey);
    return MusicGeneratorError::requestFailed(reply.status, bodyText(reply.body, key));
}

MusicGeneratorError transportError(const HttpError& error)
{
    return VideoGeneratorError::fromHttp(error);
}

namespace {

// One GET of an account resource, sent once; only a reply that never came is an error.
std::expected<HttpResponse, MusicGeneratorError> accountReply(const QString& key, const QUrl& base,
                                                              const QStringList& components, std::stop_token stop)
{
    const auto url = endpoint(base, components);
    if (!url)
        return std::unexpected(unsendableBase());
    const auto http = request(*url, "GET", key, accountTimeout);
    if (!http)
        return std::unexpected(http.error());
    const auto reply = HttpClient().send(*http, stop);
    if (!reply)
        return std::unexpected(transportError(reply.error()));
    // Error statuses are passed on as replies, because validateKey and usage judge the same status
    // differently.
    return *reply;
}

}  // namespace

std::expected<void, MusicGeneratorError> validateKey(const QString& key, const QUrl& base, std::stop_token stop)
{
    const auto reply = accountReply(key, base, {QStringLiteral("user")}, stop);
    if (!reply)
        return std::unexpected(reply.error());
    if (reply->status == 200)
        return {};
    if (reply->status == 401) {
        // The service names a missing permission only for a key it has recognised, so this refusal
        // still proves the key.
        if (errorStatus(reply->body) == QLatin1String("missing_permissions"))
            return {};
        return std::unexpected(MusicGeneratorError::of(MusicGeneratorError::Kind::invalidAPIKey));
    }
    // A 429 also ends here as requestFailed, unlike in replyError, which makes it rateLimited.
    return std::unexpected(MusicGeneratorError::requestFailed(reply->status, bodyText(reply->body, key)));
}

std::expected<std::optional<Usage>, MusicGeneratorError> usage(const QString& key, const QUrl& base,
                                                               std::stop_token stop)
{
    const auto reply = accountReply(key, base, {QStringLiteral("user"), QStringLiteral("subscription")}, stop);
    if (!reply)
        return std::unexpected(reply.error());
    // An empty optional inside a successful result means the usage is unknown; a 401 lands here
    // too, so this call can't tell that a key is bad.
    if (reply->status != 200)
        return std::optional<Usage>();
    const auto object = ProviderWire::jsonObject(reply->body);
    if (!object)
        return std::optional<Usage>();
    const auto used = wholeNumber(object->value(QLatin1String("character_count")));
    const auto limit = wholeNumber(object->value(QLatin1String("character_limit")));
    // A count of 1200 with a limit of 10000 gives Usage{1200, 10000}; a limit of 0 gives none,
    // which lets callers divide by it.
    if (!used || !limit || *limit <= 0)
        return std::optional<Usage>();
    return Usage{*used, *limit};
}

}  // namespace ElevenLabsClient
