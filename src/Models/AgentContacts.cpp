/*
 * Drives an agent's web and social contacts from one table of member pointers, so the card list,
 * the merge and both directions of JSON visit the same fields in the same order. The plain card
 * texts are taken from the card items, which keeps the two lists in step. The hash names its
 * fields itself, so a new contact needs both a table row and an argument there.
 */
#include "Models/AgentContacts.h"

#include "Models/RecordHash.h"

namespace {

// Ties a contact field to the icon kind it is drawn with and to the JSON key that reading and
// writing share.
struct Member {
    ContactField AgentContacts::* field;
    ContactKind kind;
    const char* key;
};

// Card order, coding order and merging order are all this one.
constexpr Member kMembers[] = {
    {&AgentContacts::primaryWebsite, ContactKind::website, "primaryWebsite"},
    {&AgentContacts::facebook, ContactKind::facebook, "facebook"},
    {&AgentContacts::instagram, ContactKind::instagram, "instagram"},
    {&AgentContacts::linkedin, ContactKind::linkedin, "linkedin"},
    {&AgentContacts::x, ContactKind::x, "x"},
};

}  // namespace

QList<QString> AgentContacts::cardLines() const
{
    QList<QString> out;
    for (const CardContact& item : cardItems())
        out.append(item.text);
    return out;
}

QList<CardContact> AgentContacts::cardItems() const
{
    // Fields without a card text are skipped, so an index into the result is not a table row.
    QList<CardContact> out;
    for (const Member& m : kMembers)
        if (auto text = (this->*m.field).cardText())
            out.append(CardContact{m.kind, *text});
    return out;
}

AgentContacts AgentContacts::merging(const AgentContacts& incoming) const
{
    AgentContacts out;
    for (const Member& m : kMembers)
        out.*m.field = (this->*m.field).merging(incoming.*m.field);
    return out;
}

std::expected<AgentContacts, JsonError> AgentContacts::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    AgentContacts c;
    for (const Member& m : kMembers)
        r.required(QLatin1StringView(m.key), c.*m.field);
    return r.finish(std::move(c));
}

QJsonObject toJson(const AgentContacts& c)
{
    QJsonObject o;
    for (const Member& m : kMembers)
        Json::put(o, QLatin1StringView(m.key), c.*m.field);
    return o;
}

size_t qHash(const AgentContacts& c, size_t seed)
{
    return RecordHash::combine(seed, c.primaryWebsite, c.facebook, c.instagram, c.linkedin, c.x);
}
