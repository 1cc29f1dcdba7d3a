#include "Services/BrandDiscovery/BrandSiteExtractor.h"

#include "Platform/Defaults.h"
#include "Platform/Net/HttpClient.h"
#include "Services/BrandDiscovery/BrandPageScanner.h"
#include "Services/LanguageModel/AIControls.h"

#include <QStringDecoder>

#include <algorithm>

#include <utility>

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

namespace {

// The encoding browsers read a page in when it declares the one named (the WHATWG encoding
// labels), where that differs: pages written in windows-1252 still call themselves "iso-8859-1",
// and read as that their curly quotes and euro signs would be control characters. None where
// browsers read the page as named.
const char* browsersEncoding(const char* declared)
{
    static constexpr std::pair<const char*, const char*> wider[] = {
        {"ISO-8859-1", "windows-1252"}, {"US-ASCII", "windows-1252"}, {"ISO-8859-9", "windows-1254"},
        {"GB2312", "GB18030"},          {"GBK", "GB18030"},           {"EUC-KR", "windows-949"},
        {"Big5", "Big5-HKSCS"},
        // A page whose ASCII bytes say "utf-16" is no UTF-16 (that would hold NULs): HTML reads
        // it as UTF-8.
        {"UTF-16", "UTF-8"}, {"UTF-16LE", "UTF-8"}, {"UTF-16BE", "UTF-8"},
        {"UTF-32", "UTF-8"}, {"UTF-32LE", "UTF-8"}, {"UTF-32BE", "UTF-8"},
    };
    for (const auto& [name, read] : wider)
        if (declared && qstricmp(declared, name) == 0)
            return read;
    return nullptr;
}

std::optional<QString> decodedWhole(QStringDecoder& decoder, const QByteArray& body)
{
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

struct DeclaredReading {
    bool utf8 = false;
    std::optional<QString> text;  // none: not decoded, or no text in that encoding
};

// The page read as `declaring` says (its byte-order mark, else the first <meta> charset in its
// first kilobyte), as browsers read that label; as UTF-8 when it names nothing or a charset
// nobody knows. A UTF-8 reading is made only when asked.
DeclaredReading readAsDeclared(const QByteArray& body, QByteArrayView declaring, bool readUtf8)
{
    // Each decoder is made in place and never moved: Qt 6.4's ICU decoders count malformed
    // bytes in the object they were made as, so a moved one reports none.
    QStringDecoder declared = QStringDecoder::decoderForHtml(declaring);
    const char* read = declared.isValid() ? browsersEncoding(declared.name()) : "UTF-8";
    DeclaredReading reading;
    reading.utf8 = qstricmp(read ? read : declared.name(), "UTF-8") == 0;
    if (reading.utf8 && !readUtf8)
        return reading;
    if (!read) {
        reading.text = decodedWhole(declared, body);
    } else {
        QStringDecoder decoder(read);
        reading.text = decodedWhole(decoder, body);
    }
    return reading;
}

// The charset parameter of a Content-Type header ("text/html; charset=\"Shift_JIS\""), only when
// it is a plain label: anything else is no charset a decoder is asked for.
QByteArray headerCharset(QByteArrayView contentType)
{
    const QByteArray header = contentType.toByteArray();
    const qsizetype at = header.toLower().indexOf("charset=");
    if (at < 0)
        return {};
    QByteArray label = header.mid(at + 8).trimmed();
    if (label.startsWith('"'))
        label = label.mid(1, label.indexOf('"', 1) - 1);
    if (const qsizetype end = label.indexOf(';'); end >= 0)
        label.truncate(end);
    label = label.trimmed();
    constexpr qsizetype longestLabel = 40;
    const bool plain = std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || QByteArrayView("._:+-").contains(c);
    });
    return plain && label.size() <= longestLabel ? label : QByteArray();
}

// The UTF-16 a byte-order mark or a header's label names, as browsers read them: a UTF-32 mark
// reads as UTF-16's, and "utf-16" and its other names as little-endian.
std::optional<QStringConverter::Encoding> utf16ByMark(const QByteArray& body)
{
    if (body.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (body.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

std::optional<QStringConverter::Encoding> utf16ByLabel(const QByteArray& label)
{
    for (const char* name : {"utf-16", "utf-16le", "unicode", "unicodefeff", "ucs-2", "csunicode", "iso-10646-ucs-2"})
        if (qstricmp(label.constData(), name) == 0)
            return QStringConverter::Utf16LE;
    for (const char* name : {"utf-16be", "unicodefffe"})
        if (qstricmp(label.constData(), name) == 0)
            return QStringConverter::Utf16BE;
    return std::nullopt;
}

// Never fails, as a browser reads it: a last odd byte is one character that cannot be read.
QString decodedUtf16(const QByteArray& body, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding);
    QString text = decoder.decode(body);
    if (body.size() % 2)
        text.append(QChar::ReplacementCharacter);
    return text;
}

std::optional<QString> pageText(const QByteArray& body, QByteArrayView contentType)
{
    if (body.isEmpty())
        return std::nullopt;
    if (const auto encoding = utf16ByMark(body))
        return decodedUtf16(body, *encoding);
    // The header's charset comes before the page's own, as in a browser, but a page it does not
    // decode is still read as the page declares: a server that names the wrong charset is more
    // common than a page that is no text at all.
    if (const QByteArray label = headerCharset(contentType); !label.isEmpty() && !body.startsWith("\xEF\xBB\xBF")) {
        // Markup in UTF-16 holds NULs: a page with none is not what the label says.
        if (const auto encoding = utf16ByLabel(label); encoding && body.contains('\0'))
            return decodedUtf16(body, *encoding);
        const QByteArray declaring = "<meta charset=\"" + label + "\">";
        if (QStringDecoder::decoderForHtml(declaring).isValid())
            if (DeclaredReading byHeader = readAsDeclared(body, declaring, true); byHeader.text)
                return byHeader.text;
    }
    DeclaredReading first = readAsDeclared(body, body, true);
    if (first.text || !first.utf8)
        return first.text;
    // Browsers also honour a declaration past the first kilobyte, the part they look at before
    // reading (they read the page again when they meet it), and one whose "<meta" a line break
    // rather than a space ends; Qt's look takes neither. The first such charset counts, among
    // so many <meta> tags.
    constexpr qsizetype headBytes = 64 * 1024;
    constexpr int maxMetaTags = 64;
    QByteArray head = body.left(headBytes).toLower();
    for (char& c : head)
        if (c == '\t' || c == '\n' || c == '\r' || c == '\f')
            c = ' ';
    qsizetype at = head.indexOf("<meta");
    for (int tried = 0; at >= 0 && tried < maxMetaTags; ++tried, at = head.indexOf("<meta", at + 5)) {
        DeclaredReading later = readAsDeclared(body, QByteArrayView(head).sliced(at), false);
        if (!later.utf8)
            return later.text;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> BrandSiteExtractor::decodedPage(const QByteArray& body, QByteArrayView contentType)
{
    // A NUL is in no page's text; in UTF-16 the bytes of every ASCII character hold one.
    std::optional<QString> text = pageText(body, contentType);
    if (text && text->contains(QChar(u'\0')))
        return std::nullopt;
    return text;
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
    const auto text = decodedPage(response->body, response->contentType);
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
