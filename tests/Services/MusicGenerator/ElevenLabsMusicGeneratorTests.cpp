/*
 * Runs the music generator against a local fake service and checks the request it sends, how it
 * reads each reply and when it tries again. Waits between attempts go through a fake clock that
 * moves by itself, so tests can add up the time slept without spending it. The fake service counts
 * requests, which shows how many attempts a call made. Results come back as a track or an error,
 * never as an exception the tests would have to catch.
 */
#include "Services/MusicGenerator/ElevenLabsMusicGenerator.h"

#include "Platform/Defaults.h"
#include "support/FakeClock.h"
#include "support/FakeMusicService.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Kind = MusicGeneratorError::Kind;
using VideoKind = VideoGeneratorError::Kind;
using Reply = FakeHttpServer::Reply;

// The key in its trimmed form, as the service should receive it.
const QString key = QStringLiteral("xi-secret-music-42");

class ElevenLabsMusicGeneratorTest : public ::testing::Test {
protected:
    FakeMusicService service;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();

    ElevenLabsMusicGeneratorTest() { clock->setAutoAdvance(true); }

    // The clock is set here for every test, whatever options the caller passes. The key is wrapped
    // in spaces and a line break, so each call made through this helper also depends on the
    // trimming.
    ElevenLabsMusicGenerator generator(ElevenLabsMusicGenerator::Options options = {}) const
    {
        options.clock = clock;
        return ElevenLabsMusicGenerator(QStringLiteral("  ") + key + QStringLiteral("\r\n"),
                                        QStringLiteral("elevenlabs"), QStringLiteral("music_v1"),
                                        QStringLiteral("mp3"), service.base(), options);
    }

    static MusicRequest request(int durationMs = 30'000)
    {
        return {QStringLiteral("Warm acoustic guitar, sunny morning"), durationMs, true};
    }
};

TEST_F(ElevenLabsMusicGeneratorTest, postsTheFourFieldsWithTheTrimmedKeyAndReturnsTheTrack)
{
    const auto track = generator().generate(request());
    ASSERT_TRUE(track) << track.error().description().toStdString();
    EXPECT_EQ(*track, FakeMusicService::track());

    const auto requests = service.server().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, FakeMusicService::musicPath);
    EXPECT_EQ(requests[0].header("xi-api-key"), key.toUtf8());
    EXPECT_EQ(requests[0].header("content-type"), "application/json");
    const QJsonObject body = QJsonDocument::fromJson(requests[0].body).object();
    EXPECT_EQ(body, (QJsonObject{{"prompt", "Warm acoustic guitar, sunny morning"},
                                 {"music_length_ms", 30000},
                                 {"model_id", "music_v1"},
                                 {"force_instrumental", true}}));
    // The JSON is written in compact form, without line breaks.
    EXPECT_FALSE(requests[0].body.contains('\n'));
}

TEST_F(ElevenLabsMusicGeneratorTest, theLengthSentIsClampedToWhatTheServiceAccepts)
{
    // Both limits are tested at the edge and one step beyond: 2999 is raised to 3000, 600001 is
    // lowered to 600000, and the limits themselves pass unchanged. These checks only build the
    // request body and send nothing.
    const struct {
        int asked;
        int sent;
    } cases[] = {{0, 3000}, {2999, 3000}, {3000, 3000}, {45'500, 45'500}, {600'000, 600'000}, {600'001, 600'000}};
    for (const auto& c : cases) {
        const QJsonObject body = QJsonDocument::fromJson(generator().requestBody(request(c.asked))).object();
        EXPECT_EQ(body.value("music_length_ms").toInt(), c.sent) << c.asked;
    }
    MusicRequest vocal = request();
    vocal.instrumental = false;
    EXPECT_EQ(QJsonDocument::fromJson(generator().requestBody(vocal)).object().value("force_instrumental"), false);
}

