/*
 * Converts one spoken word between its JSON object and WordTiming; both directions spell the same
 * three key names, so a key renamed in one must be renamed in the other.
 */
#include "Models/Listing/WordTiming.h"

std::expected<WordTiming, JsonError> WordTiming::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    WordTiming word;
    r.required(QStringLiteral("text"), word.text);
    r.required(QStringLiteral("start"), word.start);
    r.required(QStringLiteral("end"), word.end);
    return r.finish(std::move(word));
}

QJsonObject toJson(const WordTiming& word)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("text"), word.text);
    Json::put(o, QStringLiteral("start"), word.start);
    Json::put(o, QStringLiteral("end"), word.end);
    return o;
}
