#include "Services/BrandDiscovery/BrandSiteExtractor.h"

#include "Platform/Defaults.h"
#include "Platform/HttpClient.h"
#include "Services/BrandDiscovery/BrandPageScanner.h"
#include "Services/LanguageModel/AIControls.h"

#include <QStringDecoder>

QString BrandSiteExtractor::FetchError::description() const
{
    switch (kind) {
    case Kind::http:
        return QStringLiteral("The site returned an error (HTTP %1).").arg(status);
    case Kind::badURL:
        return QStringLiteral("That doesn't look like a valid web address.");
    case Kind::blocked:
        return QStringLiteral(
            "The site blocked automated access (bot challenge). Enter branding manually or try a different page.");
    case Kind::notReadable:
        return QStringLiteral("Couldn't read the page content.");
    case Kind::webOff:
        return QStringLiteral("Fetching from the web is off. Turn on \u201CAllow outbound web actions\u201D in "
                              "Settings \u25B8 AI Controls to enable it.");
    case Kind::cancelled:
        return QStringLiteral("Cancelled.");
    case Kind::transport:
        break;
    }
    return transportError.description();
}

std::optional<QUrl> BrandSiteExtractor::normalizedURL(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Only a real scheme counts: a host that merely begins "http" still gains one.
    const bool hasScheme = trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    // Any other scheme ("ftp://", "file://") is refused rather than read as a host.
    if (!hasScheme && trimmed.contains(QLatin1String("://")))
        return std::nullopt;
    const QString full = hasScheme ? trimmed : QStringLiteral("https://") + trimmed;
    for (QChar c : full)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return std::nullopt;
    QUrl url(full, QUrl::StrictMode);
    // User information in an address only ever disguises its host.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    url.setScheme(scheme);
    return url;
}

BrandScrapeResult BrandSiteExtractor::extract(const QString& html, const QUrl& baseURL, std::stop_token stop)
{
    return BrandPageScanner::scan(html.left(maxScrapeChars), baseURL, stop);
}

std::optional<QString> BrandSiteExtractor::decodedPage(const QByteArray& body)
{
    if (body.isEmpty() || body.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    // Older sites still declare a single-byte charset in the head.
    const QByteArray head = body.left(2048).toLower();
    for (const char* name : {"iso-8859-1", "windows-1252", "latin1", "latin-1"}) {
        if (head.contains(QByteArray("charset=") + name) || head.contains(QByteArray("charset=\"") + name))
            return QString::fromLatin1(body);
    }
    return std::nullopt;
}

bool BrandSiteExtractor::isChallengePage(const QByteArray& body)
{
    const QByteArray head = body.left(64 * 1024).toLower();
    for (const char* marker : {"challenge-platform", "cf-chl-", "cf_chl_", "<title>just a moment", "attention required! | cloudflare",
                               "px-captcha", "_incapsula_resource", "g-recaptcha", "h-captcha", "captcha-delivery"}) {
        if (head.contains(marker))
            return true;
    }
    return false;
}

BrandSiteExtractor::FetchResult BrandSiteExtractor::fetch(const QString& typedSite, const Defaults& defaults,
                                                          std::stop_token stop)
{
    return fetch(typedSite, defaults, HttpClient{}, stop);
}

BrandSiteExtractor::FetchResult BrandSiteExtractor::fetch(const QString& typedSite, const Defaults& defaults,
                                                          const HttpClient& http, std::stop_token stop)
{
    if (!AIControls::webOutboundEnabled(defaults))
        return std::unexpected(FetchError::of(FetchError::Kind::webOff));
    const auto url = normalizedURL(typedSite);
    if (!url)
        return std::unexpected(FetchError::of(FetchError::Kind::badURL));

    HttpRequest request;
    request.url = *url;
    request.headers = {{"User-Agent", "Mozilla/5.0 (X11; Linux x86_64) Quintara/1.0"},
                       {"Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5"}};
    request.timeout = std::chrono::milliseconds(timeoutMs);
    request.maxBodyBytes = maxPageBytes;
    request.maxRedirects = maxRedirects;
    auto response = http.send(request, stop);
    if (!response) {
        if (response.error().isCancelled())
            return std::unexpected(FetchError::of(FetchError::Kind::cancelled));
        if (response.error().kind == HttpError::Kind::tooLarge)
            return std::unexpected(FetchError::of(FetchError::Kind::notReadable));
        return std::unexpected(FetchError{FetchError::Kind::transport, 0, response.error()});
    }
    // Challenge pages come as 403 or 503 as often as 200, so they are told apart first.
    if (isChallengePage(response->body))
        return std::unexpected(FetchError::of(FetchError::Kind::blocked));
    if (response->status < 200 || response->status >= 300)
        return std::unexpected(FetchError::http(response->status));
    const auto text = decodedPage(response->body);
    if (!text)
        return std::unexpected(FetchError::of(FetchError::Kind::notReadable));
    BrandScrapeResult scraped = extract(*text, *url, stop);
    // A scrape cut short is no page's result.
    if (stop.stop_requested())
        return std::unexpected(FetchError::of(FetchError::Kind::cancelled));
    return scraped;
}

TaskHandle BrandSiteExtractor::fetchInBackground(const QString& typedSite, QObject* receiver,
                                                 std::function<void(FetchResult)> done)
{
    return Tasks::shared().run(
        [typedSite](std::stop_token stop) { return fetch(typedSite, Defaults::standard(), stop); }, receiver,
        [done = std::move(done)](FetchResult result) { done(std::move(result)); });
}
