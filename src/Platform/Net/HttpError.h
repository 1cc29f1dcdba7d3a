#pragma once

#include <QString>

// A request that got no answer from the server. An answer with any status, 500 included, is a
// response, not an error. Nothing here ever holds a header value, so it is safe to show or log.
struct HttpError {
    enum class Kind {
        badRequest,              // refused before sending: address, method or a header not fit to send
        cannotConnect,           // no such host, or nothing listening there
        secureConnectionFailed,  // the server's certificate could not be trusted, or TLS failed
        timedOut,
        cancelled,
        transport,               // the connection broke or the answer could not be read
        tooLarge,                // the answer was longer than the request allowed
    };

    Kind kind = Kind::transport;
    QString host;    // empty when the address itself was at fault
    QString detail;  // libcurl's text, or what was refused (a header's name, never its value)

    // A stop asked for by the caller, not a failure to show.
    bool isCancelled() const { return kind == Kind::cancelled; }
    QString description() const;
};
