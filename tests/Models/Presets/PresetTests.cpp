/*
 * Follows a reusable look through its life: stored as JSON, read back from current and older
 * layouts, made from a listing, and applied to a listing. One helper builds a filled preset and
 * another a filled Project, with values chosen so that a dropped or misplaced field shows as a
 * difference. The reading tests go through Preset::fromJson, the later ones through Preset::make
 * and Project::applyPreset, and the last one chains all of these.
 */
#include "Models/Presets/Preset.h"
#include "Models/Listing/Project.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// An id is required, so the small objects built below need a well-formed one. The raw JSON
// literals repeat the same text.
const char* const kId = "5A0C9E21-7B3D-4F60-9A11-2C3D4E5F6071";

QJsonObject parse(const char* text)
{
    // The result is dereferenced without a check, so pass only well-formed JSON literals.
    return Json::parse(text)->object();
}

// The style older presets were read with when only flat keys were stored.
FormatStyle olderHorizontal(double clip, TransitionStyle transition, double transitionDuration)
{
    // Filled by position in FormatStyle's field order. This is not today's horizontal built-in: it
    // does not cut on beats and shows cards for 3.0 seconds, where the built-in cuts on beats and
    // uses 3.5. Older presets keep their former look because of that difference.
    return FormatStyle{clip,
                       10.0,
                       transition,
                       transitionDuration,
                       false,
                       MotionEnergy::calm,
                       CardStyle::elegant,
                       3.0,
                       CaptionStyle::lowerThird,
                       PacingRecipe::standard,
                       std::nullopt,
                       CardEntrance::fade,
                       0,
                       IntroPresentation::card,
                       IntroBackdrop::scrim};
}

// Computed during static initialization, before main runs, so defaultFor must not rely on a
// dynamically initialized global from another source file.
const FormatStyle reelDefault = FormatStyle::defaultFor(RenderFormat::vertical9x16);

// Draws a new random id on each call, so two results differ. Tests that compare presets keep one
// result and copy it. All four optional texts are filled, which makes the encoder write every key
// it has.
Preset everyFieldSet()
{
    Preset p;
    p.id = QUuid::createUuid();
    p.name = QStringLiteral("Luxury slow pace");
    p.horizontalStyle.clipDuration = 6.0;
    p.horizontalStyle.cardTypographyID = QStringLiteral("editorial");
    p.verticalStyle.transitionStyle = TransitionStyle::flash;
    p.horizontalMusicTrackPath = QStringLiteral("/music/slow.m4a");
    p.verticalMusicTrackPath = QStringLiteral("/music/fast.m4a");
    p.renderFormats = {RenderFormat::portrait4x5, RenderFormat::horizontal16x9};
    p.voiceoverVoiceID = QStringLiteral("voiceX");
    p.voiceoverTone = QStringLiteral("luxury");
    return p;
}

}  // namespace

TEST(PresetTest, writesItsKeysAndReadsBackEqual)
{
    const Preset p = everyFieldSet();
    const QJsonObject o = toJson(p);
    const QStringList keys = o.keys();
    // Compared as sets, so the test depends on which keys exist and not on their order.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"id", "name", "horizontalStyle", "verticalStyle", "horizontalMusicTrackPath",
                             "verticalMusicTrackPath", "animationEngine", "renderFormats", "voiceoverVoiceID",
                             "voiceoverTone"}));
    // The helper never sets the engine, so this is the default value, and it is written even so.
    EXPECT_EQ(o.value(QStringLiteral("animationEngine")), QJsonValue(QStringLiteral("kenBurns")));
    // The stored array keeps the order of the list, with portrait first.
    EXPECT_EQ(o.value(QStringLiteral("renderFormats")), (QJsonArray{"portrait4x5", "horizontal16x9"}));
    EXPECT_EQ(Preset::fromJson(o), p);

    // Clearing the four optionals takes the ten keys down to six. The empty format list is still
    // written as an empty array: if it were left out, reading would put the two default formats in
    // its place and the round trip would fail.
    Preset bare = p;
    bare.horizontalMusicTrackPath.reset();
    bare.verticalMusicTrackPath.reset();
    bare.voiceoverVoiceID.reset();
    bare.voiceoverTone.reset();
    bare.renderFormats = QList<RenderFormat>();
    const QJsonObject written = toJson(bare);
    EXPECT_EQ(written.size(), 6);
    EXPECT_EQ(written.value(QStringLiteral("renderFormats")), QJsonArray());
    EXPECT_EQ(Preset::fromJson(written), bare);

    // Every field counts for equality and hashing.
    Preset other = p;
    other.voiceoverTone = QStringLiteral("warm");
    EXPECT_NE(other, p);
    EXPECT_NE(qHash(other), qHash(p));
}

