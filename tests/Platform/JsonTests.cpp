/*
 * Checks reading and writing JSON through two sample records, Palette and the Swatch nested in it.
 * Reading goes from Json::parse to a record's fromJson, where a JsonObjectReader fills the fields
 * and finish yields either the record or an error with the path of the field that failed. Writing
 * goes through toJson and Json::put, and both directions must use the same keys. The remaining
 * tests cover lossy lists, number kinds, values that are not finite, nesting depth and compacting.
 */
#include "Platform/Json.h"
#include "Platform/Log.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Has no fallback in its traits, so an unknown text is an error.
enum class Shade { light, dark };
enum class Mood { calm, bold, other };

}  // namespace

// A template can be specialised only in a namespace that encloses it, so the unnamed namespace is
// closed here and opened again below.
template <>
struct EnumTraits<Shade> {
    // The second member is the text used in JSON. The third is not accepted there: "Dark" fails to
    // read as a shade.
    static constexpr EnumEntry<Shade> entries[] = {{Shade::light, "light", "Light"}, {Shade::dark, "dark", "Dark"}};
};

template <>
struct EnumTraits<Mood> {
    static constexpr EnumEntry<Mood> entries[] = {
        {Mood::calm, "calm", "Calm"}, {Mood::bold, "bold", "Bold"}, {Mood::other, "other", "Other"}};
    // An unknown text reads as other instead of failing. A value that is not a string still fails.
    static constexpr std::optional<Mood> fallback = Mood::other;
};

namespace {

struct Swatch {
    QString name;
    Shade shade = Shade::light;
    // Lets the round trip compare whole records, nested ones included.
    bool operator==(const Swatch&) const = default;

    static std::expected<Swatch, JsonError> fromJson(const QJsonValue& value)
    {
        JsonObjectReader r(value);
        Swatch s;
        r.required(QStringLiteral("name"), s.name);
        r.withDefault(QStringLiteral("shade"), s.shade, Shade::light);
        // The calls above return nothing that is checked here; a failed field comes to light in
        // finish, which then gives the error instead of the record.
        return r.finish(std::move(s));
    }
};

QJsonObject toJson(const Swatch& s)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("name"), s.name);
    Json::put(o, QStringLiteral("shade"), s.shade);
    return o;
}

// A record that holds a nested record, a strict list of records, an optional and a fallback enum.
struct Palette {
    QUuid id;
    std::optional<QString> title;
    Swatch primary;
    QList<Swatch> swatches;
    Mood mood = Mood::calm;
    std::optional<QDateTime> createdAt;
    bool operator==(const Palette&) const = default;

    static std::expected<Palette, JsonError> fromJson(const QJsonValue& value)
    {
        JsonObjectReader r(value);
        Palette p;
        r.required(QStringLiteral("id"), p.id);
        r.optional(QStringLiteral("title"), p.title);
        r.required(QStringLiteral("primary"), p.primary);
        // A missing list reads as empty, but one bad element fails the whole palette, unlike
        // readLossyDocument.
        r.withDefault(QStringLiteral("swatches"), p.swatches, QList<Swatch>{});
        // Default and fallback differ: with no mood the palette is calm, with "wild" it is other.
        r.withDefault(QStringLiteral("mood"), p.mood, Mood::calm);
        r.optional(QStringLiteral("createdAt"), p.createdAt);
        return r.finish(std::move(p));
    }
};

// Puts every field, set or not; leaving out an empty optional is the work of Json::put.
QJsonObject toJson(const Palette& p)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), p.id);
    Json::put(o, QStringLiteral("title"), p.title);
    Json::put(o, QStringLiteral("primary"), p.primary);
    Json::put(o, QStringLiteral("swatches"), p.swatches);
    Json::put(o, QStringLiteral("mood"), p.mood);
    Json::put(o, QStringLiteral("createdAt"), p.createdAt);
    return o;
}

// The text must be valid JSON, since EXPECT reports a failure without stopping and the next line
// uses the document. Arrays are passed on too, so that "[1]" can reach fromJson and be refused
// there.
QJsonValue parse(const char* text)
{
    auto doc = Json::parse(QByteArray(text));
    EXPECT_TRUE(doc.has_value());
    return doc->isArray() ? QJsonValue(doc->array()) : QJsonValue(doc->object());
}

}  // namespace

