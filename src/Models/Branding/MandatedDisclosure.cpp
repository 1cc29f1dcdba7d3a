/*
 * Reads, writes and hashes one prescribed disclosure. The reader takes all five keys as required
 * and finish() hands back either the record or the error, so it has to be the last call.
 */
#include "Models/Branding/MandatedDisclosure.h"

#include "Models/Common/RecordHash.h"

std::expected<MandatedDisclosure, JsonError> MandatedDisclosure::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    // The record starts with a freshly made id, which the stored "id" replaces; that keeps its
    // identity across a save and load.
    MandatedDisclosure d;
    r.required(QStringLiteral("id"), d.id);
    r.required(QStringLiteral("title"), d.title);
    r.required(QStringLiteral("requiredText"), d.requiredText);
    r.required(QStringLiteral("appliesWhen"), d.appliesWhen);
    r.required(QStringLiteral("sourceCitation"), d.sourceCitation);
    return r.finish(std::move(d));
}

QJsonObject toJson(const MandatedDisclosure& d)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), d.id);
    Json::put(o, QStringLiteral("title"), d.title);
    Json::put(o, QStringLiteral("requiredText"), d.requiredText);
    Json::put(o, QStringLiteral("appliesWhen"), d.appliesWhen);
    Json::put(o, QStringLiteral("sourceCitation"), d.sourceCitation);
    return o;
}

size_t qHash(const MandatedDisclosure& d, size_t seed)
{
    return RecordHash::combine(seed, d.id, d.title, d.requiredText, d.appliesWhen, d.sourceCitation);
}
