/*
 * Turns a script into speech audio with optional word timings through the ElevenLabs
 * text-to-speech call. generate drops the timings from generateWithTimings, which runs attempt
 * under withRetry; attempt checks the voice and address, sends the request and hands a 2xx body to
 * readTake. readTake accepts a reply only as a whole: readable JSON, a readable alignment if there
 * is one, and audio that decodes. The calls change no member, so each attempt builds its request
 * afresh from the same settings.
 */
#include "Services/VoiceGenerator/ElevenLabsVoiceGenerator.h"

#include "Services/VideoGenerator/WithRetry.h"
#include "Services/VoiceGenerator/DecodableAudio.h"
#include "Services/VoiceGenerator/SpeechText.h"
#include "Support/SpokenCaptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int voiceAttempts = 3;

// A badResponse ends up in `general`, so retryDecision leaves the choice to the image-to-video
// rule instead of looking at a status code.
MusicGeneratorError unreadableReply(const QString& what)
{
    return VideoGeneratorError::badResponse(QStringLiteral("with-timestamps reply ") + what);
}

// Standard Base64 as written, padding included: a line break or any other stray character
// fails rather than being skipped, so a damaged take is never mistaken for a whole one.
std::optional<QByteArray> strictBase64(const QString& text)
{
    // Padded Base64 comes in groups of four characters, so "QUJD" passes and "QUI" fails. An empty
    // text passes here and decodes to no bytes, which DecodableAudio::check then refuses.
    if (text.size() % 4 != 0)
        return std::nullopt;
    // toLatin1 below replaces what it can't hold, so the decoder must not see a substitute for a
    // character that was sent.
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return decoded.decoded;
}

// One element that `read` rejects makes the whole list unreadable. The alignment lists belong
// together by position, so skipping an entry would shift the later ones onto the wrong character.
// An empty array is a valid, empty list.
template <class T, class Read>
std::optional<QList<T>> listOf(const QJsonValue& value, Read read)
{
    if (!value.isArray())
        return std::nullopt;
    QList<T> list;
    for (const QJsonValue& item : value.toArray()) {
        auto element = read(item);
        if (!element)
            return std::nullopt;
        list.append(*element);
    }
    return list;
}

