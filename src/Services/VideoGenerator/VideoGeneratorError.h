#pragma once

#include "Platform/Net/HttpError.h"

#include <QString>

// A failed image-to-video call. The speech and music back ends throw rateLimited and badResponse
// of this type too. A request that got no answer at all keeps its transport error unchanged, so
// the retry rule can take it as transient; a stop asked for by the caller is its own case.
struct VideoGeneratorError {
    enum class Kind {
        requestFailed,     // the provider answered with an error status
        generationFailed,  // the provider ran the job and it failed
        badResponse,       // an answer we cannot use
        missingAPIKey,
        invalidAPIKey,
        rateLimited,
        outOfCredits,
        timedOut,
        network,           // no answer: see transport
        cancelled,
        localFailure,      // the offline generator's writer or file system; message is their text
    };

    Kind kind = Kind::badResponse;
    int statusCode = 0;  // requestFailed
    QString message;     // requestFailed: the response body; otherwise a short phrase or a local error's text
    HttpError transport; // network
    // The provider had accepted the job when this went wrong: a job given up after that (stopped
    // or timed out) is billed all the same.
    bool submitted = false;

    static VideoGeneratorError requestFailed(int statusCode, const QString& message);
    static VideoGeneratorError generationFailed(const QString& message);
    static VideoGeneratorError badResponse(const QString& message);
    static VideoGeneratorError of(Kind kind);
    static VideoGeneratorError localFailure(const QString& description);
    static VideoGeneratorError fromHttp(const HttpError& error);

    bool isCancelled() const { return kind == Kind::cancelled; }
    // Stopped or timed out after the provider accepted the job, so it is paid for without a clip.
    bool isAbandonedSubmission() const { return submitted && (kind == Kind::cancelled || kind == Kind::timedOut); }
    QString description() const;
};
