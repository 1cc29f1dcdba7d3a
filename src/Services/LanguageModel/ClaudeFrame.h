#pragma once

#include "Platform/Net/HttpClient.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Services/LanguageModel/ClaudeRequest.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <expected>
#include <optional>
#include <stop_token>

// The one way every client talks to the hosted language model: the endpoint, the three headers,
// the body envelope with its image blocks, the reading of the reply and the wording of its
// failures. Blocking: call it on a worker, whose stop token ends the exchange at once. Nothing is
// retried and nothing is kept between calls.
namespace ClaudeFrame {

inline const QString model = QStringLiteral("claude-opus-4-8");
inline const QByteArray apiVersion = "2023-06-01";
inline const QString messagesPath = QStringLiteral("/v1/messages");
inline const QString modelsPath = QStringLiteral("/v1/models");

// The key as it may go into a header: surrounding blanks and control characters dropped (as the
// keychain store does when it saves one); missingKey when nothing is left, invalidKey when a
// line break or other control character sits inside it.
std::expected<QByteArray, ClaudeError> sendableKey(const QString& key);

QByteArray body(const ClaudeRequest& request);
HttpRequest httpRequest(const ClaudeRequest& request, const QByteArray& key, const ClaudeConnection& connection);

// Sends one message and answers the reply's top-level object (empty when the reply is JSON of
// another shape). A reply stopped at the token cap is truncated, whatever text it carries. A
// request with more pictures than the connection allows is refused before anything is sent.
std::expected<QJsonObject, ClaudeError> send(const ClaudeRequest& request, const QByteArray& key,
                                             const ClaudeConnection& connection, std::stop_token stop = {});

// The provider's words in a failed reply: its error message, else the body as text, else
// "unknown error" when the body is not UTF-8.
QString errorMessage(const QByteArray& body);
std::expected<void, ClaudeError> ensureNotTruncated(const QJsonObject& reply);

// The texts of all text blocks, joined and trimmed; empty when there are none.
QString joinedText(const QJsonObject& reply);
// The first text block's text, for clients that read it as JSON.
std::optional<QString> firstText(const QJsonObject& reply);

// Succeeds when the provider accepts the key.
std::expected<void, ClaudeError> validateKey(const QString& key, const ClaudeConnection& connection,
                                             std::stop_token stop = {});

}  // namespace ClaudeFrame
