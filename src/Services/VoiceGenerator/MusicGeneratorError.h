#pragma once

#include "Services/VideoGenerator/VideoGeneratorError.h"
#include "Services/VideoGenerator/WithRetry.h"

#include <QString>

// A failed call to the speech and music service: the speech back end, the music back end and the
// key check all fail with this type. The service's own refusals have cases of their own; a rate
// limit, an unusable reply, a transport failure or a stop keeps the image-to-video error it is,
// so the retry rule and the texts are the same for every paid provider.
struct MusicGeneratorError {
    enum class Kind {
        requestFailed,  // an error status; statusCode 0 with no message: the answer was not HTTP
        missingAPIKey,
        invalidAPIKey,
        missingMusicPermission,
        general,        // see `general`
    };

    Kind kind = Kind::general;
    int statusCode = 0;  // requestFailed
    QString message;     // requestFailed: the reply's body as text, without the key
    VideoGeneratorError general;

    MusicGeneratorError() = default;
    // Implicit, so a call running under withRetry can hand back the retry rule's own errors.
    MusicGeneratorError(VideoGeneratorError error);

    static MusicGeneratorError requestFailed(int statusCode, const QString& message);
    static MusicGeneratorError of(Kind kind);

    bool isCancelled() const { return kind == Kind::general && general.isCancelled(); }
    QString description() const;
};

// Retries the service's server errors and whatever the image-to-video rule retries.
RetryDecision retryDecision(const MusicGeneratorError& error);
