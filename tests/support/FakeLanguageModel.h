#pragma once

#include "Services/LanguageModel/ClaudeConnection.h"
#include "support/FakeHttpServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

// The hosted language model on a loopback server, speaking its wire format: the messages path
// answers a short script and the models path accepts every key, until told otherwise. Each
// request is recorded; a reply can be slow (until the server goes, so only a stop or a time-out
// ends the call), an error in each body shape the provider uses, a rate limit, a stop at the
// token cap, or a body that is not JSON or not UTF-8.
class FakeLanguageModel {
public:
    using Reply = FakeHttpServer::Reply;

    static inline const QByteArray messagesPath = "/v1/messages";
    static inline const QByteArray modelsPath = "/v1/models";
    static inline const QString testKey = QStringLiteral("sk-ant-test-0123456789");

    FakeLanguageModel();

    // This fake with the given key; a cap shortens every request's time-out.
    ClaudeConnection connection(const QString& key = testKey, std::chrono::milliseconds timeoutCap = {}) const;
    FakeHttpServer& server() { return m_server; }

    void setMessageReply(const Reply& reply) { m_server.setReply(messagesPath, reply); }
    void setModelsReply(const Reply& reply) { m_server.setReply(modelsPath, reply); }
    // Messages carrying more image blocks than this are refused with 413, as the provider does.
    void setImageLimit(int limit);

    // A reply with one text block per text, stopped for the given reason.
    static Reply answer(const QStringList& texts, const QString& stopReason = QStringLiteral("end_turn"));
    // A reply of these content blocks as they are.
    static Reply answerBlocks(const QList<QJsonObject>& blocks, const QString& stopReason = QStringLiteral("end_turn"));
    // The provider's error shape: {"type":"error","error":{"type":…,"message":…}}.
    static Reply error(int status, const QString& message, const QString& type = QStringLiteral("api_error"));
    static Reply rateLimited();
    static Reply plainText(int status, const QByteArray& text);
    static Reply notJson();
    static Reply notUtf8(int status);
    static Reply slow() { return Reply::hanging(); }

    // The messages requests so far, their bodies read as JSON.
    QList<FakeHttpServer::Request> messageRequests() const;
    QJsonObject lastMessageBody() const;
    // The image blocks of each messages request so far, in order.
    QList<int> imageCounts() const;
    static int imageCount(const QByteArray& body);
    int messageCount() const { return m_server.count(messagesPath); }
    int modelsCount() const { return m_server.count(modelsPath); }

private:
    FakeHttpServer m_server;
};
