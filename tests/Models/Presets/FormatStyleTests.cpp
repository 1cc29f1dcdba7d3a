/*
 * Pins down how a video style behaves for each render format: its built-in values, the preset name
 * it reports, and how it is read from and written to JSON. Most cases start from a built-in style
 * or from a minimal JSON object, change one thing, and compare the outcome, often as a whole
 * struct. Reading returns either a style or an error that carries the path of the offending key.
 * The tests share no mutable state, so their order does not matter.
 */
#include "Models/Presets/FormatStyle.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Must list the same keys that requiredOnly() inserts. The missing-key test removes them one at a
// time, so a key added only to that object would go untested, and a key added only here would
// remove nothing and leave a style that still reads.
const char* const requiredKeys[] = {"clipDuration", "transitionStyle", "transitionDuration", "cutOnBeats",
                                    "motionEnergy", "cardStyle",       "cardDuration"};

// A style object holding only the required keys, with the vertical built-in values.
QJsonObject requiredOnly()
{
    QJsonObject o;
    o.insert(QStringLiteral("clipDuration"), 2.0);
    o.insert(QStringLiteral("transitionStyle"), QStringLiteral("cut"));
    o.insert(QStringLiteral("transitionDuration"), 0.0);
    o.insert(QStringLiteral("cutOnBeats"), true);
    o.insert(QStringLiteral("motionEnergy"), QStringLiteral("energetic"));
    o.insert(QStringLiteral("cardStyle"), QStringLiteral("bold"));
    o.insert(QStringLiteral("cardDuration"), 2.0);
    return o;
}

TEST(FormatStyleTest, builtInStylePerFormat)
{
    // Vertical and portrait hold identical values. The ririv row differs from them only in its
    // pacing recipe, while ping has shorter clips and cards and does not cut on beats.
    const struct {
        RenderFormat format;
        double clip, pair;
        TransitionStyle transition;
        double transitionDuration;
        bool beats;
        MotionEnergy energy;
        CardStyle card;
        double cardDuration;
        CaptionStyle caption;
        PacingRecipe pacing;
    } rows[] = {
        {RenderFormat::horizontal16x9, 4.5, 10.0, TransitionStyle::crossfade, 0.6, true, MotionEnergy::calm,
         CardStyle::elegant, 3.5, CaptionStyle::lowerThird, PacingRecipe::standard},
        {RenderFormat::vertical9x16, 2.0, 6.0, TransitionStyle::cut, 0.0, true, MotionEnergy::energetic,
         CardStyle::bold, 2.0, CaptionStyle::sceneCaption, PacingRecipe::standard},
        {RenderFormat::portrait4x5, 2.0, 6.0, TransitionStyle::cut, 0.0, true, MotionEnergy::energetic,
         CardStyle::bold, 2.0, CaptionStyle::sceneCaption, PacingRecipe::standard},
        {RenderFormat::ririv9x16, 2.0, 6.0, TransitionStyle::cut, 0.0, true, MotionEnergy::energetic,
         CardStyle::bold, 2.0, CaptionStyle::sceneCaption, PacingRecipe::ririv},
        {RenderFormat::ping9x16, 1.0, 6.0, TransitionStyle::cut, 0.0, false, MotionEnergy::energetic,
         CardStyle::bold, 1.5, CaptionStyle::sceneCaption, PacingRecipe::standard},
    };
    for (const auto& row : rows) {
        // Filled by position, so the order must follow the field order of FormatStyle.
        // Neighbouring doubles such as clip and pair would swap without a compile error. The last
        // five values are written out here because they are the same for all formats.
        const FormatStyle expected{row.clip,        row.pair,
                                   row.transition,  row.transitionDuration,
                                   row.beats,       row.energy,
                                   row.card,        row.cardDuration,
                                   row.caption,     row.pacing,
                                   std::nullopt,    CardEntrance::fade,
                                   0,               IntroPresentation::card,
                                   IntroBackdrop::scrim};
        // The stored format name goes into the message because every row fails on this same line.
        EXPECT_EQ(FormatStyle::defaultFor(row.format), expected) << enumStored(row.format).toStdString();
    }
    // These two styles differ only in the pacing recipe, so the pair shows that the recipe decides
    // the answer and the clip length does not.
    EXPECT_TRUE(FormatStyle::defaultFor(RenderFormat::ririv9x16).isPulsePaced());
    EXPECT_FALSE(FormatStyle::defaultFor(RenderFormat::vertical9x16).isPulsePaced());
}

