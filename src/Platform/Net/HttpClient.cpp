/*
 * Sends one HTTP request through libcurl and blocks until there is an answer, an error or a stop.
 * The request is checked first, so a malformed one never reaches the network. A Transfer then owns
 * the libcurl handles for this one call, configure() describes the request to them, and the loop
 * in send() drives them while appendTo() gathers the body straight into the response. libcurl
 * keeps pointers to several of the caller's locals, so these are declared in send() and stay put
 * until the transfer has run.
 */
#include "Platform/Net/HttpClient.h"

#include "Version.h"

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>

namespace {

// libcurl's global setup must run once before its handles are used; call_once also makes other
// threads wait until the first has finished.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// RFC 9110 token characters: what a method or a header name may be made of.
bool isToken(QByteArrayView text)
{
    // Spaces, colons and line breaks are absent, so a name cannot run into its value or into the
    // next line.
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric && kSymbols.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

// A tab is the only control character a field value may hold.
bool isFieldValue(QByteArrayView text)
{
    for (char c : text) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and look like
        // control characters. The cast lets UTF-8 text pass.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f)
            return false;
    }
    return true;
}

// Gives the first reason not to send, or none. The host is left empty in these errors.
std::optional<HttpError> refusal(const HttpRequest& request)
{
    const auto refuse = [](const QString& detail) { return HttpError{HttpError::Kind::badRequest, {}, detail}; };
    // QUrl holds the scheme in lower case, so an exact comparison also accepts "HTTPS" as typed.
    const QString scheme = request.url.scheme();
    if (!request.url.isValid() || request.url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return refuse(QStringLiteral("not a web address"));
    if (!isToken(request.method))
        return refuse(QStringLiteral("not a request method"));
    for (const auto& [name, value] : request.headers) {
        if (!isToken(name))
            return refuse(QStringLiteral("not a header name"));
        // A line break in a value would end its header and begin another.
        if (!isFieldValue(value))
            return refuse(QStringLiteral("the header %1 holds a control character").arg(QString::fromLatin1(name)));
    }
    return std::nullopt;
}

bool hasHeader(const HttpRequest& request, QByteArrayView name)
{
    for (const auto& header : request.headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

HttpError::Kind kindOf(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Kind::timedOut;
    // This code appears when abortWhenStopped() returns 1.
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpError::Kind::cancelled;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpError::Kind::cannotConnect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return HttpError::Kind::secureConnectionFailed;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpError::Kind::badRequest;
    // The write error that appendTo() provokes also lands here, which is why send() looks at
    // tooLarge before it asks for a kind.
    default:
        return HttpError::Kind::transport;
    }
}

struct Received {
    QByteArray* body = nullptr;
    // Zero or less means no limit.
    qint64 limit = 0;
    bool tooLarge = false;
};

size_t appendTo(char* data, size_t size, size_t count, void* context)
{
    auto* received = static_cast<Received*>(context);
    const auto bytes = qint64(size * count);
    // Checked before appending, so the body never exceeds the limit: with 900 bytes held and a
    // limit of 1000, a piece of 200 is refused whole, while one of 100 still fits.
    if (received->limit > 0 && received->body->size() + bytes > received->limit) {
        received->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    received->body->append(data, qsizetype(bytes));
    return size_t(bytes);
}

int abortWhenStopped(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

// One easy handle inside its own multi handle, so that the wait for the network can be woken
// the moment the caller asks to stop, rather than at libcurl's next progress tick.
struct Transfer {
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* headers = nullptr;
    bool added = false;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer()
    {
        // The easy handle must leave the multi handle before either is cleaned up, and the header
        // list goes last because the easy handle refers to it until then.
        if (added)
            curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    // libcurl copies the text, so a temporary line will do. The list itself is not copied and has
    // to live as long as the transfer.
    void addHeader(const QByteArray& line) { headers = curl_slist_append(headers, line.constData()); }
};

// The body, the error buffer, `received` and `stop` are handed over as pointers, so they must
// outlive the transfer; the URL and the method name are copied by libcurl.
void configure(Transfer& transfer, const HttpRequest& request, const QByteArray& url, Received& received,
               const std::stop_token& stop, char* errorText)
{
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes libcurl require that the certificate names the host being asked.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A negative timeout becomes 0, which libcurl takes as no time limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::max<std::chrono::milliseconds::rep>(0, request.timeout.count())));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quintara/" QUINTARA_VERSION);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
    // Without this a redirect is not followed, and its 3xx answer is returned as the response.
    if (request.maxRedirects > 0) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(request.maxRedirects));
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }
    // libcurl calls the progress function only when progress is switched on, and that function is
    // what notices a stop during a transfer.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, abortWhenStopped);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &stop);

    if (request.method == "HEAD") {
        // An answer to HEAD may state a length but carries no body; without this libcurl would
        // wait for one.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request.method != "GET" || !request.body.isEmpty()) {
        // The size is given outright because the body may hold zero bytes, at which libcurl would
        // otherwise stop measuring. An empty body is sent with a length of 0.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.constData());
        // Setting post fields already makes the request a POST; for PUT, DELETE or a GET with a
        // body, only the word on the request line is replaced.
        if (request.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.constData());
        // libcurl would otherwise label the body as a form, and pause large ones for a
        // "100 Continue" that many servers never send.
        if (!hasHeader(request, "Content-Type"))
            transfer.addHeader("Content-Type:");
        // A name with nothing after its colon tells libcurl to leave out the header it would add
        // itself.
        transfer.addHeader("Expect:");
    }
    // An empty value needs the semicolon form: "X-Note;" sends the header empty, while "X-Note:"
    // would remove it.
    for (const auto& [name, value] : request.headers)
        transfer.addHeader(value.isEmpty() ? name + ';' : name + ": " + value);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
}

}  // namespace

std::expected<HttpResponse, HttpError> HttpClient::send(const HttpRequest& request, std::stop_token stop) const
{
    if (auto refused = refusal(request))
        return std::unexpected(*refused);
    const QString host = request.url.host();
    const auto failure = [&host](HttpError::Kind kind, const QString& detail = {}) {
        return std::unexpected(HttpError{kind, host, detail});
    };
    // A stop asked for beforehand ends the call before any handle is made.
    if (stop.stop_requested())
        return failure(HttpError::Kind::cancelled);

    initialiseCurl();
    Transfer transfer;
    if (!transfer.easy || !transfer.multi)
        return failure(HttpError::Kind::transport, QStringLiteral("out of memory"));
    const QByteArray url = request.url.toEncoded();
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    Received received{&response.body, request.maxBodyBytes, false};
    configure(transfer, request, url, received, stop, errorText);
    curl_multi_add_handle(transfer.multi, transfer.easy);
    transfer.added = true;

    // Declared after the transfer, so it is gone before the multi handle it wakes.
    std::stop_callback wake(stop, [multi = transfer.multi] { curl_multi_wakeup(multi); });
    // Starts at 1 so that the loop is entered; curl_multi_perform then sets it to the number of
    // transfers still going, here 1 or 0.
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(transfer.multi, &running) != CURLM_OK)
            return failure(HttpError::Kind::transport, QStringLiteral("the transfer could not run"));
        if (stop.stop_requested())
            return failure(HttpError::Kind::cancelled);
        // Sleeps until the network has something, a stop wakes it or the idle time is over. A wake
        // that comes just before the wait is not lost: it makes this call return at once. The idle
        // time is capped to what an int holds.
        if (running > 0)
            curl_multi_poll(transfer.multi, nullptr, 0, int(std::min<qint64>(m_idleLook.count(), std::numeric_limits<int>::max())), nullptr);
    }

    int queued = 0;
    // Starts as a failure, so a transfer that ends without a completion message is not taken for a
    // success.
    CURLcode code = CURLE_RECV_ERROR;
    while (CURLMsg* message = curl_multi_info_read(transfer.multi, &queued))
        if (message->msg == CURLMSG_DONE)
            code = message->data.result;
    if (received.tooLarge)
        return failure(HttpError::Kind::tooLarge);
    if (code != CURLE_OK) {
        // A stop may surface as some other error, so the token decides first, and a cancelled
        // request carries no detail.
        const HttpError::Kind kind = stop.stop_requested() ? HttpError::Kind::cancelled : kindOf(code);
        // The error buffer tells more than the general text for the code, but libcurl does not
        // fill it for every failure.
        const QString detail = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code));
        return failure(kind, kind == HttpError::Kind::cancelled ? QString() : detail);
    }
    // libcurl writes a long here, so the status goes through one. Answers such as 404 come back as
    // responses, not as errors.
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    // The text belongs to the easy handle, so it is copied before the transfer is destroyed; it
    // stays null when the server sent no content type.
    const char* contentType = nullptr;
    if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = QByteArray(contentType);
    return response;
}
