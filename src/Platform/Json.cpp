/*
 * Turns JSON values into typed C++ values or a JsonError that says what was expected and where,
 * and parses, compacts and serializes whole documents. Each codec read checks the JSON type before
 * converting, since Qt's own conversions would quietly give a default such as 0 or an empty
 * string. Errors start with an empty path; the callers that know the key or index add it through
 * inside() as the failure travels outwards. Document text is checked by Qt's parser first and then
 * scanned for depth, and that scan relies on the syntax being valid.
 */
#include "Platform/Json.h"

#include "Platform/Log.h"

#include <QJsonParseError>

#include <limits>
#include <optional>

QString JsonError::description() const
{
    return path.isEmpty() ? message : QStringLiteral("%1: %2").arg(path, message);
}

// Builds the path from the innermost segment outwards. An error at "speedSections" wrapped by
// "[2]" becomes "[2].speedSections", and wrapped by "photos" becomes "photos[2].speedSections": an
// index joins its holder without a dot.
JsonError JsonError::inside(const QString& segment) const
{
    JsonError out = *this;
    if (path.isEmpty())
        out.path = segment;
    else if (path.startsWith(u'['))
        out.path = segment + path;
    else
        out.path = segment + u'.' + path;
    return out;
}

namespace json_detail {

// Undefined is what looking up a missing key gives, so it reads as "nothing", apart from an
// explicit null.
static const char* typeName(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a Boolean";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a string";
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: return "nothing";
    }
    return "an unknown value";
}

JsonError typeError(const char* expected, const QJsonValue& got)
{
    return JsonError{QStringLiteral("expected %1, found %2").arg(QLatin1StringView(expected), QLatin1StringView(typeName(got))), {}};
}

}  // namespace json_detail

using json_detail::typeError;

std::expected<bool, JsonError> JsonCodec<bool>::read(const QJsonValue& v)
{
    if (!v.isBool())
        return std::unexpected(typeError("a Boolean", v));
    return v.toBool();
}

std::expected<qint64, JsonError> JsonCodec<qint64>::read(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::unexpected(typeError("a whole number", v));
    // Integers keep full 64-bit precision when Qt parsed them as such.
    const QVariant variant = v.toVariant();
    // Going through double would round integers beyond 2^53, so this path has to come before the
    // one below.
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double d = v.toDouble();
    // The bounds are -2^63, which fits, and 2^63, which does not, hence < on one side and >= on
    // the other. 3.0 passes and 3.5 fails; a cast of anything out of range would be undefined.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
        return std::unexpected(typeError("a whole number", v));
    return qint64(d);
}

// Reads at 64 bits first, so 2147483648 is reported as out of range instead of wrapping to a
// negative number.
std::expected<int, JsonError> JsonCodec<int>::read(const QJsonValue& v)
{
    auto wide = JsonCodec<qint64>::read(v);
    if (!wide)
        return std::unexpected(wide.error());
    if (*wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max())
        return std::unexpected(JsonError{QStringLiteral("number out of range"), {}});
    return int(*wide);
}

std::expected<double, JsonError> JsonCodec<double>::read(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::unexpected(typeError("a number", v));
    return v.toDouble();
}

QJsonValue JsonCodec<double>::write(double v)
{
    if (std::isfinite(v))
        return v;
    // No key is known here, and the empty one selects the "stored as 0" wording of the warning.
    Json::warnNotFinite(QString());
    return 0.0;
}

std::expected<QString, JsonError> JsonCodec<QString>::read(const QJsonValue& v)
{
    if (!v.isString())
        return std::unexpected(typeError("a string", v));
    return v.toString();
}

// A value that is not a string fails as a type error; a string that does not parse is quoted in
// the message.
std::expected<QUuid, JsonError> JsonCodec<QUuid>::read(const QJsonValue& v)
{
    if (!v.isString())
        return std::unexpected(typeError("a UUID string", v));
    if (auto id = TextForms::uuidFromText(v.toString()))
        return *id;
    return std::unexpected(JsonError{QStringLiteral("\"%1\" is not a UUID").arg(v.toString()), {}});
}

