/*
 * Carries a JSON request from the connection to a parsed object. Getting the key is separate from
 * sending, so a caller can refuse early and use one key for several requests. The schema builders
 * serve the way out, the number reader the way back.
 */
#include "Services/LanguageModel/ClaudeStructured.h"

#include "Services/LanguageModel/ClaudeFrame.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace ClaudeStructured {

std::expected<QByteArray, ClaudeError> key(const ClaudeConnection& connection)
{
    // An unset key callback and one that answers no value both become an empty string, leaving
    // sendableKey to judge every case.
    return ClaudeFrame::sendableKey(connection.key ? connection.key().value_or(QString()) : QString());
}

std::expected<QJsonObject, ClaudeError> ask(const ClaudeRequest& request, const QByteArray& key,
                                            const ClaudeConnection& connection, std::stop_token stop)
{
    const auto reply = ClaudeFrame::send(request, key, connection, stop);
    if (!reply)
        return std::unexpected(reply.error());
    const auto text = ClaudeFrame::firstText(*reply);
    // A reply without a text block becomes a null document, which is no object, so it ends in
    // emptyResponse just like broken JSON or a top-level array.
    const QJsonDocument answer = text ? QJsonDocument::fromJson(text->toUtf8()) : QJsonDocument();
    if (!answer.isObject())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::emptyResponse));
    return answer.object();
}

QJsonObject closedObject(const QList<std::pair<QString, QJsonObject>>& properties)
{
    // QJsonObject sorts its keys by name, so the order of the given list is kept in the required
    // array.
    QJsonObject schemas;
    QJsonArray required;
    for (const auto& [name, schema] : properties) {
        schemas.insert(name, schema);
        required.append(name);
    }
    return {{"type", "object"}, {"additionalProperties", false}, {"properties", schemas}, {"required", required}};
}

QJsonObject typed(const QString& type)
{
    return {{"type", type}};
}

std::optional<double> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. The result stays a double, so a caller can
    // check the range before converting it to an integer.
    return std::trunc(value.toDouble());
}

}  // namespace ClaudeStructured
