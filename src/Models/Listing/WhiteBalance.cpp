/*
 * Reads, writes and hashes a clip's white balance. Temperature and tint are required on reading,
 * while each neutral component may be absent on its own; nothing here checks that the three come
 * together.
 */
#include "Models/Listing/WhiteBalance.h"

#include <QHash>

std::expected<WhiteBalance, JsonError> WhiteBalance::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    WhiteBalance b;
    r.optional(QStringLiteral("neutralR"), b.neutralR);
    r.optional(QStringLiteral("neutralG"), b.neutralG);
    r.optional(QStringLiteral("neutralB"), b.neutralB);
    r.required(QStringLiteral("tempKelvin"), b.tempKelvin);
    r.required(QStringLiteral("tint"), b.tint);
    return r.finish(std::move(b));
}

QJsonObject toJson(const WhiteBalance& b)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("neutralR"), b.neutralR);
    Json::put(o, QStringLiteral("neutralG"), b.neutralG);
    Json::put(o, QStringLiteral("neutralB"), b.neutralB);
    Json::put(o, QStringLiteral("tempKelvin"), b.tempKelvin);
    Json::put(o, QStringLiteral("tint"), b.tint);
    return o;
}

size_t qHash(const WhiteBalance& b, size_t seed)
{
    // Each component adds its has_value() flag, so an absent one and a stored 0 feed different
    // values into the hash, matching equality.
    return qHashMulti(seed, b.neutralR.has_value(), b.neutralR.value_or(0), b.neutralG.has_value(),
                      b.neutralG.value_or(0), b.neutralB.has_value(), b.neutralB.value_or(0), b.tempKelvin, b.tint);
}
