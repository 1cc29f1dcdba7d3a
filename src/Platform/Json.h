#pragma once

#include "Platform/EnumTable.h"
#include "Platform/TextForms.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <cmath>
#include <concepts>
#include <expected>
#include <optional>
#include <type_traits>

// Reading and writing the JSON forms of records.
//
// Rules every record shares: a missing key or JSON null reads as absent; a present value of
// the wrong type fails the record, and a nested record that fails fails its holder; only
// enumerations with a fallback case read an unknown text as that case; lists inside a record
// are strict, and only whole collections are read element by element (readLossy).
//
// A record type T takes part by providing
//   static std::expected<T, JsonError> fromJson(const QJsonValue&);
//   QJsonObject toJson(const T&);            // a free function found by lookup
// Enumerations take part through their EnumTraits table.

struct JsonError {
    QString message;
    QString path;  // where in the document, e.g. "photos[2].speedSections"

    QString description() const;
    JsonError inside(const QString& segment) const;  // prefixes the path
};

template <class T>
struct JsonCodec;

namespace json_detail {
template <class T>
concept Record = requires(const QJsonValue& v, const T& t) {
    { T::fromJson(v) } -> std::same_as<std::expected<T, JsonError>>;
    { toJson(t) } -> std::convertible_to<QJsonValue>;
};
template <class T>
concept TableEnum = std::is_enum_v<T> && requires { EnumTraits<T>::entries; };

JsonError typeError(const char* expected, const QJsonValue& got);
}  // namespace json_detail

template <>
struct JsonCodec<bool> {
    static std::expected<bool, JsonError> read(const QJsonValue& v);
    static QJsonValue write(bool v) { return v; }
};

template <>
struct JsonCodec<qint64> {
    static std::expected<qint64, JsonError> read(const QJsonValue& v);
    static QJsonValue write(qint64 v) { return v; }
};

template <>
struct JsonCodec<int> {
    static std::expected<int, JsonError> read(const QJsonValue& v);
    static QJsonValue write(int v) { return v; }
};

// A number that is not finite cannot be stored: JSON would hold null, and a required field
// would then fail its whole record on the next read. It is written as 0 instead (and an optional
// one is left out, see Json::put), with a warning, so no store ever becomes unreadable.
template <>
struct JsonCodec<double> {
    static std::expected<double, JsonError> read(const QJsonValue& v);
    static QJsonValue write(double v);
};

template <>
struct JsonCodec<QString> {
    static std::expected<QString, JsonError> read(const QJsonValue& v);
    static QJsonValue write(const QString& v) { return v; }
};

template <>
struct JsonCodec<QUuid> {
    static std::expected<QUuid, JsonError> read(const QJsonValue& v);
    static QJsonValue write(const QUuid& v) { return TextForms::uuidText(v); }
};

template <>
struct JsonCodec<QDateTime> {
    static std::expected<QDateTime, JsonError> read(const QJsonValue& v);
    static QJsonValue write(const QDateTime& v) { return TextForms::isoDateText(v); }
};

// Bytes are standard Base64 with padding, the form stored bookmarks already have.
template <>
struct JsonCodec<QByteArray> {
    static std::expected<QByteArray, JsonError> read(const QJsonValue& v);
    static QJsonValue write(const QByteArray& v) { return QString::fromLatin1(v.toBase64()); }
};

template <>
struct JsonCodec<QJsonValue> {
    static std::expected<QJsonValue, JsonError> read(const QJsonValue& v) { return v; }
    static QJsonValue write(const QJsonValue& v) { return v; }
};

template <class T>
struct JsonCodec<QList<T>> {
    static std::expected<QList<T>, JsonError> read(const QJsonValue& v)
    {
        if (!v.isArray())
            return std::unexpected(json_detail::typeError("an array", v));
        const QJsonArray array = v.toArray();
        QList<T> out;
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            auto element = JsonCodec<T>::read(array.at(i));
            if (!element)
                return std::unexpected(element.error().inside(QStringLiteral("[%1]").arg(i)));
            out.append(std::move(*element));
        }
        return out;
    }
    static QJsonValue write(const QList<T>& list)
    {
        QJsonArray array;
        for (const T& element : list)
            array.append(JsonCodec<T>::write(element));
        return array;
    }
};

template <class T>
struct JsonCodec<QMap<QString, T>> {
    static std::expected<QMap<QString, T>, JsonError> read(const QJsonValue& v)
    {
        if (!v.isObject())
            return std::unexpected(json_detail::typeError("an object", v));
        const QJsonObject object = v.toObject();
        QMap<QString, T> out;
        for (auto it = object.begin(); it != object.end(); ++it) {
            auto element = JsonCodec<T>::read(it.value());
            if (!element)
                return std::unexpected(element.error().inside(it.key()));
            out.insert(it.key(), std::move(*element));
        }
        return out;
    }
    static QJsonValue write(const QMap<QString, T>& map)
    {
        QJsonObject object;
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), JsonCodec<T>::write(it.value()));
        return object;
    }
};

template <json_detail::TableEnum E>
struct JsonCodec<E> {
    static std::expected<E, JsonError> read(const QJsonValue& v)
    {
        if (!v.isString())
            return std::unexpected(json_detail::typeError("a string", v));
        const QString text = v.toString();
        if (auto value = enumFromStored<E>(text))
            return *value;
        if (auto fallback = enumFallback<E>())
            return *fallback;
        return std::unexpected(JsonError{QStringLiteral("\"%1\" names no case").arg(text), {}});
    }
    static QJsonValue write(E v) { return enumStored(v); }
};

