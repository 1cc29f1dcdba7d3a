/*
 * Drives ElevenLabsVoiceGenerator from a script and a voice id to a finished take, with a fake
 * speech service answering and a fake clock absorbing the waits between retries. A request passes
 * through local checks of key and voice id, one POST per attempt, then the decoding of Base64
 * audio and of character timings into words. The tests follow that order and check at which stage
 * a failure stops. The number of requests and the time slept on the clock show whether a failure
 * was retried.
 */
#include "Services/VoiceGenerator/ElevenLabsVoiceGenerator.h"
#include "support/FakeClock.h"
#include "support/FakeSpeechService.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <thread>

namespace elevenLabsVoiceGeneratorTest {

using Kind = MusicGeneratorError::Kind;
using VKind = VideoGeneratorError::Kind;
using Reply = FakeHttpServer::Reply;


const QString key = QStringLiteral("xi-secret-123");
const QString voice = QStringLiteral("21m00Tcm4TlvDq8ikWAM");

class ElevenLabsVoiceGeneratorTest : public ::testing::Test {
protected:
    // The clock member is initialised before this body runs. Auto-advance keeps retry waits from
    // blocking the test's only thread.
    ElevenLabsVoiceGeneratorTest() { clock->setAutoAdvance(true); }

    // Builds a new generator per call, but on the fixture's service and clock, so requests and
    // sleep add up over a test.
    ElevenLabsVoiceGenerator generator(QString apiKey = key,
                                       std::chrono::milliseconds timeout = ElevenLabsVoiceGenerator::defaultTimeout)
    {
        return ElevenLabsVoiceGenerator(apiKey, "elevenlabs", "eleven_multilingual_v2", "mp3", service.base(), clock,
                                        timeout);
    }
    std::expected<VoiceTake, MusicGeneratorError> voiced(const QString& script = "Hi you", const QString& id = voice)
    {
        return generator().generateWithTimings({script, id});
    }
    // Counts requests for one voice's path only; tests that must prove silence look at the whole
    // request log instead.
    int speechRequests(const QString& id = voice) { return service.server().count(FakeSpeechService::speechPath(id)); }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakeSpeechService service;
};

TEST_F(ElevenLabsVoiceGeneratorTest, ATakeCarriesTheAudioAndWordTimings)
{
    // The abbreviation and the number are there for the request body check below; the key has
    // whitespace around it to be trimmed.
    const auto take = generator("  " + key + "\n").generateWithTimings({"Hi you at 1234 Main St", voice});
    ASSERT_TRUE(take) << take.error().description().toStdString();
    EXPECT_EQ(take->audio, FakeSpeechService::audio());
    ASSERT_TRUE(take->words);
    // The words come from the timings in the reply, not from the script: the fake speaks "Hi you"
    // whatever longer text was sent.
    EXPECT_EQ(*take->words, (QList<WordTiming>{{"Hi", 0.0, 0.2}, {"you", 0.3, 0.6}}));

    const auto requests = service.server().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, FakeSpeechService::speechPath(voice));
    EXPECT_EQ(requests[0].header("xi-api-key"), key.toUtf8());
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
    // The text is spelled out for speech before sending: "1234" becomes "twelve thirty-four" and
    // "St" becomes "Street". Comparing whole objects also rules out extra members.
    const QJsonObject body = QJsonDocument::fromJson(requests[0].body).object();
    EXPECT_EQ(body, (QJsonObject{{"text", "Hi you at twelve thirty-four Main Street"},
                                 {"model_id", "eleven_multilingual_v2"}}));
    // The JSON is sent in compact form, without line breaks.
    EXPECT_FALSE(requests[0].body.contains('\n'));

    const auto audio = generator().generate({"Hi", voice});
    ASSERT_TRUE(audio);
    EXPECT_EQ(*audio, FakeSpeechService::audio());
}

