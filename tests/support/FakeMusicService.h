#pragma once

#include "support/FakeHttpServer.h"
#include "support/FakeSpeechService.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

// The speech service's music endpoint on one loopback server, speaking its wire format. By
// default every request is answered with `track()`; the endpoint can be told to answer slowly
// (never), fail, rate-limit, refuse the music permission, or send a page or bytes that are not
// audio with a success status.
class FakeMusicService {
public:
    using Reply = FakeHttpServer::Reply;

    static inline const QByteArray musicPath = "/v1/music";

    FakeMusicService();

    // The API root, "/v1" on the loopback server.
    QUrl base() const;
    FakeHttpServer& server() { return m_server; }

    // The endpoint answers these replies in turn, the last one repeating.
    void setMusicReplies(const QList<Reply>& replies) { m_server.setReplies(musicPath, replies); }
    int musicRequests() const { return m_server.count(musicPath); }

    // A second of the offline bed, as WAV.
    static QByteArray track();
    static Reply audio(const QByteArray& bytes = track());
    // A success status with bytes that are not sound.
    static Reply page(const QByteArray& html = "<!doctype html><html><body>Welcome</body></html>");
    static Reply jsonMessage();
    static Reply rateLimited() { return FakeSpeechService::error(429, R"({"detail":"too many requests"})"); }
    static Reply missingPermissions() { return FakeSpeechService::missingPermissions(); }
    static Reply error(int status, const QByteArray& body = {}) { return FakeSpeechService::error(status, body); }

private:
    FakeHttpServer m_server;
};
