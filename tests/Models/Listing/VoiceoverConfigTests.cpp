/*
 * Checks that voiceover settings fill absent keys with defaults, survive a round trip, and fail as
 * a whole when one part or type is wrong. Reading is tolerant about missing top-level keys but
 * strict about the contents of a section.
 */
#include "Models/Listing/VoiceoverConfig.h"

#include <gtest/gtest.h>

namespace {

std::expected<VoiceoverConfig, JsonError> readConfig(const char* json)
{
    return VoiceoverConfig::fromJson(Json::parse(json)->object());
}

}  // namespace

TEST(VoiceoverConfigTest, anEmptyObjectReadsAsTheDefaults)
{
    auto config = readConfig("{}");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(*config, VoiceoverConfig());
    EXPECT_EQ(config->voiceID, QStringLiteral("21m00Tcm4TlvDq8ikWAM"));
    EXPECT_EQ(config->tone, QStringLiteral("warm"));
    EXPECT_EQ(config->language, QStringLiteral("english"));
    EXPECT_TRUE(config->spokenCaptions);
    EXPECT_TRUE(config->sections.isEmpty());

    const QJsonObject written = toJson(VoiceoverConfig());
    // The two optional values, startAtShot and trackPath, are left out while unset; an empty
    // section list is still written. QJsonObject returns its keys sorted.
    EXPECT_EQ(written.keys(), QStringList({"language", "script", "sections", "spokenCaptions", "tone", "voiceID", "writerNotes"}));
    EXPECT_TRUE(written.value(QStringLiteral("sections")).isArray());
}

TEST(VoiceoverConfigTest, valuesSurviveARoundTripAndEmptyTextsAreKept)
{
    VoiceoverConfig config;
    config.script = QStringLiteral("Welcome home.");
    config.voiceID = QString();  // an empty string is a value, not a missing one
    config.tone = QStringLiteral("whimsical");
    config.spokenCaptions = false;
    config.startAtShot = 2;
    config.trackPath = QStringLiteral("/music/vo.m4a");
    VOSection part;
    part.role = QStringLiteral("epilogue");
    part.script = QStringLiteral("Call today.");
    part.startAtShot = 7;
    config.sections = {part};

    auto read = VoiceoverConfig::fromJson(toJson(config));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, config);
    // A role is kept as text, so "epilogue" survives the round trip although it matches no VORole.
    // Conversion to the enum is a separate step that may yield nothing.
    EXPECT_FALSE(enumFromStored<VORole>(read->sections[0].role).has_value());
    EXPECT_EQ(enumFromStored<VORole>(u"close"), VORole::close);
}

TEST(VoiceoverConfigTest, aBrokenPartOrWrongTypeFailsTheConfiguration)
{
    // The first section lacks startAtShot and the second lacks its id; either is enough to refuse
    // everything. A fractional shot number is refused, not rounded.
    const char* failing[] = {
        R"({"sections":[{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","role":"tour","script":""}]})",
        R"({"sections":[{"role":"tour","script":"","startAtShot":0}]})",
        R"({"spokenCaptions":"yes"})",
        R"({"startAtShot":1.5})",
        R"({"sections":{}})",
    };
    for (const char* json : failing)
        EXPECT_FALSE(readConfig(json).has_value()) << json;
    // Null is accepted for these two keys, unlike a value of the wrong type.
    EXPECT_TRUE(readConfig(R"({"script":null,"trackPath":null})").has_value());
}
