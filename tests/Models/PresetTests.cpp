/*
 * Checks how a preset is stored and how presets in the older flat layout are still read. Older
 * files had one music path and loose style keys; reading moves these into the horizontal lane, and
 * writing uses the current keys alone. The helpers build a fully populated preset and the style
 * expected from flat keys. The remaining tests settle which layout wins when both are present, and
 * which wrong values are fatal.
 */
#include "Models/Preset.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

const char* const kId = "5A0C9E21-7B3D-4F60-9A11-2C3D4E5F6071";

QJsonObject parse(const char* text)
{
    // Dereferences the parse result directly, so the text must be valid JSON.
    return Json::parse(text)->object();
}

// The style older presets were read with when only flat keys were stored.
FormatStyle olderHorizontal(double clip, TransitionStyle transition, double transitionDuration)
{
    // The values are positional and must follow the order in which FormatStyle takes them. The
    // three parameters are what flat keys can change in these tests; the rest is the fixed style
    // an older preset falls back on.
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

// Taken from FormatStyle itself, so the expectations follow a change of the Reel default without
// an edit here.
const FormatStyle reelDefault = FormatStyle::defaultFor(RenderFormat::vertical9x16);

// Each call makes a new id, so two results are not equal. The animation engine stays at its
// default, and the formats are listed portrait first so that a reader or writer that sorted them
// would be noticed.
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

TEST(Preset, writesItsKeysAndReadsBackEqual)
{
    const Preset p = everyFieldSet();
    const QJsonObject o = toJson(p);
    const QStringList keys = o.keys();
    // Compared as sets because the order of keys carries no meaning, unlike the order of
    // renderFormats below.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"id", "name", "horizontalStyle", "verticalStyle", "horizontalMusicTrackPath",
                             "verticalMusicTrackPath", "animationEngine", "renderFormats", "voiceoverVoiceID",
                             "voiceoverTone"}));
    EXPECT_EQ(o.value(QStringLiteral("animationEngine")), QJsonValue(QStringLiteral("kenBurns")));
    EXPECT_EQ(o.value(QStringLiteral("renderFormats")), (QJsonArray{"portrait4x5", "horizontal16x9"}));
    EXPECT_EQ(Preset::fromJson(o), p);

    Preset bare = p;
    bare.horizontalMusicTrackPath.reset();
    bare.verticalMusicTrackPath.reset();
    bare.voiceoverVoiceID.reset();
    bare.voiceoverTone.reset();
    bare.renderFormats = QList<RenderFormat>();
    const QJsonObject written = toJson(bare);
    // Of the ten keys, the four optional ones vanish when reset. An empty format list is a choice
    // of its own and is written as an empty array, so it does not come back as the default pair.
    EXPECT_EQ(written.size(), 6);
    EXPECT_EQ(written.value(QStringLiteral("renderFormats")), QJsonArray());
    EXPECT_EQ(Preset::fromJson(written), bare);

    // Every field counts for equality and hashing.
    Preset other = p;
    other.voiceoverTone = QStringLiteral("warm");
    EXPECT_NE(other, p);
    // Unequal values may share a hash in general; a difference here shows that the tone takes part
    // in it.
    EXPECT_NE(qHash(other), qHash(p));
}

TEST(Preset, anOlderPresetReadsItsFlatStyleAndSingleMusicFile)
{
    auto read = Preset::fromJson(parse(R"({"id":"5A0C9E21-7B3D-4F60-9A11-2C3D4E5F6071","name":"Old",
        "musicTrackPath":"/music/old.mp3","clipDuration":5.0,"verticalStyle":{"clipDuration":9}})"));
    ASSERT_TRUE(read.has_value()) << read.error().description().toStdString();
    EXPECT_EQ(read->horizontalMusicTrackPath, QStringLiteral("/music/old.mp3"));
    EXPECT_FALSE(read->verticalMusicTrackPath.has_value());
    // The flat clip length of 5 is used, while the missing transition keys become a 0.3 s
    // crossfade.
    EXPECT_EQ(read->horizontalStyle, olderHorizontal(5.0, TransitionStyle::crossfade, 0.3));
    EXPECT_EQ(read->verticalStyle, reelDefault);  // a vertical style without a horizontal one is not read
    EXPECT_EQ(read->renderFormats, (QList<RenderFormat>{RenderFormat::horizontal16x9, RenderFormat::vertical9x16}));
    EXPECT_EQ(read->animationEngine, AnimationEngine::kenBurns);
    EXPECT_FALSE(read->voiceoverVoiceID || read->voiceoverTone);

    // Writing completes the move to the new layout: the music path now sits under its horizontal
    // key and the flat keys are gone.
    const QJsonObject written = toJson(*read);
    for (const char* key : {"horizontalStyle", "verticalStyle", "horizontalMusicTrackPath"})
        EXPECT_TRUE(written.contains(QString::fromLatin1(key))) << key;
    for (const char* key : {"musicTrackPath", "clipDuration", "transitionDuration", "transitionStyle"})
        EXPECT_FALSE(written.contains(QString::fromLatin1(key))) << key;

    auto flat = Preset::fromJson(parse(R"({"id":"5A0C9E21-7B3D-4F60-9A11-2C3D4E5F6071","name":"Old",
        "transitionStyle":"dipToBlack","transitionDuration":0.8})"));
    ASSERT_TRUE(flat.has_value());
    // The reverse case: the transition is given and the clip length falls back to 4 s.
    EXPECT_EQ(flat->horizontalStyle, olderHorizontal(4.0, TransitionStyle::dipToBlack, 0.8));
}

TEST(Preset, currentKeysWinOverOlderOnes)
{
    QJsonObject o = toJson(everyFieldSet());
    // Old keys are added beside the current ones with different values, so a result of 9.0 or
    // old.mp3 would show that the wrong layout was used. They stay in the object for the checks
    // further down.
    o.insert(QStringLiteral("musicTrackPath"), QStringLiteral("/music/old.mp3"));
    o.insert(QStringLiteral("clipDuration"), 9.0);
    auto read = Preset::fromJson(o);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->horizontalMusicTrackPath, QStringLiteral("/music/slow.m4a"));
    EXPECT_EQ(read->horizontalStyle.clipDuration, 6.0);

    // The older music key never fills the vertical lane.
    o.remove(QStringLiteral("verticalMusicTrackPath"));
    EXPECT_FALSE(Preset::fromJson(o)->verticalMusicTrackPath.has_value());

    // A horizontal style alone gets the Reel default beside it.
    o.remove(QStringLiteral("verticalStyle"));
    EXPECT_EQ(Preset::fromJson(o)->verticalStyle, reelDefault);
}

TEST(Preset, renderFormatsKeepOnlyTheKnownNames)
{
    // Unknown names are dropped, and when none is left the list stays empty. Just a null, like an
    // absent key, brings back the two default formats.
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
        QJsonObject o{{"id", kId}, {"name", "P"}, {"renderFormats", c.formats}};
        auto read = Preset::fromJson(o);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->renderFormats, c.expected);
    }
}

TEST(Preset, readingIsStrictAboutTypes)
{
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
        // The insert replaces the id or name when the row is about that key, so each object
        // departs from a valid one in a single value.
        o.insert(QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(Preset::fromJson(o).has_value(), c.ok) << c.key;
    }
    EXPECT_FALSE(Preset::fromJson(QJsonObject{{"id", kId}}).has_value());
    EXPECT_FALSE(Preset::fromJson(QJsonValue(QStringLiteral("preset"))).has_value());
}