TEST_F(ElevenLabsMusicGeneratorTest, failuresAreReadFromTheReplyAndOnlyTransientOnesRetried)
{
    // The field runs counts all attempts, the first included. Fields left out fall back to no
    // general kind and a status of 0.
    struct Case {
        const char* name;
        Reply reply;
        int runs;
        Kind kind;
        std::optional<VideoKind> general = std::nullopt;
        int status = 0;
    };
    const QList<Case> cases = {
        {"rate limited", FakeMusicService::rateLimited(), 3, Kind::general, VideoKind::rateLimited},
        {"server error", FakeMusicService::error(502, "bad gateway"), 3, Kind::requestFailed, std::nullopt, 502},
        {"missing permission", FakeMusicService::missingPermissions(), 1, Kind::missingMusicPermission},
        {"rejected key", FakeMusicService::error(401, R"({"detail":{"status":"invalid_api_key"}})"), 1,
         Kind::invalidAPIKey},
        {"bad request", FakeMusicService::error(422, "prompt too long"), 1, Kind::requestFailed, std::nullopt, 422},
        {"a page with success", FakeMusicService::page(), 1, Kind::general, VideoKind::badResponse},
        {"a JSON message with success", FakeMusicService::jsonMessage(), 1, Kind::general, VideoKind::badResponse},
        {"empty success", FakeMusicService::audio({}), 1, Kind::general, VideoKind::badResponse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One reply is enough for three attempts, because the fake service goes on giving the last
        // one.
        service.setMusicReplies({c.reply});
        // The request count and the slept time keep growing over the cases, so each case compares
        // with the values from before its own call.
        const int before = service.musicRequests();
        const auto sleptBefore = clock->totalSlept();
        const auto track = generator().generate(request());
        ASSERT_FALSE(track);
        EXPECT_EQ(service.musicRequests() - before, c.runs);
        // Three attempts have two waits between them, 10 seconds together. A failure that is not
        // retried sleeps not at all.
        EXPECT_EQ(clock->totalSlept() - sleptBefore, c.runs == 3 ? 10s : 0s);
        EXPECT_EQ(track.error().kind, c.kind);
        if (c.general) {
            EXPECT_EQ(track.error().general.kind, *c.general);
        }
        // The status is expected only for requestFailed, such as 502 or 422. The other kinds
        // report 0, even where the service did answer with an error status, as for the 401 of the
        // rejected key.
        EXPECT_EQ(track.error().statusCode, c.status);
    }
}

TEST_F(ElevenLabsMusicGeneratorTest, aTransientFailureThenATrackSucceeds)
{
    // The two failures differ in kind but share one count of attempts, so the track arrives on the
    // third and last. The two waits before it again add up to 10 seconds.
    service.setMusicReplies({FakeMusicService::error(503), FakeMusicService::rateLimited(), FakeMusicService::audio()});
    const auto track = generator().generate(request());
    ASSERT_TRUE(track);
    EXPECT_EQ(service.musicRequests(), 3);
    EXPECT_EQ(clock->totalSlept(), 10s);
}

TEST_F(ElevenLabsMusicGeneratorTest, anOversizedTrackIsRefusedWithoutRetry)
{
    // The limit of 1000 bytes is below the size of the fake track. Asking again would bring the
    // same track, so one request is all that is made.
    const auto track = generator({.maxTrackBytes = 1000}).generate(request());
    ASSERT_FALSE(track);
    EXPECT_EQ(track.error().general.kind, VideoKind::badResponse);
    EXPECT_EQ(track.error().general.message, QStringLiteral("track larger than allowed"));
    EXPECT_EQ(service.musicRequests(), 1);
}

TEST_F(ElevenLabsMusicGeneratorTest, aServiceThatNeverAnswersTimesOutEachRunOrIsStopped)
{
    service.setMusicReplies({Reply::hanging()});
    // A timeout counts as a transient network failure, so all three attempts are made.
    const auto timedOut = generator({.timeout = 200ms}).generate(request());
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(timedOut.error().general.kind, VideoKind::network);
    EXPECT_EQ(service.musicRequests(), 3);

    std::stop_source stop;
    std::optional<std::expected<QByteArray, MusicGeneratorError>> stopped;
    std::jthread worker([&] { stopped = generator().generate(request(), stop.get_token()); });
    // Three requests came from the timed-out call above, so the fourth is the worker's. Waiting
    // for it makes sure that the stop arrives while a request is under way and not before it was
    // sent.
    ASSERT_TRUE(service.server().waitForRequests(4));
    stop.request_stop();
    // The result is written by the worker thread, so it may be read only after the join.
    worker.join();
    // The outer check says that the call returned at all, the inner one that it returned an error.
    ASSERT_TRUE(stopped && !*stopped);
    EXPECT_TRUE(stopped->error().isCancelled());
    // A stopped call makes no further attempt.
    EXPECT_EQ(service.musicRequests(), 4);
}

TEST_F(ElevenLabsMusicGeneratorTest, noErrorTextCarriesTheKeyOrItsHeader)
{
    // The service echoes the header's name and the key in its reply, so an error text that quotes
    // the reply unchanged would show both.
    service.setMusicReplies({FakeMusicService::error(400, ("you sent xi-api-key: " + key).toUtf8())});
    const auto track = generator().generate(request());
    ASSERT_FALSE(track);
    const QString text = track.error().description() + track.error().message;
    EXPECT_FALSE(text.contains(key));
    EXPECT_FALSE(text.contains(QStringLiteral("xi-api-key"), Qt::CaseInsensitive));
}

TEST_F(ElevenLabsMusicGeneratorTest, aKeyWithABreakInsideIsRefusedOnceBeforeAnyTraffic)
{
    // The break sits inside the key, where trimming the ends can't remove it. In a header it would
    // end the line early, so the key has to be refused before a request is built.
    const auto track = ElevenLabsMusicGenerator(QStringLiteral("xi-sec\r\nret"), QStringLiteral("elevenlabs"),
                                                QStringLiteral("music_v1"), QStringLiteral("mp3"), service.base(),
                                                {.clock = clock})
                           .generate(request());
    ASSERT_FALSE(track);
    EXPECT_EQ(track.error().kind, Kind::invalidAPIKey);
    EXPECT_FALSE(track.error().description().contains(QStringLiteral("xi-api-key"), Qt::CaseInsensitive));
    EXPECT_EQ(service.musicRequests(), 0);
    EXPECT_EQ(clock->totalSlept(), Clock::Duration::zero());
}

TEST_F(ElevenLabsMusicGeneratorTest, theLiveGeneratorTakesTheSavedKeyOrAsksForOne)
{
    const auto defaults = Defaults::inMemory();
    // The service's base address is read from the defaults, which leads the live generator to the
    // fake service.
    defaults->setString(ElevenLabsClient::apiBaseKey, service.base().toString());
    // A saved key of nothing but white space counts as no key at all.
    const auto missing = ElevenLabsMusicGenerator::live(*defaults, [] { return std::optional<QString>(" \n"); });
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, Kind::missingAPIKey);

    const auto live = ElevenLabsMusicGenerator::live(*defaults, [] { return std::optional<QString>(key + "\n"); },
                                                     {.clock = clock});
    ASSERT_TRUE(live);
    EXPECT_EQ(live->providerID(), QStringLiteral("elevenlabs"));
    EXPECT_EQ(live->modelVersion(), QStringLiteral("music_v1"));
    EXPECT_EQ(live->fileExtension(), QStringLiteral("mp3"));
    ASSERT_TRUE(live->generate(request()));
    // This is the first request the service sees, since the call without a key never produced a
    // generator. The line break added to the saved key is gone from the header.
    EXPECT_EQ(service.server().requests().value(0).header("xi-api-key"), key.toUtf8());
}

}  // namespace