TEST(PresetTest, anOlderPresetReadsItsFlatStyleAndSingleMusicFile)
{
    // The vertical style here has one of its seven required keys and would fail if it were
    // decoded, so the successful read shows that it is skipped. The flat clip length of 5.0 is
    // used, while the absent transition keys fall back to a crossfade of 0.3 seconds.
    auto read = Preset::fromJson(parse(R"({"id":"5A0C9E21-7B3D-4F60-9A11-2C3D4E5F6071","name":"Old",
        "musicTrackPath":"/music/old.mp3","clipDuration":5.0,"verticalStyle":{"clipDuration":9}})"));
    ASSERT_TRUE(read.has_value()) << read.error().description().toStdString();
    EXPECT_EQ(read->horizontalMusicTrackPath, QStringLiteral("/music/old.mp3"));
    EXPECT_FALSE(read->verticalMusicTrackPath.has_value());
    EXPECT_EQ(read->horizontalStyle, olderHorizontal(5.0, TransitionStyle::crossfade, 0.3));
    EXPECT_EQ(read->verticalStyle, reelDefault);  // a vertical style without a horizontal one is not read
    // With no format list stored, a preset reads as one horizontal and one vertical format.
    EXPECT_EQ(read->renderFormats, (QList<RenderFormat>{RenderFormat::horizontal16x9, RenderFormat::vertical9x16}));
    EXPECT_EQ(read->animationEngine, AnimationEngine::kenBurns);
    EXPECT_FALSE(read->voiceoverVoiceID || read->voiceoverTone);

    // Writing uses the current layout only, so an older preset is converted the first time it is
    // saved.
    const QJsonObject written = toJson(*read);
    for (const char* key : {"horizontalStyle", "verticalStyle", "horizontalMusicTrackPath"})
        EXPECT_TRUE(written.contains(QString::fromLatin1(key))) << key;
    for (const char* key : {"musicTrackPath", "clipDuration", "transitionDuration", "transitionStyle"})
        EXPECT_FALSE(written.contains(QString::fromLatin1(key))) << key;

    // The reverse case: the transition is stored and the clip length is not. The fallback is 4.0
    // seconds, not the 4.5 of today's horizontal built-in.
    auto flat = Preset::fromJson(parse(R"({"id":"5A0C9E21-7B3D-4F60-9A11-2C3D4E5F6071","name":"Old",
        "transitionStyle":"dipToBlack","transitionDuration":0.8})"));
    ASSERT_TRUE(flat.has_value());
    EXPECT_EQ(flat->horizontalStyle, olderHorizontal(4.0, TransitionStyle::dipToBlack, 0.8));
}

TEST(PresetTest, currentKeysWinOverOlderOnes)
{
    // Holds both layouts at once, with clip lengths of 6.0 and 9.0 and two music paths, so the
    // values read show which key was used.
    QJsonObject o = toJson(everyFieldSet());
    o.insert(QStringLiteral("musicTrackPath"), QStringLiteral("/music/old.mp3"));
    o.insert(QStringLiteral("clipDuration"), 9.0);
    auto read = Preset::fromJson(o);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->horizontalMusicTrackPath, QStringLiteral("/music/slow.m4a"));
    EXPECT_EQ(read->horizontalStyle.clipDuration, 6.0);

    // The older music key never fills the vertical lane.
    o.remove(QStringLiteral("verticalMusicTrackPath"));
    // The older music key is still in the object at this point, which is what gives this check its
    // meaning.
    EXPECT_FALSE(Preset::fromJson(o)->verticalMusicTrackPath.has_value());

    // A horizontal style alone gets the Reel default beside it.
    o.remove(QStringLiteral("verticalStyle"));
    EXPECT_EQ(Preset::fromJson(o)->verticalStyle, reelDefault);
}

TEST(PresetTest, renderFormatsKeepOnlyTheKnownNames)
{
    // Unknown names are dropped without failing the preset. A list left with nothing stays empty
    // and does not turn into the defaults, while null counts as absent and does.
    const struct {
        QJsonValue formats;
        QList<RenderFormat> expected;
    } cases[] = {
        {QJsonArray{"square1x1", "portrait4x5"}, {RenderFormat::portrait4x5}},
        {QJsonArray{"square1x1"}, QList<RenderFormat>()},
        {QJsonArray{}, QList<RenderFormat>()},
        {QJsonValue::Null, {RenderFormat::horizontal16x9, RenderFormat::vertical9x16}},
    };
    for (const auto& c : cases) {
        // An id and a name are enough for a preset to read.
        QJsonObject o{{"id", kId}, {"name", "P"}, {"renderFormats", c.formats}};
        auto read = Preset::fromJson(o);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->renderFormats, c.expected);
    }
}