TEST(JsonTest, recordRoundTripsAndWritesOptionalsOnlyWhenSet)
{
    Palette p;
    p.id = QUuid::createUuid();
    p.primary = Swatch{QStringLiteral("ink"), Shade::dark};
    p.swatches = {Swatch{QStringLiteral("a"), Shade::light}};
    const QJsonObject written = toJson(p);
    EXPECT_FALSE(written.contains(QStringLiteral("title")));
    EXPECT_FALSE(written.contains(QStringLiteral("createdAt")));
    // Ids are written in upper case without braces, though they are read in either case.
    EXPECT_EQ(written.value(QStringLiteral("id")).toString(), p.id.toString(QUuid::WithoutBraces).toUpper());
    auto read = Palette::fromJson(written);
    ASSERT_TRUE(read.has_value()) << read.error().description().toStdString();
    EXPECT_EQ(*read, p);
}

TEST(JsonTest, readingRules)
{
    struct Case {
        const char* name;
        const char* json;
        bool ok;
        // Names are joined by dots and list positions counted from 0, so "swatches[1].name" is the
        // second swatch's name. It is empty when the value as a whole is wrong, and unused where
        // ok is true.
        const char* errorPath;
    };
    const Case cases[] = {
        {"minimal", R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","primary":{"name":"x"}})", true, ""},
        {"null optional is absent", R"({"id":"6F1C2A3E-0000-4000-8000-00000000000A","title":null,"primary":{"name":"x"}})", true, ""},
        {"missing required", R"({"primary":{"name":"x"}})", false, "id"},
        {"null required", R"({"id":null,"primary":{"name":"x"}})", false, "id"},
        {"wrong type", R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","title":3,"primary":{"name":"x"}})", false, "title"},
        {"nested failure", R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","primary":{"name":1}})", false, "primary.name"},
        {"strict inner list", R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","primary":{"name":"x"},"swatches":[{"name":"a"},{"shade":"dark"}]})", false, "swatches[1].name"},
        {"plain enum names no case", R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","primary":{"name":"x","shade":"Dark"}})", false, "primary.shade"},
        {"fallback enum", R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","primary":{"name":"x"},"mood":"wild"})", true, ""},
        {"fallback enum not a string", R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","primary":{"name":"x"},"mood":1})", false, "mood"},
        {"braced uuid", R"({"id":"{6f1c2a3e-0000-4000-8000-00000000000a}","primary":{"name":"x"}})", false, "id"},
        {"date with fraction and offset", R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","primary":{"name":"x"},"createdAt":"2025-01-01T02:00:00.250+02:00"})", true, ""},
        {"bare date", R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","primary":{"name":"x"},"createdAt":"2025-01-01"})", false, "createdAt"},
        {"not an object", R"([1])", false, ""},
    };
    for (const Case& c : cases) {
        auto read = Palette::fromJson(parse(c.json));
        EXPECT_EQ(read.has_value(), c.ok) << c.name;
        // Asking for the error is valid only when there is one, so an unexpected success is
        // reported above and goes no further.
        if (!c.ok && !read.has_value()) {
            EXPECT_EQ(read.error().path, QString::fromLatin1(c.errorPath)) << c.name;
        }
    }
    auto fallback = Palette::fromJson(parse(R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","primary":{"name":"x"},"mood":"wild"})"));
    EXPECT_EQ(fallback->mood, Mood::other);
    auto dated = Palette::fromJson(parse(R"({"id":"6f1c2a3e-0000-4000-8000-00000000000a","primary":{"name":"x"},"createdAt":"2025-01-01T02:00:00.250+02:00"})"));
    // 02:00 at an offset of +02:00 is midnight UTC, and the written form leaves out the quarter
    // second.
    EXPECT_EQ(TextForms::isoDateText(*dated->createdAt), QStringLiteral("2025-01-01T00:00:00Z"));
}