TEST(FormatStyleTest, presetNameNamesOnlyUnchangedBuiltIns)
{
    // Two formats may share a name when their values are equal, as both Reel formats do. Ririv has
    // the same numbers as Reel and still gets its own name, so the recipe must take part in the
    // match.
    EXPECT_EQ(FormatStyle::defaultFor(RenderFormat::horizontal16x9).presetName(), QStringLiteral("Cinematic"));
    EXPECT_EQ(FormatStyle::defaultFor(RenderFormat::vertical9x16).presetName(), QStringLiteral("Reel"));
    EXPECT_EQ(FormatStyle::defaultFor(RenderFormat::portrait4x5).presetName(), QStringLiteral("Reel"));
    EXPECT_EQ(FormatStyle::defaultFor(RenderFormat::ririv9x16).presetName(), QStringLiteral("Ririv"));
    EXPECT_EQ(FormatStyle::defaultFor(RenderFormat::ping9x16).presetName(), QStringLiteral("Ping"));

    // Each change alters a single field. A pairSeconds of 10.0 is a valid built-in value, but for
    // the horizontal format, so it still turns Reel into Custom. The last change moves
    // clipDuration by 0.0000001, which means the match has to be exact, with no tolerance for
    // doubles.
    const FormatStyle reel = FormatStyle::defaultFor(RenderFormat::vertical9x16);
    const std::function<void(FormatStyle&)> changes[] = {
        [](FormatStyle& s) { s.cardEntrance = CardEntrance::cascade; },
        [](FormatStyle& s) { s.cardTypographyID = QStringLiteral("classic"); },
        [](FormatStyle& s) { s.introAfterShot = 1; },
        [](FormatStyle& s) { s.introPresentation = IntroPresentation::overTitle; },
        [](FormatStyle& s) { s.introBackdrop = IntroBackdrop::blur; },
        [](FormatStyle& s) { s.pairSeconds = 10.0; },
        [](FormatStyle& s) { s.clipDuration = 2.0000001; },
    };
    for (const auto& change : changes) {
        // A fresh copy for each change keeps the edits from adding up, so every "Custom" is earned
        // by one field alone.
        FormatStyle changed = reel;
        change(changed);
        EXPECT_EQ(changed.presetName(), QStringLiteral("Custom"));
    }
}

TEST(FormatStyleTest, requiredKeysOnlyReadWithTheDocumentedDefaults)
{
    auto style = FormatStyle::fromJson(requiredOnly());
    ASSERT_TRUE(style) << style.error().description().toStdString();
    // The optional defaults are fixed and do not follow the other values. The object carries the
    // vertical numbers, yet 10.0 and lowerThird are what the horizontal built-in uses.
    EXPECT_EQ(style->pairSeconds, 10.0);
    EXPECT_EQ(style->captionStyle, CaptionStyle::lowerThird);
    EXPECT_EQ(style->pacingRecipe, PacingRecipe::standard);
    EXPECT_EQ(style->cardTypographyID, std::nullopt);
    EXPECT_EQ(style->cardEntrance, CardEntrance::fade);
    EXPECT_EQ(style->introAfterShot, 0);
    EXPECT_EQ(style->introPresentation, IntroPresentation::card);
    EXPECT_EQ(style->introBackdrop, IntroBackdrop::scrim);

    // A vertical style without "pairSeconds" reads 10, not the lane's 6, and is no longer Reel.
    QJsonObject vertical = toJson(FormatStyle::defaultFor(RenderFormat::vertical9x16));
    // Starting from the full encoded style keeps the caption and every other field at its Reel
    // value, so the missing pairSeconds is the sole cause of the changed name.
    vertical.remove(QStringLiteral("pairSeconds"));
    auto read = FormatStyle::fromJson(vertical);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pairSeconds, 10.0);
    EXPECT_EQ(read->presetName(), QStringLiteral("Custom"));
}

TEST(FormatStyleTest, missingOrNullRequiredKeyFailsTheStyle)
{
    for (const char* key : requiredKeys) {
        QJsonObject missing = requiredOnly();
        missing.remove(QString::fromLatin1(key));
        auto read = FormatStyle::fromJson(missing);
        // Stops the test when reading succeeds, since there is then no error to take the path
        // from.
        ASSERT_FALSE(read) << key;
        // The style is the root value here, so the path is the bare key with no parent in front.
        EXPECT_EQ(read.error().path, QString::fromLatin1(key));

        // A required key set to null fails just like a missing one, whereas null on an optional
        // key selects its default.
        QJsonObject null = requiredOnly();
        null.insert(QString::fromLatin1(key), QJsonValue::Null);
        EXPECT_FALSE(FormatStyle::fromJson(null)) << key;
    }
}

