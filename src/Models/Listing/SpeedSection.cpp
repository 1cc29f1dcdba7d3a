/*
 * Reads, writes and hashes one speed section; both keys are required on reading, and the values
 * are taken as they stand, because SpeedMath does the clamping and sorting before use.
 */
#include "Models/Listing/SpeedSection.h"

#include <QHash>

std::expected<SpeedSection, JsonError> SpeedSection::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    SpeedSection section;
    r.required(QStringLiteral("startSec"), section.startSec);
    r.required(QStringLiteral("rate"), section.rate);
    return r.finish(std::move(section));
}

QJsonObject toJson(const SpeedSection& section)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("startSec"), section.startSec);
    Json::put(o, QStringLiteral("rate"), section.rate);
    return o;
}

size_t qHash(const SpeedSection& section, size_t seed)
{
    return qHashMulti(seed, section.startSec, section.rate);
}