TEST(JsonTest, lossyCollectionKeepsGoodElementsInOrder)
{
    // Only the first and last elements are whole swatches. The second lacks its name and the next
    // three are no objects, which makes four dropped.
    const QByteArray file = R"([{"name":"a"}, {"shade":"dark"}, null, 7, "x", {"name":"c","shade":"dark"}])";
    auto read = Json::readLossyDocument<Swatch>(file);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->values.size(), 2);
    EXPECT_EQ(read->values[0].name, QStringLiteral("a"));
    EXPECT_EQ(read->values[1].name, QStringLiteral("c"));
    EXPECT_EQ(read->dropped, 4);

    // A list with nothing usable still reads, as an empty one. A document that is no list, or is
    // broken off, fails as a whole.
    EXPECT_TRUE(Json::readLossyDocument<Swatch>("[]")->values.isEmpty());
    EXPECT_TRUE(Json::readLossyDocument<Swatch>("[1,2]")->values.isEmpty());
    EXPECT_FALSE(Json::readLossyDocument<Swatch>(R"({"name":"a"})").has_value());
    EXPECT_FALSE(Json::readLossyDocument<Swatch>("[{").has_value());
}

TEST(JsonTest, numbersKeepTheirKind)
{
    // This is 2^53 + 1, which a double cannot hold, so the check fails if the number passes
    // through one on the way.
    EXPECT_EQ(Json::read<qint64>(QJsonValue(qint64(9007199254740993LL))).value(), 9007199254740993LL);
    // A number with a fraction is refused rather than rounded, while 2.0 counts as the integer 2.
    EXPECT_FALSE(Json::read<int>(QJsonValue(1.5)).has_value());
    EXPECT_EQ(Json::read<int>(QJsonValue(2.0)).value(), 2);
    EXPECT_FALSE(Json::read<bool>(QJsonValue(1)).has_value());
    EXPECT_DOUBLE_EQ(Json::read<double>(QJsonValue(3)).value(), 3.0);
    EXPECT_FALSE(Json::read<QByteArray>(QJsonValue(QStringLiteral("not*base64"))).has_value());
}

TEST(JsonTest, numbersThatAreNotFiniteNeverReachAFile)
{
    // Has to exist before the puts below, so that it catches what they log.
    Log::Capture capture;
    QJsonObject o;
    Json::put(o, QStringLiteral("required"), std::nan(""));
    Json::put(o, QStringLiteral("optional"), std::optional<double>(INFINITY));
    Json::put(o, QStringLiteral("list"), QList<double>{1.5, -INFINITY});
    // A required number becomes 0, an optional one is left out, and a list element becomes 0 so
    // that the others keep their places. QJsonObject sorts its keys, hence list before required.
    EXPECT_EQ(Json::serialize(o, false), QByteArray(R"({"list":[1.5,0],"required":0})"));
    EXPECT_TRUE(capture.contains(QStringLiteral("\"optional\" was not a finite number")));
}

TEST(JsonTest, aDocumentNestedPastTheDeepestLevelDoesNotRead)
{
    // Builds nothing but brackets, so depth is exactly the number of levels.
    const auto arrays = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    EXPECT_TRUE(Json::parse(arrays(Json::kDeepestNesting)).has_value());
    // Brackets inside texts do not count.
    EXPECT_TRUE(Json::parse("[\"" + QByteArray(200, '[') + "\\\"{\"]").has_value());
    // Past Qt's own limit too, which its parser names.
    for (const int depth : {Json::kDeepestNesting + 1, 257, 2000}) {
        // The object is a level itself, so depth - 1 arrays inside it make depth levels in all.
        const auto parsed = Json::parse("{\"theme\": " + arrays(depth - 1) + "}");
        ASSERT_FALSE(parsed.has_value()) << depth;
        EXPECT_TRUE(parsed.error().description().startsWith(QStringLiteral("nested deeper than 64 levels at offset ")))
            << depth << ": " << parsed.error().description().toStdString();
    }
    // The text before the first bracket takes offsets 0 to 9. With the object as level 1, the 64th
    // bracket opens level 65, and it stands at 10 + 63 = 73.
    EXPECT_EQ(Json::parse("{\"theme\": " + arrays(Json::kDeepestNesting) + "}").error().description(),
              QStringLiteral("nested deeper than 64 levels at offset 73"));
}

TEST(JsonTest, aCompactedTextKeepsEveryTokenAsItWas)
{
    EXPECT_EQ(Json::compacted(" {\n \"a b\" : [ 1.50e0 , \"x \\\" \\\\\" ,\tnull ],\r\n \"\\u00e9\": {} } "),
              QByteArray("{\"a b\":[1.50e0,\"x \\\" \\\\\",null],\"\\u00e9\":{}}"));
}
