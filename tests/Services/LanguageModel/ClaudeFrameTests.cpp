#include "Platform/Defaults.h"
#include "Services/LanguageModel/ClaudeFrame.h"
#include "Services/LanguageModel/ImageBatches.h"
#include "support/FakeLanguageModel.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <thread>

using Kind = ClaudeError::Kind;
using Reply = FakeHttpServer::Reply;

namespace {

const QString keyRejected =
    QStringLiteral("Your Claude API key was rejected or doesn't have access. Check it in Settings → API Keys.");

ClaudeRequest request(QList<QByteArray> images = {}, std::optional<QJsonObject> schema = std::nullopt)
{
    ClaudeRequest r;
    r.maxTokens = 2048;
    r.timeout = std::chrono::seconds(180);
    r.system = QStringLiteral("You order rooms.");
    r.images = std::move(images);
    r.text = QStringLiteral("Order these.");
    r.schema = std::move(schema);
    return r;
}

class ClaudeFrameTest : public ::testing::Test {
protected:
    std::expected<QJsonObject, ClaudeError> send(const ClaudeRequest& r = request())
    {
        return ClaudeFrame::send(r, FakeLanguageModel::testKey.toUtf8(), fake.connection());
    }

    FakeLanguageModel fake;
};

}  // namespace

TEST_F(ClaudeFrameTest, SendsOneMessageInTheProvidersWireFormat)
{
    const QByteArray first("\xff\xd8 first", 8);
    const QByteArray second("\xff\xd8 second", 9);
    ASSERT_TRUE(send(request({first, second})));

    const auto sent = fake.messageRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, "/v1/messages");
    EXPECT_EQ(sent[0].header("x-api-key"), FakeLanguageModel::testKey.toUtf8());
    EXPECT_EQ(sent[0].header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(sent[0].header("content-type"), "application/json");

    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("model").toString(), "claude-opus-4-8");
    EXPECT_EQ(body.value("max_tokens").toInt(), 2048);
    EXPECT_EQ(body.value("system").toString(), "You order rooms.");
    EXPECT_FALSE(body.contains("output_config"));
    const QJsonArray messages = body.value("messages").toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0]["role"].toString(), "user");
    const QJsonArray blocks = messages[0]["content"].toArray();
    ASSERT_EQ(blocks.size(), 3);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject source = blocks[i]["source"].toObject();
        EXPECT_EQ(blocks[i]["type"].toString(), "image");
        EXPECT_EQ(source.value("type").toString(), "base64");
        EXPECT_EQ(source.value("media_type").toString(), "image/jpeg");
        EXPECT_EQ(source.value("data").toString().toLatin1(), (i == 0 ? first : second).toBase64()) << i;
    }
    EXPECT_EQ(blocks[2].toObject(), (QJsonObject{{"type", "text"}, {"text", "Order these."}}));
}

TEST_F(ClaudeFrameTest, TheRequestCarriesExactlyThreeHeadersAndItsClientsTimeOut)
{
    const HttpRequest http = ClaudeFrame::httpRequest(request(), "k", fake.connection());
    const QList<std::pair<QByteArray, QByteArray>> headers{
        {"Content-Type", "application/json"}, {"x-api-key", "k"}, {"anthropic-version", "2023-06-01"}};
    EXPECT_EQ(http.headers, headers);
    EXPECT_EQ(http.timeout, std::chrono::seconds(180));
    EXPECT_EQ(http.maxRedirects, 0);
    EXPECT_EQ(ClaudeFrame::httpRequest(request(), "k", fake.connection({}, std::chrono::milliseconds(50))).timeout,
              std::chrono::milliseconds(50));
}