std::optional<QString> stringOf(const QJsonValue& value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<double> numberOf(const QJsonValue& value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

}  // namespace

// Checks nothing: a malformed key or base only shows when attempt runs. The clock must not be
// null, since generateWithTimings dereferences it.
ElevenLabsVoiceGenerator::ElevenLabsVoiceGenerator(QString apiKey, QString providerID, QString modelVersion,
                                                   QString fileExtension, QUrl apiBase, std::shared_ptr<Clock> clock,
                                                   std::chrono::milliseconds timeout, qint64 maxReplyBytes)
    : m_apiKey(std::move(apiKey))
    , m_providerID(std::move(providerID))
    , m_modelVersion(std::move(modelVersion))
    , m_fileExtension(std::move(fileExtension))
    , m_apiBase(std::move(apiBase))
    , m_clock(std::move(clock))
    , m_timeout(timeout)
    , m_maxReplyBytes(maxReplyBytes)
{
}

std::expected<ElevenLabsVoiceGenerator, MusicGeneratorError> ElevenLabsVoiceGenerator::saved(
    const ElevenLabsClient::KeySource& keys, const Defaults& defaults, std::shared_ptr<Clock> clock)
{
    auto key = ElevenLabsClient::savedKey(keys);
    if (!key)
        return std::unexpected(key.error());
    // The extension only labels the takes: requestBody asks for no format, so "mp3" has to match
    // what the service returns by default.
    return ElevenLabsVoiceGenerator(*key, QStringLiteral("elevenlabs"), QStringLiteral("eleven_multilingual_v2"),
                                    QStringLiteral("mp3"), ElevenLabsClient::configuredBase(defaults),
                                    std::move(clock));
}

std::expected<QByteArray, MusicGeneratorError> ElevenLabsVoiceGenerator::generate(const VoiceRequest& request,
                                                                                  std::stop_token stop) const
{
    auto take = generateWithTimings(request, stop);
    if (!take)
        return std::unexpected(take.error());
    return take->audio;
}

std::expected<VoiceTake, MusicGeneratorError> ElevenLabsVoiceGenerator::generateWithTimings(
    const VoiceRequest& request, std::stop_token stop) const
{
    return withRetry(*m_clock, voiceAttempts, 0, stop, [&] { return attempt(request, stop); });
}

QByteArray ElevenLabsVoiceGenerator::requestBody(const VoiceRequest& request) const
{
    // The service sees only the expanded text, so "12 Oak St" is sent as "twelve Oak Street" and
    // any timings follow those words. QJsonObject sorts its keys, so equal requests give equal
    // bytes.
    const QJsonObject body{
        {"text", SpeechText::expandedForSpeech(request.script)},
        {"model_id", m_modelVersion},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

std::expected<VoiceTake, MusicGeneratorError> ElevenLabsVoiceGenerator::attempt(const VoiceRequest& request,
                                                                                std::stop_token stop) const
{
    // The id becomes one segment of the address; one that would name another resource is
    // refused here, before the key goes anywhere.
    if (!ElevenLabsClient::isSendablePathComponent(request.voiceID))
        return std::unexpected(VideoGeneratorError::localFailure(
            QStringLiteral("The chosen voice can't be used: its id is empty, a dot name or holds control characters.")));
    // The voice id was checked above, so a failure here is put down to the base address.
    const auto url = ElevenLabsClient::endpoint(
        m_apiBase, {QStringLiteral("text-to-speech"), request.voiceID, QStringLiteral("with-timestamps")});
    if (!url)
        return std::unexpected(ElevenLabsClient::unsendableBase());

    auto keyed = ElevenLabsClient::request(*url, "POST", m_apiKey, m_timeout);
    if (!keyed)
        return std::unexpected(keyed.error());
    HttpRequest http = std::move(*keyed);
    http.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    http.headers.append({QByteArray("Accept"), QByteArray("application/json")});
    http.body = requestBody(request);
    http.maxBodyBytes = m_maxReplyBytes;
    const auto reply = HttpClient().send(http, stop);
    if (!reply) {
        // Passing the size cap says something about the reply, not the connection, so it becomes
        // an unreadable reply instead of a transport error.
        if (reply.error().kind == HttpError::Kind::tooLarge)
            return std::unexpected(unreadableReply(QStringLiteral("larger than allowed")));
        return std::unexpected(ElevenLabsClient::transportError(reply.error()));
    }
    if (reply->status >= 200 && reply->status <= 299)
        return readTake(reply->status, reply->body);
    return std::unexpected(ElevenLabsClient::replyError(*reply, m_apiKey));
}

std::expected<VoiceTake, MusicGeneratorError> ElevenLabsVoiceGenerator::readTake(int status,
                                                                                 const QByteArray& body) const
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(unreadableReply(QStringLiteral("is not a JSON object")));
    const QJsonObject object = document.object();
    const QJsonValue encoded = object.value(QLatin1String("audio_base64"));
    if (!encoded.isString())
        return std::unexpected(unreadableReply(QStringLiteral("has no audio_base64")));

    std::optional<QList<WordTiming>> words;
    const QJsonValue alignment = object.value(QLatin1String("alignment"));
    // Timings are optional: an absent or null alignment still gives a take, with `words` unset.
    // One that is present but malformed fails the whole reply.
    if (!alignment.isUndefined() && !alignment.isNull()) {
        const QJsonObject fields = alignment.toObject();
        const auto characters = listOf<QString>(fields.value(QLatin1String("characters")), stringOf);
        const auto starts = listOf<double>(fields.value(QLatin1String("character_start_times_seconds")), numberOf);
        const auto ends = listOf<double>(fields.value(QLatin1String("character_end_times_seconds")), numberOf);
        if (!alignment.isObject() || !characters || !starts || !ends)
            return std::unexpected(unreadableReply(QStringLiteral("has an unreadable alignment")));
        QList<WordTiming> spoken = SpokenCaptions::words(*characters, *starts, *ends);
        // Finding no words is stored as having no timings, so a caller never gets a list that is
        // set but empty.
        if (!spoken.isEmpty())
            words = std::move(spoken);
    }

    // A take is cached and replayed for good, so bytes that are not sound never get that far.
    const auto audio = strictBase64(encoded.toString());
    // requestFailed with the 2xx status makes retryDecision give up, as 200 is below 500, so
    // damaged audio is not requested again.
    if (!audio || !DecodableAudio::check(*audio))
        return std::unexpected(
            MusicGeneratorError::requestFailed(status, QStringLiteral("with-timestamps returned unreadable audio")));
    return VoiceTake{*audio, std::move(words)};
}
