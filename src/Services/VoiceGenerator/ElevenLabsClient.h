#pragma once

#include "Platform/Net/HttpClient.h"
#include "Services/VoiceGenerator/MusicGeneratorError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <stop_token>

class Defaults;

// What every call to the speech and music service shares: where its API lives, how a request
// carries the key, how an error reply is read, the key check and the subscription's character
// usage. Blocking; call it on a worker, whose stop token ends the request. The key goes only to
// the configured host, trimmed, in its one header, and never into an error text.
namespace ElevenLabsClient {

inline const QString apiBaseKey = QStringLiteral("provider.elevenlabs.apiBase");
// The API root, path "/v1", from settings, falling back to the service's own.
QUrl configuredBase(const Defaults& defaults);

// Characters used in the subscription's current period against those allowed (always above 0).
struct Usage {
    qint64 used = 0;
    qint64 limit = 0;

    bool operator==(const Usage&) const = default;
};

// Where the key comes from; the keyring unless a test gives another source.
using KeySource = std::function<std::optional<QString>()>;
KeySource keychainKeySource();
// The saved key, or missingAPIKey when none is saved or it is blank.
std::expected<QString, MusicGeneratorError> savedKey(const KeySource& source = keychainKeySource());

// One path component as sent: not empty, not "." or "..", no control characters. Anything else
// would name another resource than the one meant, so it is refused before any traffic.
bool isSendablePathComponent(const QString& component);
// The base followed by each component, escaped as one path segment; none when the base is not
// https (plain http is allowed to this machine alone) or a component cannot be sent.
std::optional<QUrl> endpoint(const QUrl& base, const QStringList& components);

// The failure of a call whose configured base may not carry the key.
MusicGeneratorError unsendableBase();

// A request carrying the key, trimmed of white space and line breaks, as "xi-api-key";
// invalidAPIKey, before any traffic, when a line break or other control character sits inside it.
std::expected<HttpRequest, MusicGeneratorError> request(const QUrl& url, const QByteArray& method, const QString& key,
                                                       std::chrono::milliseconds timeout);

// The "status" of the object "detail" of an error body, as the service names a 401's reason.
std::optional<QString> errorStatus(const QByteArray& body);
// The body as UTF-8 text (empty when it is not UTF-8), with the key and its header's name taken
// out, since a service may echo what it was sent.
QString bodyText(const QByteArray& body, const QString& key);
// A failed reply as the speech and music calls read it: 429 is rateLimited, 401 is
// missingMusicPermission or invalidAPIKey by its detail status, anything else requestFailed.
MusicGeneratorError replyError(const HttpResponse& reply, const QString& key);
// A failed exchange: cancellation, time-out or transport failure, unchanged.
MusicGeneratorError transportError(const HttpError& error);

// Returns normally when the service accepts the key, also when it lacks a permission; sent once.
std::expected<void, MusicGeneratorError> validateKey(const QString& key, const QUrl& base, std::stop_token stop = {});
// The key's character usage, or none when the service gives no usable answer; only a failure to
// get an answer at all is an error. Sent once.
std::expected<std::optional<Usage>, MusicGeneratorError> usage(const QString& key, const QUrl& base,
                                                               std::stop_token stop = {});

}  // namespace ElevenLabsClient
