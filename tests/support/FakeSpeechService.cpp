/*
 * Serves a speech client from canned replies that the constructor loads into one loopback server.
 * The static builders only make reply values; the server changes when one is handed to a setter.
 * Endpoints are told apart by path, so a test overrides one voice by its speechPath() and leaves
 * the others as they were.
 */
#include "support/FakeSpeechService.h"

#include "Services/VoiceGenerator/MonoWav.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

FakeHttpServer::Reply json(const QJsonObject& object, int status = 200)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

}  // namespace

FakeSpeechService::FakeSpeechService()
{
    m_server.setReply(userPath, json({{"subscription", QJsonObject{{"tier", "starter"}}}}));
    m_server.setReply(subscriptionPath, subscription(1200, 10000));
    // Set without a path, this answers requests that have no reply of their own, so a voice speaks
    // without being registered first.
    m_server.setReply(spokenHiYou());
}

QUrl FakeSpeechService::base() const
{
    // The "/v1" here is the same prefix the path constants carry: a client that appends "/user" to
    // this base arrives at userPath.
    return QUrl(m_server.baseUrl() + QStringLiteral("/v1"));
}

QByteArray FakeSpeechService::speechPath(const QString& voiceID)
{
    return "/v1/text-to-speech/" + voiceID.toUtf8() + "/with-timestamps";
}

void FakeSpeechService::setSpeechReplies(const QString& voiceID, const QList<Reply>& replies)
{
    m_server.setReplies(speechPath(voiceID), replies);
}

QByteArray FakeSpeechService::audio()
{
    // The static runs the lambda once, on first use, and later calls return the same bytes.
    static const QByteArray wav = [] {
        // Half of one second's samples gives 0.5 s at whatever rate MonoWav uses, which is 100
        // cycles of the 200 Hz tone.
        std::vector<qint16> samples(MonoWav::sampleRate / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = MonoWav::sample(0.3 * std::sin(2 * M_PI * 200 * double(i) / MonoWav::sampleRate), 32000);
        return MonoWav::encode(samples);
    }();
    return wav;
}

FakeSpeechService::Reply FakeSpeechService::speech(const QByteArray& audio, const QStringList& characters,
                                                   const QList<double>& starts, const QList<double>& ends)
{
    QJsonObject reply{{"audio_base64", QString::fromLatin1(audio.toBase64())}};
    // Without characters the reply has no alignment keys at all, rather than empty arrays, and the
    // times are ignored. With them, each list is sent at its own length, so the caller keeps the
    // three equal.
    if (!characters.isEmpty()) {
        QJsonArray chars, startTimes, endTimes;
        for (const QString& c : characters)
            chars.append(c);
        for (double t : starts)
            startTimes.append(t);
        for (double t : ends)
            endTimes.append(t);
        reply.insert("alignment", QJsonObject{{"characters", chars},
                                              {"character_start_times_seconds", startTimes},
                                              {"character_end_times_seconds", endTimes}});
        // The same timings go under both keys, so a client gets them whichever one it reads.
        reply.insert("normalized_alignment", reply.value("alignment"));
    }
    return json(reply);
}

FakeSpeechService::Reply FakeSpeechService::spokenHiYou()
{
    // The space has its own entry, so six characters need six starts and six ends; "y" runs from
    // 0.3 to 0.4.
    return speech(audio(), {"H", "i", " ", "y", "o", "u"}, {0.0, 0.1, 0.2, 0.3, 0.4, 0.5},
                  {0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
}

FakeSpeechService::Reply FakeSpeechService::rawSpeech(const QByteArray& audioBase64Text)
{
    // The text is sent as it stands, without encoding, which is what lets a test send bad Base64.
    return json({{"audio_base64", QString::fromLatin1(audioBase64Text)}});
}

FakeSpeechService::Reply FakeSpeechService::subscription(double used, double limit)
{
    return json({{"tier", "creator"}, {"character_count", used}, {"character_limit", limit}});
}

FakeSpeechService::Reply FakeSpeechService::missingPermissions()
{
    return json({{"detail", QJsonObject{{"status", "missing_permissions"},
                                        {"message", "The API key you used is missing the permission music_generation"}}}},
                401);
}

FakeSpeechService::Reply FakeSpeechService::error(int status, const QByteArray& body)
{
    return {status, body};
}
