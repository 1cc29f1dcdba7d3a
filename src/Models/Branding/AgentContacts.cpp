/*
 * Describes an agent's contacts as one table of member pointers and hands it to the shared
 * ContactMembers helpers for merging, JSON and hashing. Only the two card lists are built here,
 * the texts being taken from the items.
 */
#include "Models/Branding/AgentContacts.h"

#include "Models/Branding/ContactMembers.h"

namespace {

// The defaulted equality in the header covers a new field by itself, but the helpers are told of
// it only through a row here.
struct AgentMember {
    ContactField AgentContacts::* field;
    ContactKind kind;
    const char* key;
};

// Card order, coding order and merging order are all this one.
constexpr AgentMember kAgentMembers[] = {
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
    QList<CardContact> out;
    // If only facebook and x yield a card text, the result holds those two, in that order, with no
    // gaps.
    for (const AgentMember& m : kAgentMembers)
        if (auto text = (this->*m.field).cardText())
            out.append(CardContact{m.kind, *text});
    return out;
}

AgentContacts AgentContacts::merging(const AgentContacts& incoming) const
{
    return ContactMembers::merging(*this, incoming, kAgentMembers);
}

std::expected<AgentContacts, JsonError> AgentContacts::fromJson(const QJsonValue& value)
{
    return ContactMembers::fromJson<AgentContacts>(value, kAgentMembers);
}

QJsonObject toJson(const AgentContacts& c)
{
    return ContactMembers::toJson(c, kAgentMembers);
}

size_t qHash(const AgentContacts& c, size_t seed)
{
    return ContactMembers::hash(c, seed, kAgentMembers);
}