std::expected<QDateTime, JsonError> JsonCodec<QDateTime>::read(const QJsonValue& v)
{
    if (!v.isString())
        return std::unexpected(typeError("an ISO-8601 date string", v));
    if (auto when = TextForms::dateFromIsoText(v.toString()))
        return *when;
    return std::unexpected(JsonError{QStringLiteral("\"%1\" is not an ISO-8601 date").arg(v.toString()), {}});
}

std::expected<QByteArray, JsonError> JsonCodec<QByteArray>::read(const QJsonValue& v)
{
    if (!v.isString())
        return std::unexpected(typeError("a Base64 string", v));
    // Without the abort flag Qt skips invalid characters, and damaged data would decode to wrong
    // bytes without an error.
    auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::unexpected(JsonError{QStringLiteral("not valid Base64"), {}});
    return *decoded;
}

JsonObjectReader::JsonObjectReader(const QJsonValue& value)
{
    // For anything but an object m_object stays empty and the error is set, so the field reads do
    // nothing and finish() returns this error.
    if (value.isObject())
        m_object = value.toObject();
    else
        m_error = typeError("an object", value);
}

bool JsonObjectReader::has(const QString& key) const
{
    const QJsonValue v = m_object.value(key);
    return !v.isUndefined() && !v.isNull();
}

void JsonObjectReader::fail(const QString& message)
{
    // A later failure must not replace the first, which is the one finish() reports.
    if (ok())
        m_error = JsonError{message, {}};
}

namespace {

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Just past the quote that closes the text opened before `at`, or none when the bytes end first.
std::optional<qsizetype> pastJsonText(QByteArrayView text, qsizetype at)
{
    for (qsizetype i = at; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::nullopt;
}

// Where a valid document first opens a level past the deepest allowed: its brackets outside
// texts are the only ones that count.
std::optional<qsizetype> openedTooDeep(QByteArrayView text)
{
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        // Jumps over the whole text, so brackets inside it are not counted. The -1 makes up for
        // the loop's ++i.
        case '"': i = pastJsonText(text, i + 1).value_or(text.size()) - 1; break;
        case '[':
        case '{':
            // With a limit of 64, the 64th open level passes and the 65th returns its offset.
            if (++depth > Json::kDeepestNesting)
                return i;
            break;
        case ']':
        case '}': --depth; break;
        default: break;
        }
    }
    return std::nullopt;
}

}  // namespace

namespace Json {

void warnNotFinite(const QString& key)
{
    Log::warning(key.isEmpty() ? QStringLiteral("Quintara: a number that is not finite was stored as 0")
                               : QStringLiteral("Quintara: \"%1\" was not a finite number and was left out").arg(key));
}

std::expected<QJsonDocument, JsonError> parse(const QByteArray& bytes)
{
    const auto tooDeep = [](qsizetype offset) {
        return JsonError{QStringLiteral("nested deeper than %1 levels at offset %2").arg(kDeepestNesting).arg(offset), {}};
    };
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Qt has a nesting limit of its own; hitting it gives the same message as the scan below.
    if (error.error == QJsonParseError::DeepNesting)
        return std::unexpected(tooDeep(error.offset));
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(JsonError{QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset), {}});
    if (const auto deep = openedTooDeep(bytes))
        return std::unexpected(tooDeep(*deep));
    return document;
}

// Does not check the text: given the invalid "1 2" it would join the tokens into "12". In valid
// JSON, punctuation always stands between values, so dropping white space never merges two.
QByteArray compacted(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Copies a text whole with its quotes, keeping the spaces inside; an unclosed one runs
            // to the end of the input.
            const qsizetype end = pastJsonText(text, i + 1).value_or(text.size());
            out.append(text.sliced(i, end - i));
            i = end - 1;
        } else if (!isJsonSpace(c)) {
            out.append(c);
        }
    }
    return out;
}

QByteArray serialize(const QJsonValue& value, bool pretty)
{
    const auto format = pretty ? QJsonDocument::Indented : QJsonDocument::Compact;
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(format);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(format);
    // A bare scalar: wrap and strip, since QJsonDocument holds only arrays and objects.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Drops the enclosing brackets: 5 is written as "[5]" and returned as "5". Compact form is
    // needed whatever `pretty` says, since indenting would add line breaks inside the brackets.
    return wrapped.mid(1, wrapped.size() - 2);
}

}  // namespace Json
