/*
 * Runs ElevenLabsClient against a local fake speech service and compares what it sends with what
 * it makes of the replies. The fixture tests cover the key check and the usage lookup; the plain
 * tests below them cover error bodies, lost and stopped calls, endpoint building and the saved
 * key. Two kinds of outcome run through them: a refusal made before any traffic, and a result read
 * from a reply. The fake keeps its request log for the length of a test, so counts inside a loop
 * are compared with the count before the call.
 */
#include "Platform/Defaults.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"
#include "support/FakeSpeechService.h"

#include <gtest/gtest.h>

#include <memory>

namespace elevenLabsClientTest {

using Kind = MusicGeneratorError::Kind;
using Reply = FakeHttpServer::Reply;
using ElevenLabsClient::Usage;


const QString key = QStringLiteral("xi-secret-123");

class ElevenLabsClientTest : public ::testing::Test {
protected:
    // Filters the fake's log by exact path, in the order the requests came in.
    QList<FakeHttpServer::Request> sent(const QByteArray& path)
    {
        QList<FakeHttpServer::Request> matching;
        for (const auto& r : service.server().requests())
            if (r.path == path)
                matching.append(r);
        return matching;
    }

    FakeSpeechService service;
};

TEST_F(ElevenLabsClientTest, KeyCheckSendsTheTrimmedKeyOnceToTheUserEndpoint)
{
    // Whitespace and line ends around the key are cut before it goes into the header, so a pasted
    // key with a trailing CRLF still works.
    ASSERT_TRUE(ElevenLabsClient::validateKey("  " + key + "\r\n", service.base()));
    const auto requests = sent(FakeSpeechService::userPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("xi-api-key"), key.toUtf8());

    ASSERT_TRUE(ElevenLabsClient::usage("\n" + key + " ", service.base()));
    // value(0) gives an empty request if none was sent, so the comparison fails instead of reading
    // past the list.
    EXPECT_EQ(sent(FakeSpeechService::subscriptionPath).value(0).header("xi-api-key"), key.toUtf8());
}

TEST_F(ElevenLabsClientTest, KeyCheckReadsEachReply)
{
    struct Case {
        const char* name;
        Reply reply;
        std::optional<Kind> failure;  // none: the key is accepted
        int status = 0;
    };
    // A reply saying that the key only lacks a permission still proves the key is known, so it is
    // accepted. That reading needs the status inside a detail object: the same word as plain text
    // counts as a rejected key. A 403 is reported as a failed request, not as a bad key.
    const QList<Case> cases = {
        {"accepted", {200, "{}"}, std::nullopt},
        {"lacks a permission only", FakeSpeechService::missingPermissions(), std::nullopt},
        {"other detail status", {401, R"({"detail":{"status":"invalid_api_key"}})"}, Kind::invalidAPIKey},
        {"detail as plain text", {401, R"({"detail":"missing_permissions"})"}, Kind::invalidAPIKey},
        {"empty 401", {401, {}}, Kind::invalidAPIKey},
        {"server error", {500, "boom"}, Kind::requestFailed, 500},
        {"forbidden", {403, "no"}, Kind::requestFailed, 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.setUserReplies({c.reply});
        const int before = service.server().count(FakeSpeechService::userPath);
        const auto result = ElevenLabsClient::validateKey(key, service.base());
        EXPECT_EQ(service.server().count(FakeSpeechService::userPath), before + 1) << "sent once, never retried";
        if (!c.failure) {
            EXPECT_TRUE(result);
            continue;
        }
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, *c.failure);
        // The status code is kept for requestFailed only; the invalidAPIKey cases expect the
        // default 0.
        EXPECT_EQ(result.error().statusCode, c.status);
    }
}

TEST_F(ElevenLabsClientTest, AServerErrorIsWordedForTheSpeechService)
{
    service.setUserReplies({FakeSpeechService::error(500, "internal")});
    const auto result = ElevenLabsClient::validateKey(key, service.base());
    ASSERT_FALSE(result);
    // The message keeps the service's own text, while the description shown for a 500 replaces it
    // with fixed wording.
    EXPECT_EQ(result.error().message, "internal");
    EXPECT_EQ(result.error().description(),
              "ElevenLabs is having trouble on their end (HTTP 500) — it's not your setup. Try again shortly.");
}

TEST_F(ElevenLabsClientTest, AnEchoedKeyNeverReachesTheErrorText)
{
    // The reply repeats both the header name and the key, and neither may survive in the message
    // or the description.
    service.setUserReplies({FakeSpeechService::error(400, "bad header xi-api-key: " + key.toUtf8())});
    const auto result = ElevenLabsClient::validateKey(key + "\n", service.base());
    ASSERT_FALSE(result);
    for (const QString& text : {result.error().message, result.error().description()}) {
        EXPECT_FALSE(text.contains(key)) << text.toStdString();
        EXPECT_FALSE(text.contains("xi-api-key", Qt::CaseInsensitive)) << text.toStdString();
    }

    // Neither body is valid UTF-8: the first starts with bytes that never occur in it, the second
    // ends two bytes into a three-byte character. The message is then left empty rather than
    // filled with replacement characters.
    for (const QByteArray& body : {QByteArray("\xff\xfe not text"), QByteArray("cut short \xe2\x82")}) {
        service.setUserReplies({FakeSpeechService::error(418, body)});
        const auto notText = ElevenLabsClient::validateKey(key, service.base());
        ASSERT_FALSE(notText);
        EXPECT_EQ(notText.error().message, "") << body.toStdString();
    }
}

TEST_F(ElevenLabsClientTest, AKeyWithABreakInsideIsRefusedBeforeAnyTraffic)
{
    // Trimming can't mend these, since the break sits between other characters; the second case
    // also has outer whitespace to show that. The explicit length of 10 keeps the NUL and the
    // three letters after it, which a plain C string would lose.
    for (const QString& broken : {QStringLiteral("xi-sec\nret"), QStringLiteral(" xi-sec\rret\n"),
                                  QStringLiteral("xi-sec\u2028ret"), QString::fromUtf8("xi-sec\0ret", 10)}) {
        SCOPED_TRACE(broken.toStdString());
        const auto check = ElevenLabsClient::validateKey(broken, service.base());
        ASSERT_FALSE(check);
        EXPECT_EQ(check.error().kind, Kind::invalidAPIKey);
        EXPECT_FALSE(check.error().description().contains("xi-api-key", Qt::CaseInsensitive))
            << check.error().description().toStdString();
        const auto used = ElevenLabsClient::usage(broken, service.base());
        ASSERT_FALSE(used);
        EXPECT_EQ(used.error().kind, Kind::invalidAPIKey);
    }
    // Checked after the loop, so it covers both calls for the four keys.
    EXPECT_TRUE(service.server().requests().isEmpty());
}

// The result has two layers: the outer one says whether the call could be made and answered, the
// inner one whether the answer held usable numbers. So a 500 or a 401 is still a success here,
// with no usage inside.
TEST_F(ElevenLabsClientTest, UsageReadsTheSubscriptionOrNothing)
{
    struct Case {
        const char* name;
        Reply reply;
        std::optional<Usage> expected;
    };
    // The count is cut to a whole number, 12.7 becoming 12, and a limit must be above zero.
    // Numbers written as text are not converted.
    const QList<Case> cases = {
        {"two whole numbers", FakeSpeechService::subscription(1200, 10000), Usage{1200, 10000}},
        {"fraction dropped", FakeSpeechService::subscription(12.7, 100), Usage{12, 100}},
        {"limit of zero", FakeSpeechService::subscription(5, 0), std::nullopt},
        {"negative limit", FakeSpeechService::subscription(5, -3), std::nullopt},
        {"count missing", {200, R"({"character_limit":100})"}, std::nullopt},
        {"count as text", {200, R"({"character_count":"5","character_limit":100})"}, std::nullopt},
        {"not an object", {200, "[1,2]"}, std::nullopt},
        {"not JSON", {200, "<html>"}, std::nullopt},
        {"error status", FakeSpeechService::error(500, "x"), std::nullopt},
        {"rejected key", {401, {}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.setSubscriptionReplies({c.reply});
        const auto result = ElevenLabsClient::usage(key, service.base());
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.expected);
    }
}

TEST(ElevenLabsClientErrors, ErrorStatusIsTheDetailObjectsStatusText)
{
    // Only a text found at detail.status counts. A number there, a plain-text detail or a status
    // at the top level gives nothing, and so does a body that is not a JSON object.
    const QList<std::pair<QByteArray, std::optional<QString>>> cases = {
        {R"({"detail":{"status":"missing_permissions","message":"m"}})", QStringLiteral("missing_permissions")},
        {R"({"detail":{"status":"quota_exceeded"}})", QStringLiteral("quota_exceeded")},
        {R"({"detail":"missing_permissions"})", std::nullopt},
        {R"({"detail":{"status":7}})", std::nullopt},
        {R"({"status":"missing_permissions"})", std::nullopt},
        {R"(["detail"])", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(ElevenLabsClient::errorStatus(body), expected) << body.constData();
}

TEST(ElevenLabsClientErrors, NoAnswerAtAllIsATransportFailureNamingTheService)
{
    QUrl base;
    {
        // The inner scope ends the fake server but keeps its address, so the calls below go to a
        // port where it no longer listens.
        FakeSpeechService gone;
        base = gone.base();
    }
    const auto check = ElevenLabsClient::validateKey(key, base);
    ASSERT_FALSE(check);
    // Transport failures are wrapped: the outer kind is general and the cause sits in the inner
    // VideoGeneratorError.
    EXPECT_EQ(check.error().kind, Kind::general);
    EXPECT_EQ(check.error().general.kind, VideoGeneratorError::Kind::network);
    EXPECT_TRUE(check.error().description().contains("ElevenLabs")) << check.error().description().toStdString();
    // Unlike an error status, no answer at all makes usage fail in its outer layer.
    EXPECT_FALSE(ElevenLabsClient::usage(key, base));
}

TEST(ElevenLabsClientErrors, AStopEndsAHangingCallAsCancelled)
{
    FakeSpeechService service;
    service.setUserReplies({Reply::hanging()});
    std::stop_source stop;
    std::thread stopper([&] {
        // The stop is held back until the request has reached the server, so it interrupts a call
        // in progress.
        service.server().waitForRequests(1);
        stop.request_stop();
    });
    const auto result = ElevenLabsClient::validateKey(key, service.base(), stop.get_token());
    // Joined before the asserts, because a failing ASSERT returns at once and destroying a
    // joinable std::thread ends the program.
    stopper.join();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isCancelled());
}

TEST(ElevenLabsClientPaths, EachComponentIsOneEscapedSegment)
{
    const QUrl base("https://api.example.test/v1/");
    // A slash, question mark or hash inside an id is escaped, so "a/../../admin" stays one segment
    // and can't change the path, query or fragment. Three dots are an ordinary name and pass. The
    // base's trailing slash does not produce a double one.
    const QList<std::pair<QString, QString>> cases = {
        {"21m00Tcm4TlvDq8ikWAM", "https://api.example.test/v1/text-to-speech/21m00Tcm4TlvDq8ikWAM/with-timestamps"},
        {"a/../../admin", "https://api.example.test/v1/text-to-speech/a%2F..%2F..%2Fadmin/with-timestamps"},
        {"id?x=1#f", "https://api.example.test/v1/text-to-speech/id%3Fx%3D1%23f/with-timestamps"},
        {"with space", "https://api.example.test/v1/text-to-speech/with%20space/with-timestamps"},
        {"...", "https://api.example.test/v1/text-to-speech/.../with-timestamps"},
    };
    for (const auto& [id, expected] : cases) {
        const auto url = ElevenLabsClient::endpoint(base, {"text-to-speech", id, "with-timestamps"});
        ASSERT_TRUE(url) << id.toStdString();
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), expected);
    }
    // A segment of one or two dots has a meaning of its own in URL paths, so it is refused instead
    // of escaped. Empty segments and control characters, DEL included, are refused too.
    for (const QString& id : {QString(), QString("."), QString(".."), QString("a\nb"), QString::fromUtf8("a\0b", 3),
                              QString("tab\there"), QString("del\u007f")})
        EXPECT_FALSE(ElevenLabsClient::endpoint(base, {"text-to-speech", id})) << id.toStdString();
}

TEST(ElevenLabsClientPaths, TheKeyGoesOnlyToASecureOrLocalBase)
{
    // Plain http is accepted for the loopback hosts only. The second list shows that https alone
    // is not enough either: user info or a query in the base refuses it.
    for (const char* base : {"https://api.elevenlabs.io/v1", "http://127.0.0.1:8080/v1", "http://localhost/v1"})
        EXPECT_TRUE(ElevenLabsClient::endpoint(QUrl(base), {"user"})) << base;
    for (const char* base : {"http://api.elevenlabs.io/v1", "ftp://127.0.0.1/v1", "https://user:pw@host/v1",
                             "https://host/v1?x=1", "not a url", ""})
        EXPECT_FALSE(ElevenLabsClient::endpoint(QUrl(base), {"user"})) << base;

    const auto refused = ElevenLabsClient::validateKey(key, QUrl("http://api.elevenlabs.io/v1"));
    ASSERT_FALSE(refused);
    // validateKey reports a refused base as localFailure, so it can't be mistaken for a rejected
    // key.
    EXPECT_EQ(refused.error().general.kind, VideoGeneratorError::Kind::localFailure);

    const auto defaults = Defaults::inMemory();
    EXPECT_EQ(ElevenLabsClient::configuredBase(*defaults), QUrl("https://api.elevenlabs.io/v1"));
    // apiBaseKey is the name of a setting, not a credential; its value replaces the built-in base.
    defaults->setString(ElevenLabsClient::apiBaseKey, "http://127.0.0.1:9/v1");
    EXPECT_EQ(ElevenLabsClient::configuredBase(*defaults), QUrl("http://127.0.0.1:9/v1"));
}

TEST(ElevenLabsClientKeys, ABlankOrAbsentSavedKeyIsMissing)
{
    // A saved key of only whitespace is treated like no key at all.
    for (const std::optional<QString>& saved : {std::optional<QString>(), std::optional<QString>(" \n")}) {
        const auto result = ElevenLabsClient::savedKey([&] { return saved; });
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, Kind::missingAPIKey);
    }
    EXPECT_EQ(ElevenLabsClient::savedKey([] { return std::optional<QString>(key); }), key);
}

}  // namespace elevenLabsClientTest
