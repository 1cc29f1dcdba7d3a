/*
 * Reads, writes and hashes a clip's lens correction; a new field has to be added to both JSON
 * functions under the same key, or it will not survive saving and loading.
 */
#include "Models/Listing/ClipLens.h"

#include <QHash>

std::expected<ClipLens, JsonError> ClipLens::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    ClipLens l;
    r.required(QStringLiteral("keystoneV"), l.keystoneV);
    r.required(QStringLiteral("keystoneH"), l.keystoneH);
    r.required(QStringLiteral("levelDegrees"), l.levelDegrees);
    r.required(QStringLiteral("barrel"), l.barrel);
    r.required(QStringLiteral("vignetteRemoval"), l.vignetteRemoval);
    return r.finish(std::move(l));
}

QJsonObject toJson(const ClipLens& l)
{
    // Zeros are written too, so a neutral correction still carries each key that fromJson
    // requires.
    QJsonObject o;
    Json::put(o, QStringLiteral("keystoneV"), l.keystoneV);
    Json::put(o, QStringLiteral("keystoneH"), l.keystoneH);
    Json::put(o, QStringLiteral("levelDegrees"), l.levelDegrees);
    Json::put(o, QStringLiteral("barrel"), l.barrel);
    Json::put(o, QStringLiteral("vignetteRemoval"), l.vignetteRemoval);
    return o;
}

size_t qHash(const ClipLens& l, size_t seed)
{
    return qHashMulti(seed, l.keystoneV, l.keystoneH, l.levelDegrees, l.barrel, l.vignetteRemoval);
}
