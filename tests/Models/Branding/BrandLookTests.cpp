/*
 * Checks the JSON reading and writing of the theme, the logo set and the voice, and how one voice
 * is merged into another. The three types differ in strictness: a theme fills missing keys with
 * defaults, a logo set treats its variants as optional, and a voice insists on all of its keys. A
 * value of the wrong type makes the whole read fail in the cases tried here, rather than falling
 * back to a default.
 */
#include "Models/Branding/BrandVoice.h"
#include "Models/Branding/BrandingTheme.h"
#include "Models/Branding/LogoSet.h"
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

using namespace BrandFixtures;

namespace {

// Key phrases come before tone, so a case that sets the tone alone has to pass an empty list
// first.
BrandVoice voice(const QString& summary, const QString& tagline, const QList<QString>& keyPhrases = {},
                 const QList<QString>& tone = {})
{
    BrandVoice v;
    v.summary = summary;
    v.tagline = tagline;
    v.keyPhrases = keyPhrases;
    v.toneAttributes = tone;
    return v;
}

}  // namespace

TEST(BrandingThemeTest, emptyObjectReadsAsNeutralAndWritesEveryKeyButFont)
{
    auto theme = BrandingTheme::fromJson(QJsonObject());
    ASSERT_TRUE(theme);
    EXPECT_EQ(*theme, BrandingTheme{});
    EXPECT_EQ(theme->primaryColorHex, "#101114");
    EXPECT_EQ(theme->accentColorHex, "#C9A227");
    // QJsonObject keeps its keys sorted, hence the alphabetical list. The font name is left out
    // because it is unset, whereas the empty trim colour is still written.
    EXPECT_EQ(keys(toJson(*theme)),
              QStringList({"accentColorHex", "background", "backgroundMode", "primaryColorHex", "trimColorHex"}));
}

TEST(BrandingThemeTest, readsMissingAndNullKeysAsDefaultsAndKeepsAnEmptyFontName)
{
    // Covers three different inputs: a null mode reads as the default, the missing trim colour
    // reads as empty text, and an empty font name is kept as a value instead of becoming "no
    // font".
    auto theme = BrandingTheme::fromJson(object(R"({"backgroundMode": null, "fontName": "", "background": "aurora"})"));
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->backgroundMode, CardBackgroundMode::brand);
    EXPECT_EQ(theme->trimColorHex, "");
    EXPECT_EQ(theme->background, CardBackground::aurora);
    ASSERT_TRUE(theme->fontName);
    EXPECT_EQ(*theme->fontName, "");
    EXPECT_EQ(roundTrip(*theme), *theme);
}

TEST(BrandingThemeTest, rejectsUnknownCasesAndWrongTypes)
{
    // Case texts match exactly, so "Aurora" fails although "aurora" is accepted above. Unlike a
    // null, an unknown text does not fall back to the default.
    for (const char* json : {R"({"background": "sparkle"})", R"({"background": "Aurora"})",
                             R"({"backgroundMode": "grey"})", R"({"primaryColorHex": 16})",
                             R"({"fontName": false})"}) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(BrandingTheme::fromJson(object(json)));
    }
    EXPECT_FALSE(BrandingTheme::fromJson(QJsonValue(3)));
}

TEST(LogoSetTest, emptyObjectRoundTripsAsEmptyAndVariantsAreOptional)
{
    auto empty = LogoSet::fromJson(QJsonObject());
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, LogoSet{});
    EXPECT_TRUE(toJson(*empty).isEmpty());

    // A null variant reads as absent and is then not written back, so the key "reversed"
    // disappears after one round trip.
    auto some = LogoSet::fromJson(object(R"({"square": {"path": "/a/sq.png"}, "reversed": null})"));
    ASSERT_TRUE(some);
    EXPECT_EQ(some->square, ref("/a/sq.png"));
    EXPECT_FALSE(some->reversed);
    EXPECT_EQ(keys(toJson(*some)), QStringList({"square"}));

    // A variant that is present must be a readable reference: without a path it fails the whole
    // set instead of being skipped.
    EXPECT_FALSE(LogoSet::fromJson(object(R"({"landscape": {"displayName": "x"}})")));
}

TEST(BrandVoiceTest, allSixKeysAreRequired)
{
    // A written default voice serves as the complete object from which the loop below removes one
    // key at a time.
    const QJsonObject full = toJson(BrandVoice{});
    EXPECT_EQ(keys(full),
              QStringList({"keyPhrases", "positioning", "summary", "tagline", "targetMarket", "toneAttributes"}));
    auto empty = BrandVoice::fromJson(full);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    for (const QString& key : full.keys()) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject missing = full;
        missing.remove(key);
        EXPECT_FALSE(BrandVoice::fromJson(missing));
    }
    QJsonObject wrong = full;
    // The elements of a list are checked too; a number among the phrases is not turned into text.
    wrong.insert("keyPhrases", QJsonArray({1}));
    EXPECT_FALSE(BrandVoice::fromJson(wrong));
}

TEST(BrandVoiceTest, isEmptyDoesNotTrim)
{
    EXPECT_TRUE(BrandVoice{}.isEmpty());
    // A single space, or a list holding one empty text, already makes the voice non-empty. That is
    // looser than merging, where a blank text counts as nothing.
    EXPECT_FALSE(voice(" ", "").isEmpty());
    EXPECT_FALSE(voice("", "", {}, {""}).isEmpty());
}

TEST(BrandVoiceTest, mergingTakesNonBlankTextsAndNonEmptyListsWhole)
{
    // The tagline is empty and the other fields are filled, so the rows can show both a gap being
    // filled and a value being replaced.
    const BrandVoice existing = voice("Quiet luxury", "", {"a", "b"}, {"warm"});
    // Texts are trimmed only to decide whether they are blank: "  Bold  " wins and keeps its
    // spaces. Lists are judged by length alone, so {"c"} replaces {"a", "b"} whole, and a list of
    // one empty text still replaces {"warm"}.
    struct Case {
        const char* name;
        BrandVoice incoming;
        BrandVoice expected;
    } cases[] = {
        {"blank incoming keeps all", voice(" \n\t ", ""), existing},
        {"tagline joins the summary", voice("", "Home, first"), voice("Quiet luxury", "Home, first", {"a", "b"}, {"warm"})},
        {"untrimmed summary wins", voice("  Bold  ", ""), voice("  Bold  ", "", {"a", "b"}, {"warm"})},
        {"one phrase replaces two", voice("", "", {"c"}), voice("Quiet luxury", "", {"c"}, {"warm"})},
        {"a list of one empty text counts", voice("", "", {}, {""}), voice("Quiet luxury", "", {"a", "b"}, {""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(existing.merging(c.incoming), c.expected);
    }
}
