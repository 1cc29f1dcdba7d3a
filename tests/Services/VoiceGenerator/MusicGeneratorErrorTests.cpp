/*
 * Pins down the user-facing texts of MusicGeneratorError and the choice between retrying and
 * giving up. The type has failures of its own and can also wrap a VideoGeneratorError, so both
 * tests mix the two sorts. The retry decisions are the ones a retrying caller depends on, and the
 * texts are compared in full, so a change in wording must be made here too.
 */
#include "Services/VoiceGenerator/MusicGeneratorError.h"

#include <gtest/gtest.h>

namespace musicGeneratorErrorTest {

using Kind = MusicGeneratorError::Kind;

TEST(MusicGeneratorError, DescriptionsReadAsShown)
{
    EXPECT_EQ(MusicGeneratorError::of(Kind::missingAPIKey).description(),
              "No ElevenLabs API key is set. Add one in Settings (Ctrl+,) to generate music.");
    EXPECT_EQ(MusicGeneratorError::of(Kind::invalidAPIKey).description(),
              "The ElevenLabs API key was rejected. Check it in Settings (Ctrl+,).");
    EXPECT_EQ(MusicGeneratorError::of(Kind::missingMusicPermission).description(),
              "This ElevenLabs key can't generate music — it's missing the Music permission. In the ElevenLabs "
              "dashboard, edit the key and enable Music access (or set it to \"Has access to all\").");
    EXPECT_EQ(MusicGeneratorError::requestFailed(400, "bad text").description(),
              "ElevenLabs rejected the request: bad text");
    // A wrapped rate limit keeps the video wording, but a wrapped connection failure names
    // ElevenLabs. The host "h" and the detail "d" don't appear in the text.
    EXPECT_EQ(MusicGeneratorError(VideoGeneratorError::of(VideoGeneratorError::Kind::rateLimited)).description(),
              "The AI video provider is rate-limiting requests. Try again in a minute.");
    EXPECT_EQ(MusicGeneratorError(VideoGeneratorError::fromHttp({HttpError::Kind::cannotConnect, "h", "d"}))
                  .description(),
              "Couldn't reach ElevenLabs. Check your connection and try again.");
}

TEST(MusicGeneratorError, OnlyTransientFailuresAreRetried)
{
    using VKind = VideoGeneratorError::Kind;
    // Server errors are retried from 500 up: 499 gives up, and so does a status of 0. For wrapped
    // errors the inner cause decides, so a timed-out transport is retried while a cancelled one is
    // not. The bare VideoGeneratorError entries rely on the implicit conversion to
    // MusicGeneratorError.
    const QList<std::pair<MusicGeneratorError, RetryDecision>> cases = {
        {MusicGeneratorError::requestFailed(500, {}), RetryDecision::retry},
        {MusicGeneratorError::requestFailed(503, {}), RetryDecision::retry},
        {MusicGeneratorError::requestFailed(499, {}), RetryDecision::giveUp},
        {MusicGeneratorError::requestFailed(0, {}), RetryDecision::giveUp},
        {MusicGeneratorError::of(Kind::missingAPIKey), RetryDecision::giveUp},
        {MusicGeneratorError::of(Kind::invalidAPIKey), RetryDecision::giveUp},
        {MusicGeneratorError::of(Kind::missingMusicPermission), RetryDecision::giveUp},
        {VideoGeneratorError::of(VKind::rateLimited), RetryDecision::retry},
        {VideoGeneratorError::fromHttp({HttpError::Kind::timedOut, {}, {}}), RetryDecision::retry},
        {VideoGeneratorError::fromHttp({HttpError::Kind::cancelled, {}, {}}), RetryDecision::giveUp},
        {VideoGeneratorError::badResponse("x"), RetryDecision::giveUp},
    };
    for (const auto& [error, decision] : cases)
        EXPECT_EQ(retryDecision(error), decision) << error.description().toStdString();
}

}  // namespace musicGeneratorErrorTest
