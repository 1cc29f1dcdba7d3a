#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

// One table per enumeration: case, the text it is stored as, and the label users see.
// Every conversion goes through the table, so a case's texts live in exactly one place.
//
// Declare a table by specialising EnumTraits:
//
//   template <> struct EnumTraits<CardEntrance> {
//       static constexpr EnumEntry<CardEntrance> entries[] = {
//           {CardEntrance::fade, "fade", "Fade"}, ...};
//       // only for enumerations that read an unknown stored text as one of their cases:
//       static constexpr std::optional<CardEntrance> fallback = CardEntrance::fade;
//   };
template <class E>
struct EnumEntry {
    E value;
    std::string_view stored;  // ASCII
    std::string_view label;   // UTF-8
};

template <class E>
struct EnumTraits;  // specialise per enumeration

namespace enum_detail {
template <class E>
concept HasFallback = requires { EnumTraits<E>::fallback; };
}  // namespace enum_detail

template <class E>
constexpr std::span<const EnumEntry<E>> enumEntries()
{
    return std::span<const EnumEntry<E>>(EnumTraits<E>::entries);
}

template <class E>
constexpr std::optional<E> enumFallback()
{
    if constexpr (enum_detail::HasFallback<E>)
        return EnumTraits<E>::fallback;
    else
        return std::nullopt;
}

template <class E>
QString enumStored(E value)
{
    for (const auto& e : enumEntries<E>())
        if (e.value == value)
            return QString::fromLatin1(e.stored.data(), qsizetype(e.stored.size()));
    return {};
}

template <class E>
QString enumLabel(E value)
{
    for (const auto& e : enumEntries<E>())
        if (e.value == value)
            return QString::fromUtf8(e.label.data(), qsizetype(e.label.size()));
    return {};
}

// Exact, case-sensitive match of the stored text; no fallback applied.
template <class E>
std::optional<E> enumFromStored(QStringView text)
{
    for (const auto& e : enumEntries<E>())
        if (text == QLatin1StringView(e.stored.data(), qsizetype(e.stored.size())))
            return e.value;
    return std::nullopt;
}

// Lets every tabled enumeration take part in qHash and qHashMulti.
template <class E>
    requires requires { EnumTraits<E>::entries; }
size_t qHash(E value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<std::underlying_type_t<E>>(value), seed);
}

template <class E>
QList<E> enumAllCases()
{
    QList<E> out;
    for (const auto& e : enumEntries<E>())
        out.append(e.value);
    return out;
}
