/*
 * Stores the party answering for an asset under two snake_case keys, both required on reading and
 * both written even when their text is empty. The reader and the writer have to keep the same
 * spelling, or a written record could not be read back.
 */
#include "Models/Branding/SealResponsibleParty.h"

std::expected<SealResponsibleParty, JsonError> SealResponsibleParty::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    SealResponsibleParty p;
    r.required(QStringLiteral("business_name"), p.businessName);
    r.required(QStringLiteral("business_contact"), p.businessContact);
    return r.finish(std::move(p));
}

QJsonObject toJson(const SealResponsibleParty& p)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("business_name"), p.businessName);
    Json::put(o, QStringLiteral("business_contact"), p.businessContact);
    return o;
}
