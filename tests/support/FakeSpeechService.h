#pragma once

#include "support/FakeHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The speech service's API on one loopback server, speaking its wire format: the key check,
// the subscription's usage and speech with character timestamps. By default the key is
// accepted, the usage is 1200 of 10000 characters and every voice speaks `audio()` with the
// alignment of "Hi you". Each endpoint can be told to answer slowly (never), fail, rate-limit,
// refuse a permission, or send bad Base64 or bytes that are not audio.
class FakeSpeechService {
public:
    using Reply = FakeHttpServer::Reply;

    static inline const QByteArray userPath = "/v1/user";
    static inline const QByteArray subscriptionPath = "/v1/user/subscription";

    FakeSpeechService();

    // The API root, "/v1" on the loopback server.
    QUrl base() const;
    FakeHttpServer& server() { return m_server; }

    // "/v1/text-to-speech/<voice id>/with-timestamps", unescaped, as the server matches paths.
    static QByteArray speechPath(const QString& voiceID);

    // Each endpoint answers these replies in turn, the last one repeating.
    void setUserReplies(const QList<Reply>& replies) { m_server.setReplies(userPath, replies); }
    void setSubscriptionReplies(const QList<Reply>& replies) { m_server.setReplies(subscriptionPath, replies); }
    void setSpeechReplies(const QString& voiceID, const QList<Reply>& replies);

    // Half a second of spoken audio: a WAV tone that decodes.
    static QByteArray audio();
    // A speech reply: the audio in Base64 and, when characters are given, their timings.
    static Reply speech(const QByteArray& audio, const QStringList& characters = {}, const QList<double>& starts = {},
                        const QList<double>& ends = {});
    // A speech reply with the audio and the character timings of "Hi you".
    static Reply spokenHiYou();
    static Reply rawSpeech(const QByteArray& audioBase64Text);
    static Reply subscription(double used, double limit);
    static Reply missingPermissions();
    static Reply error(int status, const QByteArray& body = {});

private:
    FakeHttpServer m_server;
};
