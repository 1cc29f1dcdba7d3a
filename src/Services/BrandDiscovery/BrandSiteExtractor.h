#pragma once

#include "Platform/Net/HttpError.h"
#include "Platform/Tasks.h"
#include "Services/BrandDiscovery/BrandScrapeResult.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <expected>
#include <functional>
#include <optional>
#include <stop_token>

class Defaults;
class HttpClient;
class QObject;

// Reads a brand's candidates off one web page: the address check, the fetch and the scrape.
// The scrape is a single forward pass over bounded text (no regular expressions, no script,
// no web engine); the fetch is one GET over HttpClient, only while the user allows outbound
// web actions. Pure functions are safe anywhere; fetch blocks and belongs on a worker.
class BrandSiteExtractor {
public:
    struct FetchError {
        enum class Kind {
            http,         // the site answered with an error status
            badURL,       // the typed text is no http(s) address
            blocked,      // a bot challenge answered instead of the page
            notReadable,  // the answer is not text we can read, or too long
            webOff,       // outbound web actions are not allowed
            transport,    // no answer: the platform's reason is kept
            cancelled,
        };
        Kind kind = Kind::transport;
        int status = 0;
        HttpError transportError;

        static FetchError http(int status) { return {Kind::http, status, {}}; }
        static FetchError of(Kind kind) { return {kind, 0, {}}; }

        bool isCancelled() const { return kind == Kind::cancelled; }
        QString description() const;
    };

    using FetchResult = std::expected<BrandScrapeResult, FetchError>;

    static constexpr qint64 maxPageBytes = 3 * 1024 * 1024;
    static constexpr int maxRedirects = 5;
    static constexpr int timeoutMs = 20'000;
    // Longer text is scraped only up to here, so a huge page cannot stall the pass.
    static constexpr qsizetype maxScrapeChars = 2 * 1024 * 1024;

    // Trimmed text as an absolute http(s) address: "https://" is added unless the text already
    // starts with "http://" or "https://" in any case; none for empty text or no host.
    static std::optional<QUrl> normalizedURL(const QString& text);

    // The page's candidates, addresses resolved against baseURL; only http(s) ones are kept. A
    // stop ends the scrape early with what it has so far.
    static BrandScrapeResult extract(const QString& html, const QUrl& baseURL, std::stop_token stop = {});

    // Fetches the typed site (trimmed by the caller) and scrapes it. Blocking.
    static FetchResult fetch(const QString& typedSite, const Defaults& defaults, std::stop_token stop = {});
    static FetchResult fetch(const QString& typedSite, const Defaults& defaults, const HttpClient& http,
                             std::stop_token stop);

    // fetch on the shared worker pool with the process's settings; done runs on the main thread
    // while receiver lives. Cancel the handle when the asker goes away.
    static TaskHandle fetchInBackground(const QString& typedSite, QObject* receiver,
                                        std::function<void(FetchResult)> done);

    // A page decoded as browsers decode it: by its byte-order mark (UTF-8 or UTF-16), else the
    // charset its Content-Type header names (UTF-16 among them), else the one its head declares
    // (a declared "iso-8859-1" read as windows-1252, and the like), else as UTF-8. None for bytes
    // that are no text in that encoding, or whose text holds a NUL.
    static std::optional<QString> decodedPage(const QByteArray& body, QByteArrayView contentType = {});
    // A bot-challenge page rather than the site.
    static bool isChallengePage(const QByteArray& body);
};
