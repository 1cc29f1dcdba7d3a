/*
 * Handles the nine contact fields of a brokerage through one table of member pointers and JSON
 * keys. Listing, card lines, merging, reading, writing and hashing all loop over that table, so
 * its row order is also the order of the contacts returned.
 */
#include "Models/BrokerageContacts.h"

#include "Models/RecordHash.h"

namespace {

struct Member {
    ContactField BrokerageContacts::* field;
    const char* key;
};

// A new contact field needs a row here. Without one it would be missing from cards, JSON and the
// hash, and merging() would reset it to its default.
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
    // Fields without card text are skipped, so a line's position does not tell which field it came
    // from; ordered() keeps all nine places.
    for (const Member& m : kMembers)
        if (auto text = (this->*m.field).cardText())
            out.append(*text);
    return out;
}

BrokerageContacts BrokerageContacts::merging(const BrokerageContacts& incoming) const
{
    BrokerageContacts out;
    // Each field decides for itself, so one result can mix existing and incoming contacts.
    for (const Member& m : kMembers)
        out.*m.field = (this->*m.field).merging(incoming.*m.field);
    return out;
}

std::expected<BrokerageContacts, JsonError> BrokerageContacts::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    BrokerageContacts c;
    for (const Member& m : kMembers)
        r.required(QLatin1StringView(m.key), c.*m.field);
    return r.finish(std::move(c));
}

QJsonObject toJson(const BrokerageContacts& c)
{
    QJsonObject o;
    for (const Member& m : kMembers)
        Json::put(o, QLatin1StringView(m.key), c.*m.field);
    return o;
}

size_t qHash(const BrokerageContacts& c, size_t seed)
{
    for (const Member& m : kMembers)
        seed = RecordHash::combine(seed, c.*m.field);
    return seed;
}
