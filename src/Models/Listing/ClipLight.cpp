/*
 * Reads, writes and hashes a clip's light correction, with the same five keys on the reading and
 * the writing side.
 */
#include "Models/Listing/ClipLight.h"

#include <QHash>

std::expected<ClipLight, JsonError> ClipLight::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    ClipLight l;
    r.required(QStringLiteral("exposureEV"), l.exposureEV);
    r.required(QStringLiteral("shadows"), l.shadows);
    r.required(QStringLiteral("highlights"), l.highlights);
    r.required(QStringLiteral("contrast"), l.contrast);
    r.required(QStringLiteral("vibrance"), l.vibrance);
    return r.finish(std::move(l));
}

QJsonObject toJson(const ClipLight& l)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("exposureEV"), l.exposureEV);
    Json::put(o, QStringLiteral("shadows"), l.shadows);
    Json::put(o, QStringLiteral("highlights"), l.highlights);
    Json::put(o, QStringLiteral("contrast"), l.contrast);
    Json::put(o, QStringLiteral("vibrance"), l.vibrance);
    return o;
}

size_t qHash(const ClipLight& l, size_t seed)
{
    // Equality compares these same five fields, so equal corrections get equal hashes for the same
    // seed. A field hashed here but left out of equality would break that.
    return qHashMulti(seed, l.exposureEV, l.shadows, l.highlights, l.contrast, l.vibrance);
}
