/*
 * Checks the JSON form of thumbnail settings: the tagged hero source, the configuration around it,
 * and the stored switches for the two orientations. Sources are strict, needing one known case key
 * with its complete payload, and a failure there carries up through the hero to the whole
 * configuration. Absent top-level keys fall back to defaults instead.
 */
#include "Models/Listing/ThumbnailConfig.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

namespace {

// The text has to be valid JSON, since the parse result is dereferenced with no check.
std::expected<ThumbnailHero::Source, JsonError> readSource(const char* json)
{
    return ThumbnailHero::sourceFromJson(Json::parse(json)->object());
}

}  // namespace

TEST(ThumbnailConfigTest, sourcesHaveExactlyOneCaseKey)
{
    auto still = readSource(R"({"still":{"path":"/a.jpg"},"note":1})");
    ASSERT_TRUE(still.has_value());
    EXPECT_EQ(std::get<ThumbnailHero::Still>(*still).path, QStringLiteral("/a.jpg"));

    // Just the known case names are counted: the extra "note" above does no harm, while "other"
    // counts as zero cases. Two cases and none give the same message.
    for (const char* json : {R"({"still":{"path":"/a"},"external":{"_0":{"path":"/b"}}})", "{}", R"({"other":{}})"}) {
        auto read = readSource(json);
        ASSERT_FALSE(read.has_value()) << json;
        EXPECT_EQ(read.error().message, QStringLiteral("Invalid number of keys found, expected one.")) << json;
    }
    // A known case still fails when its payload is incomplete: the frame lacks its time, the
    // external file its path.
    EXPECT_FALSE(readSource(R"({"videoFrame":{"path":"/v.mov"}})").has_value());
    EXPECT_FALSE(readSource(R"({"external":{"_0":{"displayName":"x"}}})").has_value());
}

TEST(ThumbnailConfigTest, everySourceShapeRoundTrips)
{
    ThumbnailConfig config;
    config.headline = QStringLiteral("Just Listed");
    config.showAgentPhoto = false;
    config.pattern = QStringLiteral("priceBanner");
    config.heroes = {
        ThumbnailHero{QUuid::createUuid(), ThumbnailHero::Still{QStringLiteral("/a.jpg")}, 0.4},
        ThumbnailHero{QUuid::createUuid(), ThumbnailHero::VideoFrame{QStringLiteral("/v.mov"), 2.5}, std::nullopt},
        ThumbnailHero{QUuid::createUuid(), ThumbnailHero::External{FileRef{QStringLiteral("/x.png"), QByteArray("b"), std::nullopt}}, std::nullopt},
    };
    const QJsonObject written = toJson(config);
    // Index 1 is the video frame, which has no crop centre; the key is left out, not written as
    // null.
    const QJsonObject frame = written.value(QStringLiteral("heroes")).toArray().at(1).toObject();
    EXPECT_FALSE(frame.contains(QStringLiteral("cropCenterX")));
    EXPECT_EQ(frame.value(QStringLiteral("source")).toObject().value(QStringLiteral("videoFrame")).toObject().value(QStringLiteral("time")).toDouble(), 2.5);
    auto read = ThumbnailConfig::fromJson(written);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, config);
}

TEST(ThumbnailConfigTest, emptyObjectReadsTolerantlyAndOneBadHeroFailsAll)
{
    auto empty = ThumbnailConfig::fromJson(QJsonObject());
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, ThumbnailConfig());
    const QJsonObject written = toJson(*empty);
    EXPECT_TRUE(written.value(QStringLiteral("heroes")).toArray().isEmpty());
    EXPECT_FALSE(written.contains(QStringLiteral("pattern")));

    // The id is valid, so the empty source alone makes the read fail. The hero is not skipped.
    auto bad = ThumbnailConfig::fromJson(Json::parse(R"({"heroes":[{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","source":{}}]})")->object());
    EXPECT_FALSE(bad.has_value());
}

TEST(ThumbnailDefaultsTest, onlyAStoredBoolCounts)
{
    TempAppRoot root;
    EXPECT_TRUE(ThumbnailDefaults::wants(false));
    // The text "false" is no stored bool, so the horizontal answer stays at its default of true.
    // The vertical key, set next, changes wants(true) and leaves wants(false) alone.
    root.defaults().setString(ThumbnailDefaults::kHorizontalKey, QStringLiteral("false"));
    EXPECT_TRUE(ThumbnailDefaults::wants(false));
    root.defaults().setBool(ThumbnailDefaults::kVerticalKey, false);
    EXPECT_FALSE(ThumbnailDefaults::wants(true));
    EXPECT_TRUE(ThumbnailDefaults::wants(false));
}
