#pragma once

#include "Models/Branding/UserProfile.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <expected>
#include <optional>
#include <stop_token>
#include <utility>

// What went wrong in one of the assistant's requests: the frame's error, worded for the
// assistant where the assistant has words of its own (no key, no reply).
struct AgentVeylaChatError {
    ClaudeError cause;

    bool isCancelled() const { return cause.isCancelled(); }
    QString description() const;
};

// The assistant's client of the hosted language model: the system prompt of a conversation and
// one exchange with the Messages API. No state. `reply` and `complete` block: run them on a
// worker, whose stop token ends the exchange. The key is given at each call and never kept.
namespace AgentVeylaChat {

inline constexpr std::chrono::milliseconds requestTimeout{90'000};
inline constexpr int replyTokens = 900;

// What the assistant is told of the user's situation.
struct Context {
    UserProfile profile;
    QStringList connected;     // display names of the services whose keys are stored
    QStringList notConnected;  // the others
    std::optional<QString> openListing;

    bool operator==(const Context&) const = default;
};

// One line of the conversation: the role as sent ("user", "assistant") and its text.
using Turn = std::pair<QString, QString>;

QString persona();
QString buildSystemPrompt(const QString& userMessage, const Context& context);

// The request body as sent: the model, the token limit, the system prompt and the messages.
QJsonObject requestBody(const QString& system, const QList<Turn>& messages, int maxTokens);

// The question after the history, under the conversation's system prompt.
std::expected<QString, AgentVeylaChatError> reply(const QString& question, const QList<Turn>& history,
                                                  const Context& context, const QString& apiKey,
                                                  const ClaudeConnection& connection, std::stop_token stop = {});

// One request: the reply's text blocks joined and trimmed. The key is refused before any
// traffic when nothing is left of it or a control character sits inside it.
std::expected<QString, AgentVeylaChatError> complete(const QString& system, const QList<Turn>& messages,
                                                     int maxTokens, const QString& apiKey,
                                                     const ClaudeConnection& connection, std::stop_token stop = {});

}  // namespace AgentVeylaChat
