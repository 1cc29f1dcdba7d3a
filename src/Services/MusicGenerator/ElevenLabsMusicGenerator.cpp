/*
 * Turns a music request into encoded audio bytes by posting JSON to the ElevenLabs music endpoint.
 * generate settles the URL and body once, then lets withRetry drive attempt, which makes a single
 * HTTP exchange. Bytes come back only after the status and the content have both passed; every
 * other outcome is an error value. The methods that send are const and keep nothing between calls.
 */
#include "Services/MusicGenerator/ElevenLabsMusicGenerator.h"

#include "Platform/Net/HttpClient.h"
#include "Services/VideoGenerator/WithRetry.h"
#include "Services/VoiceGenerator/DecodableAudio.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr int kAttempts = 3;

MusicGeneratorError badResponse(const QString& what)
{
    return VideoGeneratorError::badResponse(what);
}

}  // namespace

ElevenLabsMusicGenerator::ElevenLabsMusicGenerator(QString apiKey, QString providerID, QString modelVersion,
                                                   QString fileExtension, QUrl base, Options options)
    : m_apiKey(std::move(apiKey))
    , m_providerID(std::move(providerID))
    , m_modelVersion(std::move(modelVersion))
    , m_fileExtension(std::move(fileExtension))
    , m_base(std::move(base))
    , m_options(std::move(options))
{
}

// Without a saved key no generator is made and the key lookup's error is passed on. The key is
// copied in here, and attempt sends that copy rather than asking the key source again.
std::expected<ElevenLabsMusicGenerator, MusicGeneratorError> ElevenLabsMusicGenerator::live(
    const Defaults& defaults, const ElevenLabsClient::KeySource& keys, Options options)
{
    auto key = ElevenLabsClient::savedKey(keys);
    if (!key)
        return std::unexpected(key.error());
    return ElevenLabsMusicGenerator(*key, QStringLiteral("elevenlabs"), QStringLiteral("music_v1"),
                                    QStringLiteral("mp3"), ElevenLabsClient::configuredBase(defaults),
                                    std::move(options));
}

QByteArray ElevenLabsMusicGenerator::requestBody(const MusicRequest& request) const
{
    // A length outside shortestMs to longestMs is moved to the nearer bound, not refused, so the
    // track asked for may differ in length from durationMs.
    const QJsonObject body{
        {"prompt", request.prompt},
        {"music_length_ms", std::clamp(request.durationMs, shortestMs, longestMs)},
        {"model_id", m_modelVersion},
        {"force_instrumental", request.instrumental},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

std::expected<QByteArray, MusicGeneratorError> ElevenLabsMusicGenerator::generate(const MusicRequest& request,
                                                                                  std::stop_token stop) const
{
    // A base that yields no URL fails here, before any request is sent and outside the retries.
    const auto url = ElevenLabsClient::endpoint(m_base, {QStringLiteral("music")});
    if (!url)
        return std::unexpected(ElevenLabsClient::unsendableBase());
    const QByteArray body = requestBody(request);
    // The lambda borrows url, body and stop, which outlive the call because withRetry returns the
    // final result; each attempt sends the same bytes.
    return withRetry(*m_options.clock, kAttempts, 0, stop, [&] { return attempt(*url, body, stop); });
}

std::expected<QByteArray, MusicGeneratorError> ElevenLabsMusicGenerator::attempt(const QUrl& url,
                                                                                 const QByteArray& body,
                                                                                 std::stop_token stop) const
{
    auto keyed = ElevenLabsClient::request(url, "POST", m_apiKey, m_options.timeout);
    if (!keyed)
        return std::unexpected(keyed.error());
    HttpRequest request = std::move(*keyed);
    request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    request.body = body;
    // Caps the reply held in memory. Passing the cap is told below as a bad response, apart from
    // the transport errors.
    request.maxBodyBytes = m_options.maxTrackBytes;
    const auto reply = HttpClient().send(request, stop);
    if (!reply) {
        if (reply.error().kind == HttpError::Kind::tooLarge)
            return std::unexpected(badResponse(QStringLiteral("track larger than allowed")));
        return std::unexpected(ElevenLabsClient::transportError(reply.error()));
    }
    // Any status outside 200 to 299 is an error, so a 304 fails here and its body never reaches
    // the audio check.
    if (reply->status < 200 || reply->status > 299)
        return std::unexpected(ElevenLabsClient::replyError(*reply, m_apiKey));
    // A success status with a web page or a JSON message instead of sound must never be kept.
    if (!DecodableAudio::check(reply->body))
        return std::unexpected(badResponse(QStringLiteral("reply is not audio")));
    return reply->body;
}
