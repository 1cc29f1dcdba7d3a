#pragma once

// Stand-ins for the shared generator types until the common interface lands; the queue client
// codes against these names so the swap is a change of include.

#include "Platform/Clock.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <expected>
#include <optional>
#include <stop_token>

struct ClipRequest {
    QByteArray imageJPEGData;
    QString prompt;
    int duration = 5;
    QString ratio;
    std::optional<int> seed;
    std::optional<QByteArray> endImageJPEGData;
};

struct VideoGeneratorError {
    enum class Kind {
        requestFailed,
        generationFailed,
        badResponse,
        missingAPIKey,
        invalidAPIKey,
        rateLimited,
        outOfCredits,
        timedOut,
        transport,  // no answer at all; the text never holds a header value
        cancelled,
    };
    Kind kind = Kind::badResponse;
    int statusCode = 0;
    QString message;

    bool operator==(const VideoGeneratorError&) const = default;
};

// Worth another run: a server fault, a rate limit, a time-out or no answer at all.
inline bool isTransient(const VideoGeneratorError& error)
{
    using K = VideoGeneratorError::Kind;
    switch (error.kind) {
    case K::requestFailed: return error.statusCode >= 500;
    case K::rateLimited:
    case K::timedOut:
    case K::transport: return true;
    default: return false;
    }
}

// Runs op up to attempts times, waiting 2 × 4^i seconds after failed run i.
template <typename T, typename Op>
std::expected<T, VideoGeneratorError> withRetry(Clock& clock, std::stop_token stop, int attempts, Op&& op)
{
    if (attempts <= 0)
        return std::unexpected(VideoGeneratorError{VideoGeneratorError::Kind::timedOut, 0, {}});
    std::chrono::milliseconds wait{2000};
    for (int run = 0;; ++run) {
        std::expected<T, VideoGeneratorError> result = op();
        if (result || run + 1 >= attempts || !isTransient(result.error()))
            return result;
        if (!clock.sleepFor(wait, stop))
            return std::unexpected(VideoGeneratorError{VideoGeneratorError::Kind::cancelled, 0, {}});
        wait *= 4;
    }
}

// A provider answer that means the account has run dry, whatever its status.
inline bool indicatesNoCredits(int status, const QString& detail)
{
    if (status == 402)
        return true;
    const QString lower = detail.toLower();
    for (const char* word : {"credit", "quota", "insufficient", "balance", "billing", "payment required", "exhausted"})
        if (lower.contains(QLatin1String(word)))
            return true;
    return false;
}
