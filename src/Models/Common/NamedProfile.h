#pragma once

#include <QHash>
#include <QString>
#include <QUuid>

#include <concepts>

// What the profile pickers need of a record: an identity, a hashable value and a name to list
// and search.
template <class T>
concept NamedProfile = std::equality_comparable<T> && requires(const T& profile) {
    { profile.id } -> std::convertible_to<QUuid>;
    { profile.name } -> std::convertible_to<QString>;
    { qHash(profile, size_t(0)) } -> std::convertible_to<size_t>;
};
