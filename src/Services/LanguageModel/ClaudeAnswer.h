#pragma once

#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Services/LanguageModel/ClaudeRequest.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <expected>
#include <optional>
#include <stop_token>

// What the clients that want a JSON answer share: the key from the connection, one structured
// exchange, and the tolerant reading of the answer's lists and indices.
namespace ClaudeAnswer {

// The connection's saved key, ready for the header; missingKey when none is saved.
std::expected<QByteArray, ClaudeError> key(const ClaudeConnection& connection);

// Sends one structured request and answers the JSON object in the reply's first text block;
// emptyResponse when there is no text block or its text is not a JSON object. A stop asked for
// before sending ends the call as cancelled with nothing sent.
std::expected<QJsonObject, ClaudeError> ask(const ClaudeRequest& request, const QByteArray& key,
                                            const ClaudeConnection& connection, std::stop_token stop = {});

// The answer's list of objects under `name`; emptyResponse when it is missing, not a list or
// holds anything but objects.
std::expected<QList<QJsonObject>, ClaudeError> objects(const QJsonObject& answer, const QString& name);

// A position in a list of `count`: a whole number as it is, any other number cut toward zero
// (2.9 is 2); none for other values and for positions outside the list.
std::optional<qsizetype> index(const QJsonValue& value, qsizetype count);

// The text of a string value; none for anything else.
std::optional<QString> text(const QJsonValue& value);

}  // namespace ClaudeAnswer