TEST(PresetTest, readingIsStrictAboutTypes)
{
    // Strictness differs by key. An unknown engine name is accepted, but an unknown transition
    // name is not, and a number in place of either a name or a format fails. Null is fine for the
    // optional texts and fatal for the id. Unlike a lone vertical style, a horizontal style is
    // decoded, so one with only a clip length fails the whole preset.
    const struct {
        const char* key;
        QJsonValue value;
        bool ok;
    } cases[] = {
        {"id", QJsonValue::Null, false},
        {"name", 3, false},
        {"horizontalStyle", QStringLiteral("cinematic"), false},
        {"horizontalStyle", QJsonObject{{"clipDuration", 2.0}}, false},
        {"transitionStyle", QStringLiteral("wipe"), false},
        {"clipDuration", QStringLiteral("5"), false},
        {"musicTrackPath", 1, false},
        {"horizontalMusicTrackPath", QJsonValue::Null, true},
        {"renderFormats", QJsonArray{1}, false},
        {"renderFormats", QStringLiteral("portrait4x5"), false},
        {"animationEngine", QStringLiteral("legacyAIEngine"), true},
        {"animationEngine", 0, false},
        {"voiceoverTone", false, false},
        {"voiceoverVoiceID", QJsonValue::Null, true},
    };
    for (const auto& c : cases) {
        QJsonObject o{{"id", kId}, {"name", "P"}};
        // Inserting replaces an existing key, so the rows for "id" and "name" overwrite the good
        // value set just above.
        o.insert(QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(Preset::fromJson(o).has_value(), c.ok) << c.key;
    }
    EXPECT_FALSE(Preset::fromJson(QJsonObject{{"id", kId}}).has_value());
    EXPECT_FALSE(Preset::fromJson(QJsonValue(QStringLiteral("preset"))).has_value());
}

namespace {

// A listing whose every preset field is away from the defaults, with the two voice-overs apart.
Project dressedListing()
{
    // The ririv and ping values have no counterpart in a preset. They are set so that applying one
    // would be caught if it touched them. The lanes have different voices so that a test can tell
    // which one was taken.
    Project listing;
    listing.id = QUuid::createUuid();
    listing.name = QStringLiteral("12 Elm Street");
    listing.horizontalStyle.clipDuration = 5.5;
    listing.verticalStyle.motionEnergy = MotionEnergy::moderate;
    listing.ririvStyle.clipDuration = 0.7;
    listing.pingStyle.cardDuration = 1.0;
    listing.horizontalMusicTrackPath = QStringLiteral("/music/listing-h.m4a");
    listing.verticalMusicTrackPath = QStringLiteral("/music/listing-v.m4a");
    listing.ririvMusicTrackPath = QStringLiteral("/music/listing-r.m4a");
    listing.renderFormats = {RenderFormat::ririv9x16};
    listing.horizontalVoiceover.voiceID = QStringLiteral("voiceX");
    listing.horizontalVoiceover.tone = QStringLiteral("luxury");
    listing.verticalVoiceover.voiceID = QStringLiteral("voiceY");
    listing.verticalVoiceover.tone = QStringLiteral("energetic");
    listing.horizontalVoiceover.script = QStringLiteral("Welcome home.");
    return listing;
}

}  // namespace

TEST(PresetTest, madeFromAListingCapturesItsLookAndTheCinemaVoice)
{
    const Project listing = dressedListing();
    // Made twice from equal input to show that each preset gets its own id. The name keeps its
    // surrounding spaces, so trimming is not part of make.
    const Preset a = Preset::make(QStringLiteral("  Luxury slow pace "), listing);
    const Preset b = Preset::make(QStringLiteral("  Luxury slow pace "), listing);
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.id.isNull());
    EXPECT_EQ(a.name, QStringLiteral("  Luxury slow pace "));
    EXPECT_EQ(a.horizontalStyle, listing.horizontalStyle);
    EXPECT_EQ(a.verticalStyle, listing.verticalStyle);
    EXPECT_EQ(a.horizontalMusicTrackPath, listing.horizontalMusicTrackPath);
    EXPECT_EQ(a.verticalMusicTrackPath, listing.verticalMusicTrackPath);
    EXPECT_EQ(a.renderFormats, listing.renderFormats);
    EXPECT_EQ(a.animationEngine, AnimationEngine::kenBurns);
    // A preset holds a single voice and tone, taken from the horizontal lane. The vertical lane's
    // voiceY and its tone are not saved.
    EXPECT_EQ(a.voiceoverVoiceID, QStringLiteral("voiceX"));
    EXPECT_EQ(a.voiceoverTone, QStringLiteral("luxury"));
}

