/*
 * Checks the short code and the caption made from a media tag, and the tag's JSON form. Code and
 * caption both prefer the sub over the zone, but they treat the other fields differently: the code
 * uses index and orientation, the caption uses the room text first. Letter case matters
 * throughout, and a tag with no known caption gives an empty optional instead of a guess.
 */
#include "Models/Listing/MediaTag.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// label, source and confidence keep their defaults, so tests that need them set them afterwards.
MediaTag tag(const QString& zone, std::optional<QString> sub = {}, std::optional<qint64> index = {},
             std::optional<QString> orientation = {}, std::optional<QString> room = {})
{
    MediaTag t;
    t.zone = zone;
    t.sub = std::move(sub);
    t.index = index;
    t.orientation = std::move(orientation);
    t.room = std::move(room);
    return t;
}

// Malformed text would parse to an empty object and show up as a missing key, so the rows below
// must be valid JSON.
std::expected<MediaTag, JsonError> read(const char* json)
{
    return MediaTag::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

}  // namespace

TEST(MediaTagTest, code)
{
    struct Case {
        MediaTag tag;
        const char* code;
    };
    // The sub replaces the zone, and the index is padded to two digits but never cut: 0 gives
    // "_00" and 123 gives "_123". Only an exact "V" is appended, so "v" and "H" leave no trace,
    // and without an index the underscore goes too, as in "DV".
    const Case cases[] = {
        {tag("K", {}, 1, "V"), "K_01V"},
        {tag("P", "PB", 2), "PB_02"},
        {tag("E"), "E"},
        {tag("K", {}, 12, "v"), "K_12"},
        {tag("K", {}, 123, "H"), "K_123"},
        {tag("L", {}, 0), "L_00"},
        {tag("D", {}, {}, "V"), "DV"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tag.code(), QString::fromLatin1(c.code)) << c.code;
}

TEST(MediaTagTest, captionText)
{
    struct Case {
        MediaTag tag;
        std::optional<QString> caption;
    };
    // A non-empty room wins and is capitalised word by word with its inner spaces kept. After that
    // the sub is looked up, then the zone: "pb" is not a known sub, so the tag falls back to
    // "Primary Suite" of zone P. The pair R and RI gives no caption at all.
    const Case cases[] = {
        {tag("X", {}, {}, {}, "master bath"), "Master Bath"},
        {tag("K", {}, {}, {}, "gUEST  suite"), "Guest  Suite"},
        {tag("K", {}, {}, {}, ""), "Kitchen"},
        {tag("R", "RI"), std::nullopt},
        {tag("P", "PB"), "Primary Bath"},
        {tag("P", "PC"), "Primary Closet"},
        {tag("L", "LD"), "Dining"},
        {tag("P", "pb"), "Primary Suite"},
        {tag("S"), std::nullopt},
        {tag("F"), std::nullopt},
        {tag("X"), std::nullopt},
        {tag("k"), std::nullopt},
        {tag("N"), "The Neighborhood"},
        {tag("B"), "Barns & Improvements"},
        {tag("W"), "Water & Land"},
        {tag("D"), "Aerial View"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tag.captionText(), c.caption) << c.tag.code().toStdString();

    // A label does not stand in for a missing caption.
    MediaTag labelled = tag("S");
    labelled.label = QStringLiteral("Pool");
    EXPECT_EQ(labelled.captionText(), std::nullopt);
}

TEST(MediaTagTest, jsonRoundTripWritesOptionalsOnlyWhenSet)
{
    MediaTag full = tag("P", "PB", 2, "V", "Primary bath");
    full.label = QStringLiteral("vanity");
    full.source = MediaTag::Source::vision;
    full.confidence = 0.625;
    MediaTag bare = tag("E");
    bare.source = MediaTag::Source::filename;

    for (const MediaTag& t : {full, bare}) {
        auto back = MediaTag::fromJson(toJson(t));
        ASSERT_TRUE(back.has_value()) << back.error().description().toStdString();
        EXPECT_EQ(*back, t);
    }
    const QJsonObject written = toJson(bare);
    // source and confidence are written even for a bare tag, because reading requires them.
    EXPECT_EQ(written.keys(), (QStringList{"confidence", "source", "zone"}));
    EXPECT_EQ(written.value("source").toString(), QStringLiteral("filename"));
    // The repeated tag collapses, which needs hashing and equality to agree.
    EXPECT_EQ(QSet<MediaTag>({full, bare, full}).size(), 2);
}

TEST(MediaTagTest, jsonReading)
{
    auto minimal = read(R"({"zone":"K","source":"xmp","confidence":0.5,"extra":1})");
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->index, std::nullopt);
    EXPECT_EQ(minimal->source, MediaTag::Source::xmp);

    // An explicit null reads like an absent key, and a whole number is accepted as confidence.
    auto nulls = read(R"({"zone":"K","sub":null,"index":null,"source":"manual","confidence":1})");
    ASSERT_TRUE(nulls.has_value());
    EXPECT_EQ(nulls->sub, std::nullopt);

    struct Case {
        const char* json;
        const char* path;
    };
    // Each row breaks one key and names it. Optional keys may be absent, but a present one must
    // have the right type, so index 1.5 fails instead of being rounded.
    const Case failures[] = {
        {R"({"zone":"K","source":"xmp"})", "confidence"},
        {R"({"source":"xmp","confidence":1})", "zone"},
        {R"({"zone":"K","confidence":1})", "source"},
        {R"({"zone":"K","source":"Manual","confidence":1})", "source"},
        {R"({"zone":"K","source":"xmp","confidence":"1"})", "confidence"},
        {R"({"zone":"K","index":1.5,"source":"xmp","confidence":1})", "index"},
        {R"({"zone":"K","room":3,"source":"xmp","confidence":1})", "room"},
    };
    for (const Case& c : failures) {
        auto result = read(c.json);
        // Stops the test here because error() may be called only on a failed result.
        ASSERT_FALSE(result.has_value()) << c.json;
        EXPECT_EQ(result.error().path, QString::fromLatin1(c.path)) << c.json;
    }
}
