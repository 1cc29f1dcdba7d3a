/*
 * Speaks the provider's wire format: it writes a ClaudeRequest as an HTTP request, sends it and
 * sorts the outcome into a JSON object or a ClaudeError. A key goes through sendableKey first, and
 * the bytes that gives are what send and httpRequest expect. send makes its local checks, posts
 * the body, then tests status, JSON and truncation in that order. joinedText and firstText then
 * pull the text out of the object it returned. validateKey takes a raw key and makes a smaller
 * request of its own.
 */
#include "Services/LanguageModel/ClaudeFrame.h"

#include "Services/VideoGenerator/ProviderWire.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr std::chrono::milliseconds keyCheckTimeout{60'000};
// Replies are a few kilobytes of text; anything near this is not an answer.
constexpr qint64 maxReplyBytes = 16LL * 1024 * 1024;

// Replaces any path and query the base carries, so only its scheme, host and port matter here.
QUrl onBase(const QUrl& base, const QString& path)
{
    QUrl url = base;
    url.setPath(path);
    url.setQuery(QString());
    return url;
}

// Returns the error, or nullopt when the address may be used. send and validateKey both call it
// before a request is made, so the key does not go to an address that is not permitted.
std::optional<ClaudeError> unfitBase(const QUrl& base)
{
    if (ProviderWire::isPermitted(base))
        return std::nullopt;
    return ClaudeError::fromHttp(
        HttpError{HttpError::Kind::badRequest, {}, QStringLiteral("the language-model address must be https")});
}

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

ClaudeError failedReply(const HttpResponse& reply, const QByteArray& key)
{
    // HTTP statuses start at 100, so a lower number means no real answer; it is reported as status
    // 0.
    if (reply.status < 100)
        return ClaudeError::http(0, QStringLiteral("no response"));
    // A provider or proxy may echo the key in its error text, so the message passes through
    // withoutKey before it is stored where it can be shown.
    return ClaudeError::http(reply.status, ProviderWire::withoutKey(ClaudeFrame::errorMessage(reply.body),
                                                                    QString::fromUtf8(key)));
}

QJsonArray contentBlocks(const ClaudeRequest& request)
{
    QJsonArray blocks;
    // The pictures keep the order of request.images and come before the text. Prompts that refer
    // to photos by index depend on this order.
    for (const QByteArray& jpeg : request.images) {
        blocks.append(QJsonObject{
            {"type", "image"},
            {"source", QJsonObject{{"type", "base64"},
                                   {"media_type", "image/jpeg"},
                                   {"data", QString::fromLatin1(jpeg.toBase64())}}},
        });
    }
    blocks.append(QJsonObject{{"type", "text"}, {"text", request.text}});
    return blocks;
}

// Blocks of other types and text blocks without a string are skipped, and a reply without a
// content array gives an empty list, so callers need no error path.
QList<QString> textBlocks(const QJsonObject& reply)
{
    QList<QString> texts;
    const QJsonValue content = reply.value("content");
    if (!content.isArray())
        return texts;
    for (const QJsonValue& block : content.toArray()) {
        const QJsonObject object = block.toObject();
        if (object.value("type").toString() == QLatin1String("text") && object.value("text").isString())
            texts.append(object.value("text").toString());
    }
    return texts;
}

}  // namespace

namespace ClaudeFrame {

// Tells a key that cannot go into a header (invalidKey) from one with nothing in it (missingKey),
// because the user has to be told different things.
std::expected<QByteArray, ClaudeError> sendableKey(const QString& key)
{
    const auto sendable = ProviderWire::headerKey(key);
    if (!sendable)
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::invalidKey));
    if (sendable->isEmpty())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::missingKey));
    return *sendable;
}

