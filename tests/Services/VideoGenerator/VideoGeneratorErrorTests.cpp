/*
 * Checks how errors become the sentences a user reads, and how failures of the HTTP layer turn
 * into generator errors. Errors are built through the type's own factory functions, and their
 * descriptions are compared in full.
 */
#include "Services/VideoGenerator/VideoGeneratorError.h"

#include <gtest/gtest.h>

using Kind = VideoGeneratorError::Kind;

TEST(VideoGeneratorError, DescriptionsReadAsTheUserSeesThem)
{
    // Detail text is added as it stands: the job's message keeps its double space and its line
    // break. For a 503 the detail "upstream" is dropped and the provider is named as the cause,
    // while a 422 shows both its code and its detail, as the request itself may be at fault.
    const struct {
        VideoGeneratorError error;
        QString text;
    } cases[] = {
        {VideoGeneratorError::of(Kind::missingAPIKey), QStringLiteral("No AI video key is set. Add one in Settings (Ctrl+,).")},
        {VideoGeneratorError::of(Kind::invalidAPIKey),
         QStringLiteral("The AI video key was rejected. Check it in Settings (Ctrl+,).")},
        {VideoGeneratorError::of(Kind::rateLimited),
         QStringLiteral("The AI video provider is rate-limiting requests. Try again in a minute.")},
        {VideoGeneratorError::generationFailed(QStringLiteral(" job  FAILED\n")),
         QStringLiteral("Generation failed:  job  FAILED\n")},
        {VideoGeneratorError::badResponse(QStringLiteral("missing status_url/response_url")),
         QStringLiteral("Unexpected AI video response: missing status_url/response_url")},
        {VideoGeneratorError::of(Kind::outOfCredits),
         QStringLiteral("Your fal (Kling) account is out of credits. Add credits at fal.ai/dashboard/billing, then resume.")},
        {VideoGeneratorError::of(Kind::timedOut),
         QStringLiteral("Generation timed out waiting for the AI video provider. The job may still finish (and bill) on "
                        "their side — check your fal.ai dashboard, then retry when ready.")},
        {VideoGeneratorError::requestFailed(503, QStringLiteral("upstream")),
         QStringLiteral("fal (Kling) is having trouble on their end (HTTP 503) — it's not your setup. Try again shortly.")},
        {VideoGeneratorError::requestFailed(422, QStringLiteral("bad ratio")),
         QStringLiteral("fal (Kling) request failed (HTTP 422): bad ratio")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.error.description(), c.text);
}

TEST(VideoGeneratorError, TransportFailuresKeepTheirErrorAndCancellationIsItsOwnCase)
{
    // Converting keeps the HTTP error in transport, so the host is still there for a caller,
    // though the description does not name it.
    HttpError offline;
    offline.kind = HttpError::Kind::cannotConnect;
    offline.host = QStringLiteral("queue.example");
    const VideoGeneratorError network = VideoGeneratorError::fromHttp(offline);
    EXPECT_EQ(network.kind, Kind::network);
    EXPECT_EQ(network.transport.host, offline.host);
    EXPECT_EQ(network.description(), QStringLiteral("Couldn't reach fal (Kling). Check your connection and try again."));
    EXPECT_FALSE(network.isCancelled());

    // A stopped request passes through the same conversion but must be recognised as cancelled, so
    // that callers can tell it from a lost connection.
    HttpError stopped;
    stopped.kind = HttpError::Kind::cancelled;
    EXPECT_TRUE(VideoGeneratorError::fromHttp(stopped).isCancelled());
}
