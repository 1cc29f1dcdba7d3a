#pragma once

#include "Platform/Clock.h"
#include "Services/VideoGenerator/VideoGeneratorError.h"

#include <concepts>
#include <expected>
#include <functional>
#include <stop_token>
#include <type_traits>

// What the retry rule does with one failed run.
enum class RetryDecision {
    retry,
    retryGenerationFailure,  // retried only while the call's generation-failure allowance lasts
    giveUp,
};

RetryDecision retryDecision(const VideoGeneratorError& error);

// The wait after run number `run` (counting from 0): 2 s, 8 s, 32 s, …
Clock::Duration retryWait(int run);

// Runs a paid provider call up to `attempts` times, waiting on `clock` between runs, while its
// failures are transient. The error handed back is the very one the last run gave, unchanged.
// The error type E needs a retryDecision(const E&) found by lookup and a conversion from
// VideoGeneratorError (for the time-out of zero attempts and the cancelled wait).
template <class Operation>
    requires std::invocable<Operation&>
auto withRetry(Clock& clock, int attempts, int genFailedRetries, std::stop_token stop, Operation&& operation)
    -> std::invoke_result_t<Operation&>
{
    using Result = std::invoke_result_t<Operation&>;
    using Error = typename Result::error_type;
    if (attempts <= 0)
        return std::unexpected(Error(VideoGeneratorError::of(VideoGeneratorError::Kind::timedOut)));
    int generationFailures = 0;
    for (int run = 0;; ++run) {
        Result result = std::invoke(operation);
        if (result)
            return result;
        switch (retryDecision(result.error())) {
        case RetryDecision::giveUp:
            return result;
        case RetryDecision::retryGenerationFailure:
            if (generationFailures + 1 > genFailedRetries)
                return result;
            ++generationFailures;
            break;
        case RetryDecision::retry:
            break;
        }
        if (run == attempts - 1)
            return result;
        if (!clock.sleepFor(retryWait(run), stop))
            return std::unexpected(Error(VideoGeneratorError::of(VideoGeneratorError::Kind::cancelled)));
    }
}
