/*
 * Supplies the two rules withRetry follows: which failures deserve another run, and how long to
 * wait before it.
 */
#include "Services/VideoGenerator/WithRetry.h"

RetryDecision retryDecision(const VideoGeneratorError& error)
{
    using Kind = VideoGeneratorError::Kind;
    switch (error.kind) {
    case Kind::requestFailed:
        // A 503 is retried, a 404 is not.
        return error.statusCode >= 500 ? RetryDecision::retry : RetryDecision::giveUp;
    case Kind::generationFailed:
        // Such a retry also uses up one of the ordinary attempts.
        return RetryDecision::retryGenerationFailure;
    case Kind::rateLimited:
    case Kind::timedOut:
        return RetryDecision::retry;
    case Kind::network:
        // Offline, timed out, connection lost: all transient. A stop the caller asked for is not.
        return error.transport.isCancelled() ? RetryDecision::giveUp : RetryDecision::retry;
    case Kind::badResponse:
    case Kind::missingAPIKey:
    case Kind::invalidAPIKey:
    case Kind::outOfCredits:
    case Kind::cancelled:
    case Kind::localFailure:
        return RetryDecision::giveUp;
    }
    return RetryDecision::giveUp;
}

Clock::Duration retryWait(int run)
{
    // Run 2 multiplies twice: 2, 8, 32 s. Nothing caps the growth, so the attempt count bounds it.
    Clock::Duration wait = std::chrono::seconds(2);
    for (int i = 0; i < run; ++i)
        wait *= 4;
    return wait;
}
