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
#include <utility>

// What the clients that ask for a JSON answer share on top of the frame: the key from the
// connection, the answer object, and the model's numbers read as whole numbers.
namespace ClaudeStructured {

// The connection's key as it may be sent; missingKey when none is saved or it is blank.
std::expected<QByteArray, ClaudeError> key(const ClaudeConnection& connection);

// Sends the request and answers the JSON object that its first text block holds; emptyResponse
// when there is no text block or its text is not a JSON object.
std::expected<QJsonObject, ClaudeError> ask(const ClaudeRequest& request, const QByteArray& key,
                                            const ClaudeConnection& connection, std::stop_token stop = {});

// A schema object that takes exactly these properties, all of them required, in this order.
QJsonObject closedObject(const QList<std::pair<QString, QJsonObject>>& properties);
// A schema of one JSON type.
QJsonObject typed(const QString& type);

// A JSON number with any fraction cut off toward zero; none for anything else.
std::optional<double> wholeNumber(const QJsonValue& value);

}  // namespace ClaudeStructured
