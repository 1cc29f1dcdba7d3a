#pragma once

#include "Platform/Json.h"
#include "Support/StoreFile.h"

#include <QList>
#include <QString>

// The self-tests' whole-file view of a stored list: written as one JSON array, atomically, and
// read back strictly, so a damaged file shows as a failed read instead of a shorter list.
// Any thread; touches only the file named.
namespace SelfTest {

template <class T>
bool writeArray(const QString& path, const QList<T>& values)
{
    return StoreFile::write(path, Json::serialize(Json::write(values))).has_value();
}

// None when the file cannot be read, is no JSON array, or an element does not decode.
template <class T>
std::optional<QList<T>> readArray(const QString& path)
{
    const auto bytes = StoreFile::read(path);
    if (!bytes)
        return std::nullopt;
    const auto document = Json::parse(*bytes);
    if (!document || !document->isArray())
        return std::nullopt;
    auto values = Json::read<QList<T>>(document->array());
    if (!values)
        return std::nullopt;
    return std::move(*values);
}

}  // namespace SelfTest
