/*
 * Drives HttpClient against a FakeHttpServer and checks both ends: the response or typed error
 * that send() returns, and the requests the server recorded. Where a request must not go out, the
 * server's empty list is the proof. Replies that hang or drop the connection stand for a failing
 * network, and Log::Capture shows whether header values reach the log.
 */
#include "Platform/Net/HttpClient.h"
#include "Platform/Log.h"
#include "support/FakeHttpServer.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// The path is joined to the base address as text, so it must bring its own leading slash and may
// carry a query.
HttpRequest requestTo(const FakeHttpServer& server, const QString& path = QStringLiteral("/"))
{
    HttpRequest request;
    request.url = QUrl(server.baseUrl() + path);
    return request;
}

}  // namespace

TEST(HttpClientTest, methodHeadersAndBodyArriveAndTheAnswerComesBack)
{
    struct Case {
        QByteArray method;
        QByteArray body;
    };
    for (const Case& c : {Case{"GET", ""}, Case{"POST", "{\"a\":1}"}, Case{"PUT", "x"}, Case{"PATCH", "y"},
                          Case{"DELETE", ""}}) {
        SCOPED_TRACE(c.method.toStdString());
        // A new server for each method keeps earlier requests out of the list, so exactly one is
        // expected below.
        FakeHttpServer server;
        server.setReply({201, "answer", "text/plain"});
        HttpRequest request = requestTo(server, QStringLiteral("/v1/items?id=7"));
        request.method = c.method;
        request.body = c.body;
        request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer k"}};

        const auto response = HttpClient().send(request);
        ASSERT_TRUE(response.has_value()) << response.error().description().toStdString();
        EXPECT_EQ(response->status, 201);
        EXPECT_EQ(response->body, "answer");
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].method, c.method);
        EXPECT_EQ(requests[0].path, "/v1/items?id=7");
        EXPECT_EQ(requests[0].body, c.body);
        EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
        EXPECT_EQ(requests[0].header("Authorization"), "Bearer k");
        // An Expect: 100-continue header announces that the body is held back until the server
        // agrees; none may be sent, even with a body.
        EXPECT_FALSE(requests[0].headers.contains("expect"));
    }
}

TEST(HttpClientTest, anErrorStatusIsAnAnswerNotAFailure)
{
    FakeHttpServer server;
    server.setReply({500, "{\"error\":\"down\"}"});
    const auto response = HttpClient().send(requestTo(server));
    // A status of 500 still completes the exchange, so it arrives as a value; the error side is
    // for exchanges that gave no answer.
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->status, 500);
    EXPECT_EQ(response->body, "{\"error\":\"down\"}");
}

TEST(HttpClientTest, requestsUnfitToSendAreRefusedBeforeAnythingGoesOut)
{
    FakeHttpServer server;
    struct Case {
        const char* name;
        HttpRequest request;
    };
    const auto withHeader = [&](QByteArray name, QByteArray value) {
        HttpRequest request = requestTo(server);
        // A valid header comes first, so checking only the first one would not be enough to refuse
        // the request.
        request.headers = {{"Accept", "*/*"}, {name, value}};
        return request;
    };
    HttpRequest fileUrl = requestTo(server);
    fileUrl.url = QUrl(QStringLiteral("file:///etc/passwd"));
    HttpRequest badMethod = requestTo(server);
    badMethod.method = "GET /other HTTP/1.1\r\n";
    // The NUL case states its length, 12 + 1 + 4 = 17 bytes, because a QByteArray made from the
    // bare literal would end at the NUL. The marker secret-value stands in a header's name in one
    // case, so names must be kept out of messages too.
    const Case cases[] = {
        {"carriage return", withHeader("X-Key", "secret-value\rX-Injected: 1")},
        {"line feed", withHeader("X-Key", "secret-value\nX-Injected: 1")},
        {"NUL", withHeader("X-Key", QByteArray("secret-value\0tail", 17))},
        {"escape", withHeader("X-Key", "secret-value\x1b")},
        {"delete", withHeader("X-Key", "secret-value\x7f")},
        {"name with a colon", withHeader("X-Key: secret-value", "v")},
        {"empty name", withHeader("", "secret-value")},
        {"not a web address", fileUrl},
        {"method with spaces", badMethod},
    };
    // Capturing starts before the first send, so the check after the loop covers the log of all
    // the cases.
    Log::Capture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = HttpClient().send(c.request);
        ASSERT_FALSE(response.has_value());
        EXPECT_EQ(response.error().kind, HttpError::Kind::badRequest);
        EXPECT_FALSE(response.error().description().contains(QStringLiteral("secret-value")));
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("secret-value")));
}