TEST(FormatStyleTest, nullOptionalTakesItsDefaultButABadValueFailsTheStyle)
{
    QJsonObject nulls = requiredOnly();
    for (const char* key : {"pairSeconds", "captionStyle", "cardTypographyID", "cardEntrance", "introAfterShot"})
        nulls.insert(QString::fromLatin1(key), QJsonValue::Null);
    auto withNulls = FormatStyle::fromJson(nulls);
    ASSERT_TRUE(withNulls);
    // Comparing with the object that lacks these keys shows that null and absent mean the same.
    EXPECT_EQ(*withNulls, *FormatStyle::fromJson(requiredOnly()));

    // Each row puts one bad value into an otherwise valid object. Optional keys are no more
    // forgiving than required ones: an unknown name, a name in the wrong case such as "Fade", a
    // fraction for an integer and a number stored as text all fail instead of falling back to the
    // default.
    const struct {
        const char* key;
        QJsonValue value;
    } bad[] = {
        {"captionStyle", QStringLiteral("ticker")},
        {"cardEntrance", QStringLiteral("Fade")},
        {"introBackdrop", QStringLiteral("vignette")},
        {"motionEnergy", QStringLiteral("wild")},
        {"transitionStyle", QStringLiteral("wipe")},
        {"cutOnBeats", QStringLiteral("yes")},
        {"introAfterShot", 1.5},
        {"cardTypographyID", 7},
        {"pairSeconds", QStringLiteral("6")},
    };
    for (const auto& row : bad) {
        QJsonObject o = requiredOnly();
        o.insert(QString::fromLatin1(row.key), row.value);
        EXPECT_FALSE(FormatStyle::fromJson(o)) << row.key;
    }
    // The root must be an object. A string that happens to be a preset name is not looked up.
    EXPECT_FALSE(FormatStyle::fromJson(QJsonValue(QStringLiteral("Cinematic"))));
}

TEST(FormatStyleTest, theMontageRecipeReadsUnderItsOldNameAndIsWrittenUnderItsNewOne)
{
    // An empty read column means that decoding must fail. Both "pulse" and "ririv" give the same
    // recipe, but "Pulse" does not, so the old name is matched by exact case too.
    const struct {
        const char* stored;
        std::optional<PacingRecipe> read;
    } rows[] = {{"pulse", PacingRecipe::ririv}, {"ririv", PacingRecipe::ririv}, {"standard", PacingRecipe::standard},
                {"Pulse", std::nullopt}, {"strobe", std::nullopt}};
    for (const auto& row : rows) {
        QJsonObject o = requiredOnly();
        o.insert(QStringLiteral("pacingRecipe"), QString::fromLatin1(row.stored));
        const auto style = FormatStyle::fromJson(o);
        // Success and failure must agree with the table before either optional is dereferenced
        // below.
        ASSERT_EQ(style.has_value(), row.read.has_value()) << row.stored;
        if (!style)
            continue;
        EXPECT_EQ(style->pacingRecipe, *row.read) << row.stored;
        // A style read from "pulse" is written back with the ririv name, so saving moves old data
        // to the new spelling.
        EXPECT_EQ(toJson(*style).value(QStringLiteral("pacingRecipe")).toString(), enumStored(*row.read)) << row.stored;
    }
}

TEST(FormatStyleTest, encodingWritesTypographyOnlyWhenSetAndRoundTrips)
{
    const FormatStyle cinematic = FormatStyle::defaultFor(RenderFormat::horizontal16x9);
    const QJsonObject written = toJson(cinematic);
    // The struct has 15 fields, and the unset typography is left out instead of being written as
    // null, which leaves 14 keys.
    EXPECT_EQ(written.size(), 14);
    EXPECT_FALSE(written.contains(QStringLiteral("cardTypographyID")));
    auto read = FormatStyle::fromJson(written);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, cinematic);
    EXPECT_EQ(read->presetName(), QStringLiteral("Cinematic"));

    // Sets the five fields that every built-in leaves at the same value, so a key lost in writing
    // or reading shows up in the comparison below.
    FormatStyle custom = FormatStyle::defaultFor(RenderFormat::ping9x16);
    custom.cardTypographyID = QStringLiteral("signature");
    custom.cardEntrance = CardEntrance::writeOn;
    custom.introAfterShot = 3;
    custom.introPresentation = IntroPresentation::overTitle;
    custom.introBackdrop = IntroBackdrop::blur;
    const QJsonObject customJson = toJson(custom);
    EXPECT_EQ(customJson.size(), 15);
    EXPECT_EQ(customJson.value(QStringLiteral("introPresentation")), QJsonValue(QStringLiteral("overTitle")));
    // Holds only when reading succeeded and the style it gave is equal, so no separate success
    // check is needed.
    EXPECT_EQ(FormatStyle::fromJson(customJson), custom);
    EXPECT_NE(qHash(custom), qHash(FormatStyle::defaultFor(RenderFormat::ping9x16)));
}

}  // namespace
