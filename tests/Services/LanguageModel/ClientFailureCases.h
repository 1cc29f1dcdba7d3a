#pragma once

#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "support/FakeLanguageModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

// How a client passes on the frame's failures: a stop before or during the exchange is a
// cancellation (and one asked for before the start sends nothing), a failing or rate-limited
// provider keeps its status, and a provider too slow for the time-out is a transport failure.
// `call(connection, stop)` runs the client once with everything else it needs ready.
template <class Call>
void expectFrameFailures(FakeLanguageModel& fake, Call call)
{
    using Kind = ClaudeError::Kind;
    std::stop_source stopped;
    stopped.request_stop();
    const auto early = call(fake.connection(), stopped.get_token());
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error().kind, Kind::cancelled);
    EXPECT_EQ(fake.messageCount(), 0);

    fake.setMessageReply(FakeLanguageModel::slow());
    std::stop_source stop;
    std::optional<decltype(call(fake.connection(), stop.get_token()))> midway;
    {
        std::jthread worker([&] { midway = call(fake.connection(), stop.get_token()); });
        EXPECT_TRUE(fake.server().waitForRequests(1));
        stop.request_stop();
    }
    ASSERT_TRUE(midway && !*midway);
    EXPECT_EQ(midway->error().kind, Kind::cancelled);

    const struct {
        const char* name;
        FakeHttpServer::Reply reply;
        std::chrono::milliseconds cap;
        Kind kind;
        int status;
    } cases[] = {
        {"server error", FakeLanguageModel::error(500, "Internal server error"), {}, Kind::http, 500},
        {"rate limit", FakeLanguageModel::rateLimited(), {}, Kind::http, 429},
        {"time-out", FakeLanguageModel::slow(), std::chrono::milliseconds(200), Kind::transport, 0},
    };
    for (const auto& c : cases) {
        fake.setMessageReply(c.reply);
        const auto result = call(fake.connection(FakeLanguageModel::testKey, c.cap), std::stop_token());
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().kind, c.kind) << c.name;
        EXPECT_EQ(result.error().status, c.status) << c.name;
    }
}
