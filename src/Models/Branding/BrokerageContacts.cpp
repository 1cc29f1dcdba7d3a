#include "Models/Branding/BrokerageContacts.h"

#include "Models/Branding/ContactMembers.h"

namespace {

struct Member {
    ContactField BrokerageContacts::* field;
    const char* key;
};

constexpr Member kMembers[] = {
    {&BrokerageContacts::tollFreePhone, "tollFreePhone"},
    {&BrokerageContacts::officeEmail, "officeEmail"},
    {&BrokerageContacts::officeAddress, "officeAddress"},
    {&BrokerageContacts::facebook, "facebook"},
    {&BrokerageContacts::instagram, "instagram"},
    {&BrokerageContacts::linkedin, "linkedin"},
    {&BrokerageContacts::youtube, "youtube"},
    {&BrokerageContacts::x, "x"},
    {&BrokerageContacts::tiktok, "tiktok"},
};

}  // namespace

QList<ContactField> BrokerageContacts::ordered() const
{
    QList<ContactField> out;
    for (const Member& m : kMembers)
        out.append(this->*m.field);
    return out;
}

QList<QString> BrokerageContacts::cardLines() const
{
    QList<QString> out;
    for (const Member& m : kMembers)
        if (auto text = (this->*m.field).cardText())
            out.append(*text);
    return out;
}

BrokerageContacts BrokerageContacts::merging(const BrokerageContacts& incoming) const
{
    return ContactMembers::merging(*this, incoming, kMembers);
}

std::expected<BrokerageContacts, JsonError> BrokerageContacts::fromJson(const QJsonValue& value)
{
    return ContactMembers::fromJson<BrokerageContacts>(value, kMembers);
}

QJsonObject toJson(const BrokerageContacts& c)
{
    return ContactMembers::toJson(c, kMembers);
}

size_t qHash(const BrokerageContacts& c, size_t seed)
{
    return ContactMembers::hash(c, seed, kMembers);
}
