/*
 * Carries one structured exchange from the saved key to a parsed JSON object, and helps clients
 * build schemas and read answers. A malformed top level or list becomes emptyResponse, while the
 * single-value readers return none and leave the decision to the client.
 */
#include "Services/LanguageModel/ClaudeAnswer.h"

#include "Services/LanguageModel/ClaudeFrame.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace ClaudeAnswer {

std::expected<QByteArray, ClaudeError> key(const ClaudeConnection& connection)
{
    // A connection without a key function is treated like one with no saved key.
    return ClaudeFrame::sendableKey(connection.key ? connection.key().value_or(QString()) : QString());
}

std::expected<QJsonObject, ClaudeError> ask(const ClaudeRequest& request, const QByteArray& key,
                                            const ClaudeConnection& connection, std::stop_token stop)
{
    if (stop.stop_requested())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::cancelled));
    const auto reply = ClaudeFrame::send(request, key, connection, stop);
    if (!reply)
        return std::unexpected(reply.error());
    const std::optional<QString> first = ClaudeFrame::firstText(*reply);
    // A reply without text leaves the document empty, so it fails the same test as text that is
    // not JSON.
    const QJsonDocument document = first ? QJsonDocument::fromJson(first->toUtf8()) : QJsonDocument();
    if (!document.isObject())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::emptyResponse));
    return document.object();
}

std::expected<QList<QJsonObject>, ClaudeError> objects(const QJsonObject& answer, const QString& name)
{
    const QJsonValue list = answer.value(name);
    if (!list.isArray())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::emptyResponse));
    QList<QJsonObject> found;
    for (const QJsonValue& element : list.toArray()) {
        // One element of another type fails the whole list; an empty list is a valid answer.
        if (!element.isObject())
            return std::unexpected(ClaudeError::of(ClaudeError::Kind::emptyResponse));
        found.append(element.toObject());
    }
    return found;
}

std::optional<qsizetype> index(const QJsonValue& value, qsizetype count)
{
    const auto whole = wholeNumber(value);
    // Compared as a real first, so that a huge number never overflows a cast.
    if (!whole || !(*whole >= 0 && *whole < double(count)))
        return std::nullopt;
    return qsizetype(*whole);
}

std::optional<double> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return std::trunc(value.toDouble());
}

std::optional<QString> text(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Names each property twice, as a schema and as required, so an answer may neither omit nor add
// one.
QJsonObject closedObject(const QList<std::pair<QString, QJsonObject>>& properties)
{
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

}  // namespace ClaudeAnswer
