#pragma once

#include <QHash>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

// Hashing of records over all their fields, consistent with their defaulted equality.
namespace RecordHash {

template <class T>
size_t one(const T& value, size_t seed)
{
    if constexpr (std::same_as<T, bool>)
        return qHash(int(value), seed);
    else if constexpr (std::is_enum_v<T>)
        return qHash(std::to_underlying(value), seed);
    else
        return qHash(value, seed);
}

// An absent value hashes apart from every present one.
template <class T>
size_t one(const std::optional<T>& value, size_t seed)
{
    return value ? one(*value, qHash(1, seed)) : qHash(0, seed);
}

template <class... T>
size_t combine(size_t seed, const T&... fields)
{
    ((seed ^= one(fields, 0) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)), ...);
    return seed;
}

}  // namespace RecordHash