template <json_detail::Record T>
struct JsonCodec<T> {
    static std::expected<T, JsonError> read(const QJsonValue& v) { return T::fromJson(v); }
    static QJsonValue write(const T& v) { return toJson(v); }
};

// Reads the fields of one JSON object. The first failure is kept and every later read is a
// no-op, so a reader body is a flat list of fields followed by finish().
class JsonObjectReader {
public:
    explicit JsonObjectReader(const QJsonValue& value);

    const QJsonObject& object() const { return m_object; }
    bool ok() const { return !m_error.has_value(); }
    const std::optional<JsonError>& error() const { return m_error; }

    // Present and not null.
    bool has(const QString& key) const;

    // Missing or null fails the record.
    template <class T>
    void required(const QString& key, T& out)
    {
        if (!ok())
            return;
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value)) {
            m_error = JsonError{QStringLiteral("missing required key"), key};
            return;
        }
        readInto(key, value, out);
    }

    // Missing or null gives none.
    template <class T>
    void optional(const QString& key, std::optional<T>& out)
    {
        out.reset();
        if (!ok())
            return;
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value))
            return;
        T read{};
        if (readInto(key, value, read))
            out = std::move(read);
    }

    // Missing or null gives the default.
    template <class T, class D>
    void withDefault(const QString& key, T& out, D&& fallback)
    {
        if (!ok())
            return;
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value)) {
            out = T(std::forward<D>(fallback));
            return;
        }
        readInto(key, value, out);
    }

    // Missing or null gives what `fallback()` makes, which is called only then: for a default that
    // costs more to build than the key costs to read.
    template <class T, class Make>
    void withDefaultFrom(const QString& key, T& out, Make&& fallback)
    {
        if (!ok())
            return;
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value)) {
            out = T(std::forward<Make>(fallback)());
            return;
        }
        readInto(key, value, out);
    }

    // The value when present, none when missing or null; a wrong type fails the record.
    template <class T>
    std::optional<T> value(const QString& key)
    {
        std::optional<T> out;
        optional(key, out);
        return out;
    }

    // Fails the record with a reason of the record's own.
    void fail(const QString& message);

    template <class T>
    std::expected<T, JsonError> finish(T&& value)
    {
        if (m_error)
            return std::unexpected(*m_error);
        return std::forward<T>(value);
    }

private:
    static bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

    // One look-up per key: the value found is read as it is.
    template <class T>
    bool readInto(const QString& key, const QJsonValue& value, T& out)
    {
        auto read = JsonCodec<T>::read(value);
        if (!read) {
            m_error = read.error().inside(key);
            return false;
        }
        out = std::move(*read);
        return true;
    }

    QJsonObject m_object;
    std::optional<JsonError> m_error;
};

// One element of a stored list, read without failing: a bad element becomes none.
template <class T>
struct Lossy {
    std::optional<T> value;

    static Lossy fromJsonValue(const QJsonValue& v)
    {
        auto read = JsonCodec<T>::read(v);
        return Lossy{read ? std::optional<T>(std::move(*read)) : std::nullopt};
    }
};

template <class T>
struct LossyList {
    QList<T> values;
    qsizetype dropped = 0;
};

namespace Json {

template <class T>
std::expected<T, JsonError> read(const QJsonValue& v)
{
    return JsonCodec<T>::read(v);
}

template <class T>
QJsonValue write(const T& v)
{
    return JsonCodec<T>::write(v);
}

template <class T>
void put(QJsonObject& object, const QString& key, const T& value)
{
    object.insert(key, JsonCodec<T>::write(value));
}

void warnNotFinite(const QString& key);

// Optional fields are written only when set; an optional number that is not finite is left out.
template <class T>
void put(QJsonObject& object, const QString& key, const std::optional<T>& value)
{
    if (!value)
        return;
    if constexpr (std::is_same_v<T, double>) {
        if (!std::isfinite(*value)) {
            warnNotFinite(key);
            return;
        }
    }
    object.insert(key, JsonCodec<T>::write(*value));
}

// How deep a document may nest its arrays and objects, the outermost counting as one: far past
// what any record holds, so a deeper document is damage, and one whose indented form would grow
// with the square of its depth.
inline constexpr int kDeepestNesting = 64;

// Parses a whole document; a syntax error names its offset, and so does nesting deeper than
// kDeepestNesting.
std::expected<QJsonDocument, JsonError> parse(const QByteArray& bytes);

// A valid JSON text without the white space between its tokens, each token's bytes as they were.
QByteArray compacted(QByteArrayView text);

// Pretty-printed; keys are always sorted, since QJsonObject keeps them in order.
QByteArray serialize(const QJsonValue& value, bool pretty = true);

// Reads an array element by element, leaving out the elements that fail.
template <class T>
LossyList<T> readLossy(const QJsonArray& array)
{
    LossyList<T> out;
    for (const QJsonValue& element : array) {
        auto lossy = Lossy<T>::fromJsonValue(element);
        if (lossy.value)
            out.values.append(std::move(*lossy.value));
        else
            ++out.dropped;
    }
    return out;
}

// A whole collection file: it must parse and its top level must be an array.
template <class T>
std::expected<LossyList<T>, JsonError> readLossyDocument(const QByteArray& bytes)
{
    auto document = parse(bytes);
    if (!document)
        return std::unexpected(document.error());
    if (!document->isArray())
        return std::unexpected(JsonError{QStringLiteral("the top level is not an array"), {}});
    return readLossy<T>(document->array());
}

}  // namespace Json
