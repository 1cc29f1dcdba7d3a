#pragma once

#include "Platform/Net/HttpError.h"

#include <QString>

// What went wrong in a call to the hosted language model. A request that got no answer keeps its
// transport error; a stop asked for by the caller is its own case and is never shown.
struct ClaudeError {
    enum class Kind {
        http,             // the provider answered with an error status (0: no answer that counts)
        missingKey,
        noPhotos,
        emptyResponse,
        truncated,        // the reply stopped at the token cap
        invalidKey,       // the key holds a character no header may carry; nothing was sent
        unreadableReply,  // a success status whose body is not JSON; message is the reader's text
        transport,
        cancelled,
        tooManyImages,    // more pictures than one request may carry; nothing was sent
    };

    Kind kind = Kind::emptyResponse;
    int status = 0;      // http
    QString message;     // http: the provider's own words, without the key; unreadableReply: why
    HttpError transportError;

    static ClaudeError of(Kind kind);
    static ClaudeError http(int status, const QString& message);
    static ClaudeError unreadable(const QString& reason);
    static ClaudeError fromHttp(const HttpError& error);
    static ClaudeError tooManyImages(qsizetype count, int limit);

    bool isCancelled() const { return kind == Kind::cancelled; }
    QString description() const;
};
