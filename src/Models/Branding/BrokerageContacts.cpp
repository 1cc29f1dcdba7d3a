/*
 * One table of member pointers and JSON keys drives everything here: the two listing methods walk
 * it directly, while merging, reading, writing and hashing hand it to the ContactMembers
 * templates, so they all visit the contacts in the same order.
 */
#include "Models/Branding/BrokerageContacts.h"

#include "Models/Branding/ContactMembers.h"

namespace {

// One row of that table; `this->*m.field` turns the member pointer into the field of a particular
// record.
struct BrokerageMember {
    ContactField BrokerageContacts::* field;
    const char* key;
};

// A contact added to the struct needs a row here, or it is skipped by everything but operator==.
// Row order is also the order of the card lines.
constexpr BrokerageMember kBrokerageMembers[] = {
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
    for (const BrokerageMember& m : kBrokerageMembers)
        out.append(this->*m.field);
    return out;
}

QList<QString> BrokerageContacts::cardLines() const
{
    QList<QString> out;
    // Switched-off and blank contacts give no text and leave no gap, so positions here need not
    // match those in ordered().
    for (const BrokerageMember& m : kBrokerageMembers)
        if (auto text = (this->*m.field).cardText())
            out.append(*text);
    return out;
}

BrokerageContacts BrokerageContacts::merging(const BrokerageContacts& incoming) const
{
    return ContactMembers::merging(*this, incoming, kBrokerageMembers);
}

std::expected<BrokerageContacts, JsonError> BrokerageContacts::fromJson(const QJsonValue& value)
{
    return ContactMembers::fromJson<BrokerageContacts>(value, kBrokerageMembers);
}

QJsonObject toJson(const BrokerageContacts& c)
{
    return ContactMembers::toJson(c, kBrokerageMembers);
}

size_t qHash(const BrokerageContacts& c, size_t seed)
{
    return ContactMembers::hash(c, seed, kBrokerageMembers);
}
