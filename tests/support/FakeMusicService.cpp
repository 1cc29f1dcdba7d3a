#include "support/FakeMusicService.h"

#include "Services/MusicGenerator/StubMusicGenerator.h"
#include "Services/VoiceGenerator/MonoWav.h"

FakeMusicService::FakeMusicService()
{
    m_server.setReply(musicPath, audio());
}

QUrl FakeMusicService::base() const
{
    return QUrl(m_server.baseUrl() + QStringLiteral("/v1"));
}

QByteArray FakeMusicService::track()
{
    static const QByteArray wav = MonoWav::encode(StubMusicGenerator::samples(1000));
    return wav;
}

FakeMusicService::Reply FakeMusicService::audio(const QByteArray& bytes)
{
    return {200, bytes, "audio/mpeg"};
}

FakeMusicService::Reply FakeMusicService::page(const QByteArray& html)
{
    return {200, html, "text/html"};
}

FakeMusicService::Reply FakeMusicService::jsonMessage()
{
    return {200, R"({"status":"queued","message":"Your track is being prepared"})", "application/json"};
}
