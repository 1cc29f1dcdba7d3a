// Platform/Net: the program's HTTP client and the errors it reports.
// Uses nothing else of ours.
#pragma once

#include "Platform/Net/HttpError.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <chrono>
#include <expected>
#include <stop_token>
#include <utility>

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;  // http or https only
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds timeout{60'000};  // the whole exchange, connecting included; 0: no limit
    qint64 maxBodyBytes = 0;  // a longer answer ends the exchange as tooLarge; 0: no limit
    int maxRedirects = 0;     // redirects followed, to http or https only
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
    QByteArray contentType;  // the final answer's Content-Type header as sent; empty when none
};

// The one way out to the network. Blocking: call it on a worker thread (Platform/Tasks), whose
// stop token ends the exchange at once. TLS certificates are always verified. A header whose
// value holds a control character is refused before anything is sent, so a value taken from
// user text can never add a header or a request of its own.
class HttpClient {
public:
    // `idleLook`: how long a wait on a quiet exchange lasts before it looks again, when neither
    // the network, libcurl's own timers nor a stop wake it first.
    explicit HttpClient(std::chrono::milliseconds idleLook = std::chrono::seconds(1)) : m_idleLook(idleLook) {}
    std::expected<HttpResponse, HttpError> send(const HttpRequest& request, std::stop_token stop = {}) const;

private:
    std::chrono::milliseconds m_idleLook;
};