TEST_F(ElevenLabsVoiceGeneratorTest, AlignmentBecomesWordsOrNone)
{
    const QByteArray audio = FakeSpeechService::audio();
    struct Case {
        const char* name;
        Reply reply;
        std::optional<QList<WordTiming>> words;
    };
    // Characters are joined until a blank, and a word runs from its first character's start to its
    // last one's end: "H", "i" and "," give "Hi," from 0 to 0.3. Two blanks in a row make no empty
    // word. Timings that yield no words cost only the words; the audio is still returned.
    const QList<Case> cases = {
        {"punctuation stays with its word",
         FakeSpeechService::speech(audio, {"H", "i", ",", " ", " ", "y", "o", "u"},
                                   {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}),
         QList<WordTiming>{{"Hi,", 0, 0.3}, {"you", 0.5, 0.8}}},
        {"lengths differ", FakeSpeechService::speech(audio, {"H", "i"}, {0, 0.1}, {0.1}), std::nullopt},
        {"only blanks", FakeSpeechService::speech(audio, {" ", "\n"}, {0, 0.1}, {0.1, 0.2}), std::nullopt},
        {"no alignment", FakeSpeechService::speech(audio), std::nullopt},
        {"null alignment",
         {200, R"({"audio_base64":")" + audio.toBase64() + R"(","alignment":null})"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.setSpeechReplies(voice, {c.reply});
        const auto take = voiced();
        ASSERT_TRUE(take) << take.error().description().toStdString();
        EXPECT_EQ(take->audio, audio);
        EXPECT_EQ(take->words, c.words);
    }
}

TEST_F(ElevenLabsVoiceGeneratorTest, UnreadableRepliesFailWithoutRetry)
{
    const QByteArray good = FakeSpeechService::audio().toBase64();
    struct Case {
        const char* name;
        Reply reply;
        // Chooses the expected error: true for the unreadable-audio message, false for a
        // badResponse.
        bool unreadableAudio;  // otherwise an unusable reply
    };
    // The stray character replaces one of the original characters, so the length stays right and
    // only the character itself is wrong. The text without padding has six characters, not a
    // multiple of four. An alignment that is present but malformed fails the whole take, while a
    // null one in the test above merely leaves out the words.
    const QList<Case> cases = {
        {"line break in Base64", FakeSpeechService::rawSpeech(good.left(8) + "\n" + good.mid(8)), true},
        {"stray character", FakeSpeechService::rawSpeech(good.left(8) + "*" + good.mid(9)), true},
        {"padding dropped", FakeSpeechService::rawSpeech(QByteArray("QUJD").append("RA")), true},
        {"bytes that are not audio", FakeSpeechService::speech("<html>not audio</html>"), true},
        {"empty audio", FakeSpeechService::rawSpeech(""), true},
        {"no audio member", {200, R"({"alignment":null})"}, false},
        {"audio not text", {200, R"({"audio_base64":12})"}, false},
        {"alignment times not numbers",
         {200, R"({"audio_base64":")" + good + R"(","alignment":{"characters":["a"],)"
                   R"("character_start_times_seconds":["0"],"character_end_times_seconds":[1]}})"},
         false},
        {"alignment missing a list",
         {200, R"({"audio_base64":")" + good + R"(","alignment":{"characters":["a"]}})"}, false},
        {"HTML page", {200, "<html><body>Welcome</body></html>", "text/html"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.setSpeechReplies(voice, {c.reply});
        // The service is shared by the cases, so only the growth by one shows that this case was
        // not retried.
        const int before = speechRequests();
        const auto take = voiced();
        ASSERT_FALSE(take);
        EXPECT_EQ(speechRequests(), before + 1);
        if (c.unreadableAudio) {
            EXPECT_EQ(take.error().kind, Kind::requestFailed);
            // The status stays 200 because the HTTP exchange itself succeeded and only its content
            // was unusable.
            EXPECT_EQ(take.error().statusCode, 200);
            EXPECT_EQ(take.error().message, "with-timestamps returned unreadable audio");
        } else {
            EXPECT_EQ(take.error().kind, Kind::general);
            EXPECT_EQ(take.error().general.kind, VKind::badResponse);
        }
    }
    // No time slept over all the cases confirms that no retry wait took place.
    EXPECT_EQ(clock->totalSlept(), Clock::Duration::zero());
}

TEST_F(ElevenLabsVoiceGeneratorTest, ErrorStatusesAndTheirRetries)
{
    struct Case {
        const char* name;
        QList<Reply> replies;
        int requests;
        Kind kind;
        std::optional<VKind> general = std::nullopt;
        int status = 0;
    };
    // Only the 503 and the 429 use up the three attempts; the other failures end after one
    // request. A single scripted reply is enough for three requests, as the fake goes on giving
    // it. Only requestFailed carries a status, so the rate limit expects 0.
    const QList<Case> cases = {
        {"missing permission", {FakeSpeechService::missingPermissions()}, 1, Kind::missingMusicPermission},
        {"rejected key", {FakeSpeechService::error(401)}, 1, Kind::invalidAPIKey},
        {"bad request", {FakeSpeechService::error(400, "text too long")}, 1, Kind::requestFailed, std::nullopt, 400},
        {"service down", {FakeSpeechService::error(503, "busy")}, 3, Kind::requestFailed, std::nullopt, 503},
        {"rate limited", {FakeSpeechService::error(429)}, 3, Kind::general, VKind::rateLimited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service per case starts the count at zero, so it can be compared directly.
        FakeSpeechService fresh;
        fresh.setSpeechReplies(voice, c.replies);
        const auto take = ElevenLabsVoiceGenerator(key, "elevenlabs", "m", "mp3", fresh.base(), clock)
                              .generateWithTimings({"Hi", voice});
        ASSERT_FALSE(take);
        EXPECT_EQ(fresh.server().count(FakeSpeechService::speechPath(voice)), c.requests);
        EXPECT_EQ(take.error().kind, c.kind);
        if (c.general) {
            EXPECT_EQ(take.error().general.kind, *c.general);
        }
        EXPECT_EQ(take.error().statusCode, c.status);
    }
}

TEST_F(ElevenLabsVoiceGeneratorTest, TransientFailuresAreRetriedAfterTheRuleWaits)
{
    // Two different transient failures share one series of waits: 2 s after the 429 and 8 s after
    // the 502 make the 10 s slept.
    service.setSpeechReplies(voice, {FakeSpeechService::error(429), FakeSpeechService::error(502),
                                     FakeSpeechService::spokenHiYou()});
    const auto take = voiced();
    ASSERT_TRUE(take) << take.error().description().toStdString();
    EXPECT_EQ(speechRequests(), 3);
    EXPECT_EQ(clock->totalSlept(), std::chrono::seconds(10));
}

TEST_F(ElevenLabsVoiceGeneratorTest, ATimedOutRequestIsRetriedThenReported)
{
    service.setSpeechReplies(voice, {Reply::hanging()});
    // The 150 ms limit applies to single attempts, so three hanging requests still end quickly.
    const auto take = generator(key, std::chrono::milliseconds(150)).generateWithTimings({"Hi", voice});
    ASSERT_FALSE(take);
    EXPECT_EQ(speechRequests(), 3);
    // The timeout lies two layers down: general holds a network error, whose transport holds the
    // HTTP failure.
    EXPECT_EQ(take.error().general.kind, VKind::network);
    EXPECT_EQ(take.error().general.transport.kind, HttpError::Kind::timedOut);
    EXPECT_EQ(take.error().description(), "The request to ElevenLabs timed out. Check your connection and try again.");
}

TEST_F(ElevenLabsVoiceGeneratorTest, AStopEndsASlowRequestWithoutRetry)
{
    service.setSpeechReplies(voice, {Reply::hanging()});
    std::stop_source stop;
    std::thread stopper([&] {
        // Stopping only after the request has arrived makes the count of 1 below certain.
        service.server().waitForRequests(1);
        stop.request_stop();
    });
    const auto take = generator().generateWithTimings({"Hi", voice}, stop.get_token());
    // Joined before the first ASSERT, which could otherwise return while the thread is still
    // joinable.
    stopper.join();
    ASSERT_FALSE(take);
    EXPECT_TRUE(take.error().isCancelled());
    EXPECT_EQ(speechRequests(), 1);
}

TEST_F(ElevenLabsVoiceGeneratorTest, AnUnusableVoiceIdIsRefusedBeforeAnyTraffic)
{
    // The id becomes part of the request path, so dot segments and control characters are refused,
    // among them the CRLF that could start a new header line.
    for (const QString& id : {QString(), QString("."), QString(".."), QString("abc\r\nX-Other: 1"),
                              QString("a\u0007b")}) {
        const auto take = voiced("Hi", id);
        ASSERT_FALSE(take) << id.toStdString();
        EXPECT_EQ(take.error().general.kind, VKind::localFailure);
    }
    EXPECT_TRUE(service.server().requests().isEmpty());
    // A localFailure is not retried: the same id would be refused again.
    EXPECT_EQ(clock->totalSlept(), Clock::Duration::zero());

    // This id is allowed because its slash is escaped: the path stays below text-to-speech and
    // doesn't reach the user endpoint. It is the first entry in the log, as the refused ids sent
    // nothing.
    const QString odd = QStringLiteral("../user");
    ASSERT_TRUE(voiced("Hi", odd));
    EXPECT_EQ(service.server().requests().value(0).path, "/v1/text-to-speech/..%2Fuser/with-timestamps");
}

TEST_F(ElevenLabsVoiceGeneratorTest, NoErrorTextCarriesTheKey)
{
    // The service echoes the header name and the key in its error body, which would otherwise flow
    // into the description.
    service.setSpeechReplies(voice, {FakeSpeechService::error(422, "xi-api-key " + key.toUtf8() + " is odd")});
    const auto take = voiced();
    ASSERT_FALSE(take);
    EXPECT_FALSE(take.error().description().contains(key));
    EXPECT_FALSE(take.error().description().contains("xi-api-key", Qt::CaseInsensitive));
}

TEST_F(ElevenLabsVoiceGeneratorTest, AKeyWithABreakInsideIsRefusedOnceBeforeAnyTraffic)
{
    const auto take = generator("xi-sec\nret").generateWithTimings({"Hi", voice});
    ASSERT_FALSE(take);
    EXPECT_EQ(take.error().kind, Kind::invalidAPIKey);
    EXPECT_FALSE(take.error().description().contains("xi-api-key", Qt::CaseInsensitive));
    EXPECT_TRUE(service.server().requests().isEmpty());
    // No sleep means the refusal was not treated as a transient failure.
    EXPECT_EQ(clock->totalSlept(), Clock::Duration::zero());
}

TEST(ElevenLabsVoiceGeneratorSaved, TheSavedKeyBuildsTheApplicationsGenerator)
{
    const auto defaults = Defaults::inMemory();
    // Gives saved() a base from the settings; no request is made, so nothing has to listen there.
    defaults->setString(ElevenLabsClient::apiBaseKey, "http://127.0.0.1:9/v1");
    // The missing key is reported when the generator is built, before there is anything to call.
    const auto missing = ElevenLabsVoiceGenerator::saved([] { return std::optional<QString>(); }, *defaults);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, Kind::missingAPIKey);

    const auto saved = ElevenLabsVoiceGenerator::saved([] { return std::optional<QString>("k"); }, *defaults);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->providerID(), "elevenlabs");
    EXPECT_EQ(saved->modelVersion(), "eleven_multilingual_v2");
    EXPECT_EQ(saved->fileExtension(), "mp3");
}

}  // namespace elevenLabsVoiceGeneratorTest
