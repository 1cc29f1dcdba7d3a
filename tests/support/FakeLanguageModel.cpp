#include "support/FakeLanguageModel.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

FakeHttpServer::Reply json(int status, const QJsonObject& object)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

}  // namespace

FakeLanguageModel::FakeLanguageModel()
{
    setMessageReply(answer({QStringLiteral("A bright home with room to grow.")}));
    setModelsReply(json(200, {{"data", QJsonArray{QJsonObject{{"id", "claude-opus-4-8"}}}}}));
}

ClaudeConnection FakeLanguageModel::connection(const QString& key, std::chrono::milliseconds timeoutCap) const
{
    return {QUrl(m_server.baseUrl()), [key] { return std::optional<QString>(key); }, timeoutCap};
}

FakeLanguageModel::Reply FakeLanguageModel::answer(const QStringList& texts, const QString& stopReason)
{
    QList<QJsonObject> blocks;
    for (const QString& text : texts)
        blocks.append({{"type", "text"}, {"text", text}});
    return answerBlocks(blocks, stopReason);
}

FakeLanguageModel::Reply FakeLanguageModel::answerBlocks(const QList<QJsonObject>& blocks, const QString& stopReason)
{
    QJsonArray content;
    for (const QJsonObject& block : blocks)
        content.append(block);
    return json(200, {{"id", "msg_1"},
                      {"type", "message"},
                      {"role", "assistant"},
                      {"model", "claude-opus-4-8"},
                      {"content", content},
                      {"stop_reason", stopReason}});
}

FakeLanguageModel::Reply FakeLanguageModel::error(int status, const QString& message, const QString& type)
{
    return json(status, {{"type", "error"}, {"error", QJsonObject{{"type", type}, {"message", message}}}});
}

FakeLanguageModel::Reply FakeLanguageModel::rateLimited()
{
    return error(429, QStringLiteral("Number of request tokens has exceeded your per-minute rate limit"),
                 QStringLiteral("rate_limit_error"));
}

FakeLanguageModel::Reply FakeLanguageModel::plainText(int status, const QByteArray& text)
{
    return {status, text, "text/plain"};
}

FakeLanguageModel::Reply FakeLanguageModel::notJson()
{
    return {200, "<html>upstream busy</html>", "text/html"};
}

FakeLanguageModel::Reply FakeLanguageModel::notUtf8(int status)
{
    return {status, QByteArray("\xff\xfe\x80 broken", 10), "application/octet-stream"};
}

void FakeLanguageModel::setImageLimit(int limit)
{
    m_server.setGate([limit](const FakeHttpServer::Request& request) -> std::optional<Reply> {
        if (!request.path.startsWith(messagesPath) || imageCount(request.body) <= limit)
            return std::nullopt;
        return error(413, QStringLiteral("too many images in one request"), QStringLiteral("request_too_large"));
    });
}

int FakeLanguageModel::imageCount(const QByteArray& body)
{
    int count = 0;
    const QJsonArray messages = QJsonDocument::fromJson(body).object().value("messages").toArray();
    for (const QJsonValue& message : messages)
        for (const QJsonValue& block : message.toObject().value("content").toArray())
            count += block.toObject().value("type").toString() == QStringLiteral("image") ? 1 : 0;
    return count;
}

QList<int> FakeLanguageModel::imageCounts() const
{
    QList<int> counts;
    for (const auto& request : messageRequests())
        counts.append(imageCount(request.body));
    return counts;
}

QList<FakeHttpServer::Request> FakeLanguageModel::messageRequests() const
{
    QList<FakeHttpServer::Request> found;
    for (const auto& request : m_server.requests())
        if (request.path == messagesPath)
            found.append(request);
    return found;
}

QJsonObject FakeLanguageModel::lastMessageBody() const
{
    const auto found = messageRequests();
    return found.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(found.last().body).object();
}
