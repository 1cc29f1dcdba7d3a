#pragma once

#include "Models/Branding/ContactField.h"
#include "Models/Common/RecordHash.h"
#include "Platform/Json.h"

#include <QLatin1StringView>

// The contact records are plain sets of contact fields; a table of members (each with `field`,
// a pointer to the member, and `key`, its JSON key) drives their merging, reading, writing and
// hashing in one order.
namespace ContactMembers {

template <class T, class Table>
T merging(const T& current, const T& incoming, const Table& members)
{
    T out;
    for (const auto& m : members)
        out.*m.field = (current.*m.field).merging(incoming.*m.field);
    return out;
}

template <class T, class Table>
std::expected<T, JsonError> fromJson(const QJsonValue& value, const Table& members)
{
    JsonObjectReader r(value);
    T out;
    for (const auto& m : members)
        r.required(QLatin1StringView(m.key), out.*m.field);
    return r.finish(std::move(out));
}

template <class T, class Table>
QJsonObject toJson(const T& contacts, const Table& members)
{
    QJsonObject o;
    for (const auto& m : members)
        Json::put(o, QLatin1StringView(m.key), contacts.*m.field);
    return o;
}

template <class T, class Table>
size_t hash(const T& contacts, size_t seed, const Table& members)
{
    for (const auto& m : members)
        seed = RecordHash::combine(seed, contacts.*m.field);
    return seed;
}

}  // namespace ContactMembers
