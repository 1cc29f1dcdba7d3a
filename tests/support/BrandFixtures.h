#pragma once

#include "Platform/FileRef.h"

#include <QJsonObject>
#include <QStringList>

#include <expected>

// Small builders for the branding record tests.
namespace BrandFixtures {

// A reference with only a path, as a picked logo or headshot would be stored.
FileRef ref(const QString& path);

// Parses a JSON object literal; a broken literal fails the calling test.
QJsonObject object(const char* json);

QStringList keys(const QJsonObject& object);

// Writes the record and reads it back.
template <class T>
std::expected<T, JsonError> roundTrip(const T& record)
{
    return T::fromJson(toJson(record));
}

}  // namespace BrandFixtures