TEST(HttpClientTest, aTabInAHeaderValueIsAllowed)
{
    FakeHttpServer server;
    HttpRequest request = requestTo(server);
    // Tab is the one control character HTTP permits inside a header value, so the refusal of the
    // others must spare it.
    request.headers = {{"X-Note", "a\tb"}};
    ASSERT_TRUE(HttpClient().send(request).has_value());
    EXPECT_EQ(server.requests().at(0).header("X-Note"), "a\tb");
}

TEST(HttpClientTest, aServerThatDoesNotAnswerTimesOut)
{
    FakeHttpServer server;
    server.setReply(FakeHttpServer::Reply::hanging());
    HttpRequest request = requestTo(server);
    request.timeout = 200ms;
    // Without its time-out the exchange would wait on the server for ever.
    const auto response = HttpClient().send(request);
    ASSERT_FALSE(response.has_value());
    EXPECT_EQ(response.error().kind, HttpError::Kind::timedOut);
    // A time-out and a cancellation must stay distinguishable to the caller.
    EXPECT_FALSE(response.error().isCancelled());
}

TEST(HttpClientTest, aStopEndsTheWaitAtOnceAndIsNotAFailure)
{
    FakeHttpServer server;
    server.setReply(FakeHttpServer::Reply::hanging());
    std::stop_source stop;
    // The stop is requested only once the server has the request, so it lands during the wait for
    // an answer. Declared after the server and the stop source, the thread is joined before either
    // is destroyed.
    std::jthread stopper([&] {
        server.waitForRequests(1);
        stop.request_stop();
    });
    // A client that looks again only after an hour: the stop alone can end its wait before the
    // exchange's own time-out does, which would end it as a time-out, not a cancellation.
    const auto response = HttpClient(std::chrono::hours(1)).send(requestTo(server), stop.get_token());
    ASSERT_FALSE(response.has_value());
    EXPECT_TRUE(response.error().isCancelled());
    EXPECT_EQ(response.error().description(), QStringLiteral("Cancelled"));

    // Stopped before it starts, nothing is sent at all.
    FakeHttpServer quiet;
    // A stop source stays stopped once asked, so its token is already stopped here.
    const auto early = HttpClient().send(requestTo(quiet), stop.get_token());
    ASSERT_FALSE(early.has_value());
    EXPECT_TRUE(early.error().isCancelled());
    EXPECT_TRUE(quiet.requests().isEmpty());
}

TEST(HttpClientTest, transportFailuresAreTyped)
{
    FakeHttpServer dropping;
    dropping.setReply(FakeHttpServer::Reply::dropping());
    const auto dropped = HttpClient().send(requestTo(dropping));
    ASSERT_FALSE(dropped.has_value());
    EXPECT_EQ(dropped.error().kind, HttpError::Kind::transport);
    EXPECT_TRUE(dropped.error().description().contains(QStringLiteral("127.0.0.1")));

    HttpRequest nobodyThere;
    {
        // The server lives just long enough to give out an address. When the block ends nothing
        // listens there, so the connection itself fails, unlike the dropped one above.
        FakeHttpServer gone;
        nobodyThere = requestTo(gone);
    }
    const auto refused = HttpClient().send(nobodyThere);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, HttpError::Kind::cannotConnect);
}

TEST(HttpClientTest, anUntrustedCertificateIsRefused)
{
    FakeHttpServer server(FakeHttpServer::Scheme::https);
    const auto response = HttpClient().send(requestTo(server));
    ASSERT_FALSE(response.has_value());
    EXPECT_EQ(response.error().kind, HttpError::Kind::secureConnectionFailed);
    // The handshake fails before any HTTP is exchanged, so the server must have recorded no
    // request.
    EXPECT_TRUE(server.requests().isEmpty());
}