TEST(PresetTest, applyingChangesExactlyTheLookOfTheCinemaAndReelLanes)
{
    const Preset preset = everyFieldSet();
    const Project before = dressedListing();
    Project after = before;
    after.applyPreset(preset);

    // The expected listing is built by hand from the untouched copy and compared whole, so a
    // change to the name, the ririv music or the ping style would fail the test as surely as a
    // missed field.
    Project expected = before;
    expected.horizontalStyle = preset.horizontalStyle;
    expected.verticalStyle = preset.verticalStyle;
    expected.horizontalMusicTrackPath = preset.horizontalMusicTrackPath;
    expected.verticalMusicTrackPath = preset.verticalMusicTrackPath;
    expected.renderFormats = preset.renderFormats;
    // The one voice in the preset goes to both lanes and replaces voiceY and "energetic" on the
    // vertical one.
    for (VoiceoverConfig* vo : {&expected.horizontalVoiceover, &expected.verticalVoiceover}) {
        vo->voiceID = QStringLiteral("voiceX");
        vo->tone = QStringLiteral("luxury");
    }
    EXPECT_EQ(after, expected);
    // Only the voice and tone are replaced. The spoken text belongs to the listing and stays.
    EXPECT_EQ(after.horizontalVoiceover.script, QStringLiteral("Welcome home."));
}

TEST(PresetTest, applyingWithoutMusicOrVoiceClearsTheMusicAndKeepsTheVoices)
{
    // An absent value has two meanings when applied. Absent music removes the listing's track,
    // while an absent voice leaves the listing's own. Voice and tone are judged separately, so a
    // tone without a voice is still applied.
    Preset preset = everyFieldSet();
    preset.verticalMusicTrackPath.reset();
    preset.voiceoverVoiceID.reset();
    preset.voiceoverTone = QStringLiteral("factual");
    preset.renderFormats = QList<RenderFormat>();

    Project listing = dressedListing();
    listing.applyPreset(preset);
    EXPECT_FALSE(listing.verticalMusicTrackPath.has_value());
    EXPECT_EQ(listing.horizontalMusicTrackPath, QStringLiteral("/music/slow.m4a"));
    EXPECT_EQ(listing.ririvMusicTrackPath, QStringLiteral("/music/listing-r.m4a"));
    // An empty format list is applied as it stands and clears the listing's selection.
    EXPECT_TRUE(listing.renderFormats.isEmpty());
    // Each lane keeps its own voice, so the two still differ, although both now share the tone
    // from the preset.
    EXPECT_EQ(listing.horizontalVoiceover.voiceID, QStringLiteral("voiceX"));
    EXPECT_EQ(listing.verticalVoiceover.voiceID, QStringLiteral("voiceY"));
    EXPECT_EQ(listing.horizontalVoiceover.tone, QStringLiteral("factual"));
    EXPECT_EQ(listing.verticalVoiceover.tone, QStringLiteral("factual"));
}

TEST(PresetTest, aPresetMadeFromOneListingCarriesItsVoiceToAnother)
{
    // Goes through JSON on purpose, so the voice has to survive making, writing, reading and
    // applying. The read is dereferenced without a check, so it must succeed here.
    const Preset saved = *Preset::fromJson(toJson(Preset::make(QStringLiteral("Mine"), dressedListing())));
    Project other;
    other.applyPreset(saved);
    EXPECT_EQ(other.horizontalVoiceover.voiceID, QStringLiteral("voiceX"));
    // The source listing had voiceY on this lane. After the trip both lanes speak with the
    // horizontal voice.
    EXPECT_EQ(other.verticalVoiceover.voiceID, QStringLiteral("voiceX"));
    EXPECT_EQ(other.verticalVoiceover.tone, QStringLiteral("luxury"));
    EXPECT_EQ(other.horizontalStyle.clipDuration, 5.5);
    EXPECT_EQ(other.renderFormats, QList<RenderFormat>{RenderFormat::ririv9x16});
}
