#pragma once

#include "Models/Presets/FormatStyle.h"
#include "Platform/Json.h"
#include "Platform/TextForms.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QUuid>

#include <expected>

// What the groups of the migration self-test share: JSON texts as older versions wrote them,
// decoded and round-tripped as the store reads and writes records, and the texts of failure
// lines. Any thread; pure.
namespace SelfTest::Migration {

// One object whose first member is a fresh id, followed by the members given (without braces).
inline QByteArray withFreshID(const char* members)
{
    return QByteArrayLiteral("{\"id\":\"") + TextForms::uuidText(QUuid::createUuid()).toUtf8() + "\"," + members + '}';
}

// The record read from the bytes; the parser's or the record's own error text otherwise.
template <class T>
std::expected<T, QString> decodeText(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(error.errorString());
    auto value = T::fromJson(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    if (!value)
        return std::unexpected(value.error().description());
    return std::move(*value);
}

// Encoded compactly and decoded again, as the store would write and read it.
template <class T>
std::expected<T, QString> roundTrip(const T& value)
{
    return decodeText<T>(QJsonDocument(toJson(value)).toJson(QJsonDocument::Compact));
}

inline QString styleDump(const FormatStyle& style)
{
    return QString::fromUtf8(QJsonDocument(toJson(style)).toJson(QJsonDocument::Compact));
}

// A number with at least one fractional digit: "6.0", "0.34".
inline QString decimal(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace SelfTest::Migration