QByteArray body(const ClaudeRequest& request)
{
    QJsonObject object{
        {"model", model},
        {"max_tokens", request.maxTokens},
        {"system", request.system},
        {"messages", QJsonArray{QJsonObject{{"role", "user"}, {"content", contentBlocks(request)}}}},
    };
    // Without a schema the field is left out altogether and the model may answer in free text.
    if (request.schema)
        object.insert("output_config",
                      QJsonObject{{"format", QJsonObject{{"type", "json_schema"}, {"schema", *request.schema}}}});
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

HttpRequest httpRequest(const ClaudeRequest& request, const QByteArray& key, const ClaudeConnection& connection)
{
    HttpRequest http;
    http.method = "POST";
    http.url = onBase(connection.base, messagesPath);
    http.headers = {
        {"Content-Type", "application/json"},
        {"x-api-key", key},
        {"anthropic-version", apiVersion},
    };
    // The time-out is the request's own, shortened by the connection's cap if one is set.
    http.body = body(request);
    http.timeout = connection.timeout(request.timeout);
    http.maxBodyBytes = maxReplyBytes;
    return http;
}

std::expected<QJsonObject, ClaudeError> send(const ClaudeRequest& request, const QByteArray& key,
                                             const ClaudeConnection& connection, std::stop_token stop)
{
    if (auto unfit = unfitBase(connection.base))
        return std::unexpected(*unfit);
    // Exactly the limit is allowed: with 100, a request with 100 pictures goes out and one with
    // 101 ends here.
    if (request.images.size() > connection.maxImagesPerRequest)
        return std::unexpected(ClaudeError::tooManyImages(request.images.size(), connection.maxImagesPerRequest));
    const auto reply = HttpClient().send(httpRequest(request, key, connection), stop);
    if (!reply)
        return std::unexpected(ClaudeError::fromHttp(reply.error()));
    // Tested before parsing, since an error body need not be JSON and errorMessage copes with
    // either form.
    if (!isSuccess(reply->status))
        return std::unexpected(failedReply(*reply, key));
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(reply->body, &parse);
    if (parse.error != QJsonParseError::NoError)
        return std::unexpected(ClaudeError::unreadable(parse.errorString()));
    // Valid JSON that is not an object, such as an array, becomes an empty object; the text
    // readers then find nothing in it.
    const QJsonObject object = document.isObject() ? document.object() : QJsonObject();
    // A reply cut at the token cap is still a success by status, but its text may end in the
    // middle of the JSON that was asked for, so it is turned into an error here.
    if (auto checked = ensureNotTruncated(object); !checked)
        return std::unexpected(checked.error());
    return object;
}

QString errorMessage(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Missing levels read as empty objects, so the chain needs no checks: {"error": {"message":
    // "x"}} gives "x". Any other body is returned as plain text, or as "unknown error" when it is
    // not valid UTF-8.
    const QJsonValue message = document.object().value("error").toObject().value("message");
    if (document.isObject() && message.isString())
        return message.toString();
    return ProviderWire::utf8Text(body).value_or(QStringLiteral("unknown error"));
}

std::expected<void, ClaudeError> ensureNotTruncated(const QJsonObject& reply)
{
    if (reply.value("stop_reason").toString() == QLatin1String("max_tokens"))
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::truncated));
    return {};
}

QString joinedText(const QJsonObject& reply)
{
    // Joined with no separator, so "ab" and "cd" become "abcd"; only the outer ends are trimmed.
    return textBlocks(reply).join(QString()).trimmed();
}

// Not trimmed, and an empty first block counts as a text; nullopt means there was no text block at
// all.
std::optional<QString> firstText(const QJsonObject& reply)
{
    const QList<QString> texts = textBlocks(reply);
    if (texts.isEmpty())
        return std::nullopt;
    return texts.first();
}

// Any 2xx status accepts the key, and the body of that reply is not read. A refusal comes back as
// an http error with the provider's status.
std::expected<void, ClaudeError> validateKey(const QString& key, const ClaudeConnection& connection,
                                             std::stop_token stop)
{
    const auto sendable = sendableKey(key);
    if (!sendable)
        return std::unexpected(sendable.error());
    if (auto unfit = unfitBase(connection.base))
        return std::unexpected(*unfit);
    HttpRequest http;
    http.url = onBase(connection.base, modelsPath);
    http.headers = {{"x-api-key", *sendable}, {"anthropic-version", apiVersion}};
    http.timeout = connection.timeout(keyCheckTimeout);
    http.maxBodyBytes = maxReplyBytes;
    const auto reply = HttpClient().send(http, stop);
    if (!reply)
        return std::unexpected(ClaudeError::fromHttp(reply.error()));
    if (!isSuccess(reply->status))
        return std::unexpected(failedReply(*reply, *sendable));
    return {};
}

}  // namespace ClaudeFrame