TEST_F(ClaudeFrameTest, PicturesBeyondTheConnectionsCapAreRefusedBeforeAnythingIsSent)
{
    fake.setImageLimit(3);
    ClaudeConnection capped = fake.connection();
    capped.maxImagesPerRequest = 3;
    const QList<QByteArray> four(4, QByteArray("\xff\xd8", 2));

    const auto refused = ClaudeFrame::send(request(four), FakeLanguageModel::testKey.toUtf8(), capped);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::tooManyImages);
    EXPECT_TRUE(refused.error().description().contains("4 pictures")) << refused.error().description().toStdString();
    EXPECT_EQ(fake.messageCount(), 0);

    // Without the cap the provider itself refuses; within it the request goes through.
    const auto tooLarge = send(request(four));
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error().status, 413);
    EXPECT_TRUE(ClaudeFrame::send(request(four.mid(1)), FakeLanguageModel::testKey.toUtf8(), capped));
    EXPECT_EQ(fake.imageCounts(), (QList<int>{4, 3}));
}

TEST(ImageBatches, RunsKeepOrderAndStartAtMultiplesOfTheSize)
{
    const QList<int> items{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(imageBatches(items, 3), (QList<QList<int>>{{0, 1, 2}, {3, 4, 5}, {6}}));
    EXPECT_EQ(imageBatches(items, 0).size(), 7);
    EXPECT_TRUE(imageBatches(QList<int>{}, 3).isEmpty());
}

TEST_F(ClaudeFrameTest, AStructuredRequestAsksForItsSchema)
{
    const QJsonObject schema{{"type", "object"}, {"properties", QJsonObject{{"order", QJsonObject{{"type", "array"}}}}}};
    ASSERT_TRUE(send(request({}, schema)));
    const QJsonObject format = fake.lastMessageBody().value("output_config").toObject().value("format").toObject();
    EXPECT_EQ(format.value("type").toString(), "json_schema");
    EXPECT_EQ(format.value("schema").toObject(), schema);
}

TEST_F(ClaudeFrameTest, RepliesAreReadAndFailuresWordedForTheUser)
{
    const QString longDetail = QString(200, QLatin1Char('z'));
    const struct {
        const char* name;
        Reply reply;
        Kind kind;
        int status;
        QString description;
    } cases[] = {
        {"credit", FakeLanguageModel::error(400, "Your credit balance is too low"), Kind::http, 400,
         "Your Claude account appears to be out of credits. Add credits at console.anthropic.com, then try again."},
        {"permissions", FakeLanguageModel::error(403, "Insufficient permissions for this model", "permission_error"),
         Kind::http, 403, keyRejected},
        {"bad key", FakeLanguageModel::error(401, "invalid x-api-key", "authentication_error"), Kind::http, 401,
         keyRejected},
        {"bad request", FakeLanguageModel::error(400, "messages.0: empty content", "invalid_request_error"), Kind::http,
         400, "Claude rejected the request: messages.0: empty content"},
        {"long detail", FakeLanguageModel::error(400, longDetail), Kind::http, 400,
         "Claude rejected the request: " + longDetail.left(160) + "…"},
        {"rate limit", FakeLanguageModel::rateLimited(), Kind::http, 429,
         "Claude is rate-limiting requests right now. Wait a minute and try again."},
        {"overloaded", FakeLanguageModel::error(529, "Overloaded", "overloaded_error"), Kind::http, 529,
         "Claude is having trouble on their end (HTTP 529) — it's not your setup. Try again shortly."},
        {"plain text", FakeLanguageModel::plainText(404, "no such route"), Kind::http, 404,
         "Claude request failed (HTTP 404): no such route"},
        {"other json", FakeLanguageModel::plainText(409, R"({"error":"flat"})"), Kind::http, 409,
         R"(Claude request failed (HTTP 409): {"error":"flat"})"},
        {"empty body", FakeLanguageModel::plainText(418, ""), Kind::http, 418, "Claude request failed (HTTP 418)."},
        {"not utf-8 error", FakeLanguageModel::notUtf8(418), Kind::http, 418,
         "Claude request failed (HTTP 418): unknown error"},
        {"token cap", FakeLanguageModel::answer({"A complete sentence."}, "max_tokens"), Kind::truncated, 0,
         "Claude's response was cut off before it finished — try again with fewer photos."},
        {"not json", FakeLanguageModel::notJson(), Kind::unreadableReply, 0, {}},
        {"not utf-8 answer", FakeLanguageModel::notUtf8(200), Kind::unreadableReply, 0, {}},
    };
    for (const auto& c : cases) {
        fake.setMessageReply(c.reply);
        const auto reply = send();
        ASSERT_FALSE(reply) << c.name;
        EXPECT_EQ(reply.error().kind, c.kind) << c.name;
        EXPECT_EQ(reply.error().status, c.status) << c.name;
        if (c.kind == Kind::unreadableReply)
            EXPECT_TRUE(reply.error().description().startsWith("Claude's reply could not be read (")) << c.name;
        else
            EXPECT_EQ(reply.error().description(), c.description) << c.name;
    }
}

TEST_F(ClaudeFrameTest, AnAnswerIsTheReplyObjectWithItsTextBlocks)
{
    fake.setMessageReply(FakeLanguageModel::answerBlocks(
        {{{"type", "text"}, {"text", " {\"a\":"}}, {{"type", "tool_use"}, {"id", "t"}}, {{"type", "text"}, {"text", "1} \n"}}}));
    const auto reply = send();
    ASSERT_TRUE(reply);
    EXPECT_EQ(ClaudeFrame::joinedText(*reply), "{\"a\":1}");
    EXPECT_EQ(ClaudeFrame::firstText(*reply), " {\"a\":");

    fake.setMessageReply({200, "[1, 2]"});
    const auto notObject = send();
    ASSERT_TRUE(notObject);
    EXPECT_TRUE(notObject->isEmpty());
    EXPECT_EQ(ClaudeFrame::firstText(*notObject), std::nullopt);
}

TEST_F(ClaudeFrameTest, TheErrorTextRule)
{
    const struct {
        QByteArray body;
        QString message;
    } cases[] = {
        {R"({"type":"error","error":{"type":"x","message":"Overloaded"}})", "Overloaded"},
        {R"({"error":{"message":7}})", R"({"error":{"message":7}})"},
        {"gateway down", "gateway down"},
        {"", ""},
        {QByteArray("\xc3\x28", 2), "unknown error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaudeFrame::errorMessage(c.body), c.message) << c.body.toStdString();
}

TEST_F(ClaudeFrameTest, TruncationIsReadOnlyFromATextStopReason)
{
    EXPECT_FALSE(ClaudeFrame::ensureNotTruncated({{"stop_reason", "max_tokens"}}));
    for (const QJsonObject& reply : {QJsonObject(), QJsonObject{{"stop_reason", "end_turn"}},
                                     QJsonObject{{"stop_reason", QJsonArray{"max_tokens"}}}})
        EXPECT_TRUE(ClaudeFrame::ensureNotTruncated(reply));
}

TEST_F(ClaudeFrameTest, AKeyNeverCarriesAControlCharacterIntoAHeader)
{
    const struct {
        QString key;
        std::optional<Kind> refused;
        QByteArray sent;
    } cases[] = {
        {"  sk-ant-1\r\n", std::nullopt, "sk-ant-1"},
        {"\tsk-ant-2\x01", std::nullopt, "sk-ant-2"},
        {"sk-ant-3\r\nX-Injected: 1", Kind::invalidKey, {}},
        {"sk-\tant-4", Kind::invalidKey, {}},
        {"sk-ant-5\x7f", std::nullopt, "sk-ant-5"},
        {"sk-\x1b" "ant-6", Kind::invalidKey, {}},
        {" \t ", Kind::missingKey, {}},
        {"\n", Kind::missingKey, {}},
        {"", Kind::missingKey, {}},
    };
    for (const auto& c : cases) {
        const auto key = ClaudeFrame::sendableKey(c.key);
        if (c.refused) {
            ASSERT_FALSE(key) << c.key.toStdString();
            EXPECT_EQ(key.error().kind, *c.refused) << c.key.toStdString();
        } else {
            EXPECT_EQ(key, c.sent) << c.key.toStdString();
        }
    }
    EXPECT_EQ(ClaudeError::of(Kind::invalidKey).description(), keyRejected);
}

TEST_F(ClaudeFrameTest, AKeyEchoedByTheProviderNeverReachesTheErrorText)
{
    fake.setMessageReply(FakeLanguageModel::error(400, "unknown key " + FakeLanguageModel::testKey + " in x-api-key"));
    const auto reply = send();
    ASSERT_FALSE(reply);
    EXPECT_FALSE(reply.error().message.contains(FakeLanguageModel::testKey));
    EXPECT_FALSE(reply.error().description().contains(FakeLanguageModel::testKey));
    // The header that carried the key is named generically, as in every provider's error text.
    EXPECT_EQ(reply.error().description(), "Claude rejected the request: unknown key [key] in key header");
}

TEST_F(ClaudeFrameTest, ASlowAnswerEndsAtOnceOnStopOrAtTheTimeOut)
{
    fake.setMessageReply(FakeLanguageModel::slow());
    std::stop_source stop;
    std::optional<std::expected<QJsonObject, ClaudeError>> reply;
    std::jthread worker([&] {
        reply = ClaudeFrame::send(request(), "k", fake.connection(), stop.get_token());
    });
    ASSERT_TRUE(fake.server().waitForRequests(1));
    stop.request_stop();
    worker.join();
    // The answer never comes: a stop not heeded would end at the time-out, as no cancellation.
    ASSERT_TRUE(reply && !*reply);
    EXPECT_TRUE(reply->error().isCancelled());

    const auto timedOut = ClaudeFrame::send(request(), "k", fake.connection({}, std::chrono::milliseconds(200)));
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(timedOut.error().kind, Kind::transport);
    EXPECT_EQ(timedOut.error().description(), "The request to Claude timed out. Check your connection and try again.");
}

TEST_F(ClaudeFrameTest, NoKeyGoesToAPlainHttpHostElsewhere)
{
    ClaudeConnection connection = fake.connection();
    connection.base = QUrl("http://api.example.com");
    const auto reply = ClaudeFrame::send(request(), "k", connection);
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().kind, Kind::transport);
    EXPECT_EQ(reply.error().transportError.kind, HttpError::Kind::badRequest);

    const auto defaults = Defaults::inMemory();
    EXPECT_EQ(ClaudeConnection::configuredBase(*defaults), QUrl("https://api.anthropic.com"));
    defaults->setString(ClaudeConnection::baseKey, fake.server().baseUrl());
    EXPECT_EQ(ClaudeConnection::configuredBase(*defaults), QUrl(fake.server().baseUrl()));
}

TEST_F(ClaudeFrameTest, TheKeyCheckAsksForTheModelListWithTheTrimmedKey)
{
    ASSERT_TRUE(ClaudeFrame::validateKey("  sk-ant-check \n", fake.connection()));
    const auto sent = fake.server().requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, "/v1/models");
    EXPECT_EQ(sent[0].header("x-api-key"), "sk-ant-check");
    EXPECT_EQ(sent[0].header("anthropic-version"), "2023-06-01");
    EXPECT_FALSE(sent[0].headers.contains("content-type"));
    EXPECT_TRUE(sent[0].body.isEmpty());

    fake.setModelsReply(FakeLanguageModel::error(401, "invalid x-api-key", "authentication_error"));
    const auto refused = ClaudeFrame::validateKey("sk-ant-bad", fake.connection());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().status, 401);
    EXPECT_EQ(refused.error().message, "invalid key header");

    for (const QString& key : {QStringLiteral("  "), QStringLiteral("sk\nant")})
        EXPECT_FALSE(ClaudeFrame::validateKey(key, fake.connection()));
    EXPECT_EQ(fake.modelsCount(), 2);
}
