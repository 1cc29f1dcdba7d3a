/*
 * Fixes the contents of the built-in style slate and the rules for storing a style as JSON. The
 * slate is compared field by field with a table, and each entry must survive a round trip. The
 * decoding tests then show which keys may be left out, which mistakes fail the whole style, and
 * which values pass through unchecked. The hash is tested last against equality.
 */
#include "Models/Presets/RirivStyle.h"
#include "Models/Presets/RirivStyles.h"
#include "support/RirivFixtures.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using RirivFixtures::idsOf;
using RirivFixtures::kSlateIds;

using Mode = RirivMotion::Mode;
using enum RirivModifier;

// Keeps decoding errors as the return value, but the parse itself is dereferenced unchecked, so
// the text must be well-formed JSON.
std::expected<RirivStyle, JsonError> decode(const char* json)
{
    return RirivStyle::fromJson(Json::parse(json)->object());
}

TEST(RirivStyleTest, builtInSlateMatchesItsTable)
{
    // Rows are matched to the slate by position, so they must stay in slate order. A new built-in
    // style needs a row here as well as an id in the shared list.
    const struct {
        const char* id;
        const char* name;
        TransitionStyle transition;
        double transitionSeconds;
        qint64 maxFramesPerPhoto;
        QList<qint64> holdPattern;
        qint64 rampHoldBeats;
        double rampFraction;
        bool coldOpen;
        double introSeconds;
        qint64 stingBeats;
        qint64 maxHits;
        qint64 hitExtraBeats;
        RirivHitTreatment treatment;
        RirivMotion motion;
        QList<RirivModifier> modifiers;
        bool videoMode;
    } rows[] = {
        {"ririv", "Ririv", TransitionStyle::cut, 0, 3, {1}, 2, 0.15, true, 0, 2, 7, 1, RirivHitTreatment::block,
         {Mode::push, 4.0, true, 0, 7}, {kineticCaptions, brandOutro}, false},
        {"teaser", "Teaser", TransitionStyle::cut, 0, 1, {1}, 1, 0.1, true, 0, 3, 3, 1, RirivHitTreatment::block,
         {Mode::push, 3.0, true, 0, 7}, {preHook, kineticCaptions, brandOutro}, false},
        {"punch", "Punch", TransitionStyle::cut, 0, 3, {2, 1, 1}, 2, 0.12, true, 0, 2, 6, 1,
         RirivHitTreatment::block, {Mode::punch, 0, true, 12.0, 7}, {preHook, kineticCaptions, brandOutro}, false},
        {"estate", "Estate", TransitionStyle::crossfade, 0.5, 2, {4}, 4, 0.1, false, 2.0, 3, 4, 2,
         RirivHitTreatment::editorial, {Mode::push, 2.5, true, 0, 7}, {brandOutro}, false},
        {"drift", "Drift", TransitionStyle::cut, 0, 2, {4}, 4, 0.1, true, 0, 3, 4, 2, RirivHitTreatment::editorial,
         {Mode::kenBurns, 6.0, true, 0, 7}, {kineticCaptions, brandOutro}, false},
        {"rush", "Rush", TransitionStyle::cut, 0, 1, {3, 2}, 3, 0, true, 0, 2, 1, 0, RirivHitTreatment::block,
         {Mode::none, 0, true, 0, 7}, {preHook, brandOutro}, true},
    };

    const QList<RirivStyle>& slate = RirivStyles::builtIn();
    // Must stop the test on a mismatch, because the loop below uses the slate index to reach into
    // the table. It is also the only check of the ids, as the row's own id just labels failures.
    ASSERT_EQ(idsOf(slate), kSlateIds);
    for (qsizetype i = 0; i < slate.size(); ++i) {
        const auto& row = rows[i];
        const RirivStyle& s = slate[i];
        // Adds the style id to every failure in this pass, since the checks themselves do not show
        // which style they concern.
        SCOPED_TRACE(row.id);
        EXPECT_EQ(s.name, QString::fromLatin1(row.name));
        EXPECT_EQ(s.transition, row.transition);
        EXPECT_EQ(s.transitionSeconds, row.transitionSeconds);
        EXPECT_EQ(s.maxFramesPerPhoto, row.maxFramesPerPhoto);
        EXPECT_EQ(s.holdPattern, row.holdPattern);
        EXPECT_EQ(s.rampHoldBeats, row.rampHoldBeats);
        EXPECT_EQ(s.rampFraction, row.rampFraction);
        EXPECT_EQ(s.coldOpen, row.coldOpen);
        EXPECT_EQ(s.introSeconds, row.introSeconds);
        EXPECT_EQ(s.stingBeats, row.stingBeats);
        EXPECT_EQ(s.maxHits, row.maxHits);
        EXPECT_EQ(s.hitExtraBeats, row.hitExtraBeats);
        EXPECT_EQ(s.hitTreatment, row.treatment);
        // Tilt and rush timing are the same for the whole slate and so have no column in the
        // table. The grade is neutral except for one style, which is handled inline below.
        EXPECT_EQ(s.hitTiltDegrees, 0.0);
        EXPECT_EQ(s.motion, row.motion);
        EXPECT_EQ(s.modifiers, row.modifiers);
        EXPECT_EQ(s.videoMode, row.videoMode);
        EXPECT_EQ(s.rush, (RushTiming{0.5, 2.8}));
        EXPECT_EQ(s.grade, (s.id == QStringLiteral("estate") ? RirivGrade{0.04, -0.05, 6.0, 0.12, false} : RirivGrade{}));
        EXPECT_FALSE(s.tagline.isEmpty());
        EXPECT_FALSE(s.musicPrompt.isEmpty());

        // Every field survives the stored form.
        EXPECT_EQ(RirivStyle::fromJson(toJson(s)), s);
    }

    // The named accessors are tied to slate positions, so reordering the slate breaks these lines
    // as well as the table.
    EXPECT_EQ(RirivStyle::builtInRiriv(), slate[0]);
    EXPECT_EQ(RirivStyle::builtInPunch(), slate[2]);
    EXPECT_EQ(RirivStyle::builtInEstate(), slate[3]);
    EXPECT_EQ(RirivStyle::builtInRush(), slate[5]);
    EXPECT_EQ(RirivStyle::builtInRiriv().tagline,
              QStringLiteral("Hard cuts on the beat, a constant subtle push — energy from rhythm, not effects."));
    EXPECT_EQ(RirivStyle::builtInRiriv().musicPrompt, RirivStyle::defaultMusicPrompt());
    EXPECT_EQ(RirivStyle::builtInRush().musicPrompt,
              QStringLiteral("Hard-hitting and fast, 120-150 BPM, heavy downbeat with clear drops and builds - "
                             "velocity-edit energy."));
}

TEST(RirivStyleTest, encodingWritesEveryKeyAndNestedObjectsWhole)
{
    const QJsonObject o = toJson(RirivStyle::builtInEstate());
    // One key for each field of the style, including those still at their defaults.
    EXPECT_EQ(o.size(), 22);
    EXPECT_EQ(o.value(QStringLiteral("transition")), QJsonValue(QStringLiteral("crossfade")));
    EXPECT_EQ(o.value(QStringLiteral("hitTreatment")), QJsonValue(QStringLiteral("editorial")));
    EXPECT_EQ(o.value(QStringLiteral("modifiers")), QJsonValue(QJsonArray{QStringLiteral("brandOutro")}));
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in
    // declaration order.
    EXPECT_EQ(o.value(QStringLiteral("motion")).toObject().keys(),
              (QStringList{"alternate", "mode", "punchPct", "punchReleaseFrames", "travelPct"}));
    EXPECT_EQ(o.value(QStringLiteral("motion")).toObject().value(QStringLiteral("mode")), QJsonValue("push"));
    // Nested objects are written with all their keys, false and zero values included, because
    // reading refuses a nested object that lacks one.
    EXPECT_EQ(o.value(QStringLiteral("grade")).toObject().size(), 5);
    EXPECT_EQ(o.value(QStringLiteral("rush")).toObject().size(), 2);
    EXPECT_EQ(toJson(RirivStyle::builtInRiriv()).value(QStringLiteral("motion")).toObject().value("mode"), QJsonValue("push"));
}

TEST(RirivStyleTest, barePackDecodesToANeutralStyle)
{
    // Only the id and name are required, and an unknown key is ignored.
    const auto bare = decode(R"({"id":"bare","name":"Bare","unknownKey":[1,2]})");
    ASSERT_TRUE(bare);
    // A default-constructed style with the two names filled in is the reference, so the decoder's
    // fallbacks and the struct's own initial values have to stay in step.
    RirivStyle expected;
    expected.id = QStringLiteral("bare");
    expected.name = QStringLiteral("Bare");
    EXPECT_EQ(*bare, expected);
    EXPECT_EQ(bare->tagline, QString());
    EXPECT_EQ(bare->transition, TransitionStyle::cut);
    EXPECT_EQ(bare->motion, (RirivMotion{Mode::none, 0, true, 0, 7}));
    EXPECT_EQ(bare->grade, RirivGrade{});
    // The default is not an empty list: a style that says nothing about modifiers still gets
    // brandOutro.
    EXPECT_EQ(bare->modifiers, QList<RirivModifier>{brandOutro});
    EXPECT_FALSE(bare->videoMode);
    EXPECT_EQ(bare->rush, (RushTiming{0.5, 2.8}));
    EXPECT_EQ(bare->musicPrompt, RirivStyle::builtInRiriv().musicPrompt);

    // Null reads as absent.
    EXPECT_EQ(decode(R"({"id":"bare","name":"Bare","motion":null,"holdPattern":null,"tagline":null})"), expected);
}

TEST(RirivStyleTest, decodingFailsOnMissingNamesMistypesAndIncompleteNestedObjects)
{
    // Each text is wrong in one respect. A nested object may be absent as a whole but not partly
    // filled: the first motion lacks its release frames and the rush has one key of two. The
    // second motion is complete and fails on its mode name alone. Names are matched by exact case,
    // and an integer field refuses 2.5.
    const char* bad[] = {
        R"({"name":"No id"})",
        R"({"id":"x"})",
        R"({"id":null,"name":"N"})",
        R"({"id":"x","name":7})",
        R"({"id":"x","name":"N","maxHits":2.5})",
        R"({"id":"x","name":"N","holdPattern":[1,"2"]})",
        R"({"id":"x","name":"N","holdPattern":1})",
        R"({"id":"x","name":"N","transition":"wipe"})",
        R"({"id":"x","name":"N","hitTreatment":"Block"})",
        R"({"id":"x","name":"N","coldOpen":"yes"})",
        R"({"id":"x","name":"N","rampFraction":"0.2"})",
        R"({"id":"x","name":"N","motion":{"mode":"push","travelPct":1,"alternate":true,"punchPct":0}})",
        R"({"id":"x","name":"N","motion":{"mode":"zoom","travelPct":1,"alternate":true,"punchPct":0,"punchReleaseFrames":7}})",
        R"({"id":"x","name":"N","grade":{"contrast":0,"saturation":0,"grainPct":0,"warmth":0}})",
        R"({"id":"x","name":"N","rush":{"slowRate":0.5}})",
        R"({"id":"x","name":"N","rush":[0.5,2.8]})",
    };
    for (const char* json : bad)
        EXPECT_FALSE(decode(json).has_value()) << json;
    EXPECT_FALSE(RirivStyle::fromJson(QJsonValue(QStringLiteral("ririv"))).has_value());
}

TEST(RirivStyleTest, modifiersAloneAreLenientAndValuesAreTakenAsWritten)
{
    // One bad entry discards the whole list: "preHook" beside an unknown name is not kept, and the
    // default of brandOutro is used. A valid empty list stays empty, and repeats and order are
    // preserved.
    const struct {
        const char* modifiers;
        QList<RirivModifier> expected;
    } rows[] = {
        {R"(["preHook","laserShow"])", {brandOutro}},
        {R"("preHook")", {brandOutro}},
        {R"([1])", {brandOutro}},
        {R"([])", {}},
        {R"(["soundDesign","preHook","soundDesign"])", {soundDesign, preHook, soundDesign}},
    };
    for (const auto& row : rows) {
        // The modifiers are spliced in as raw JSON, so a row can supply a list or a bare string.
        const QByteArray json = QByteArray(R"({"id":"x","name":"N","modifiers":)") + row.modifiers + "}";
        const auto style = RirivStyle::fromJson(Json::parse(json)->object());
        ASSERT_TRUE(style) << json.constData();
        EXPECT_EQ(style->modifiers, row.expected) << json.constData();
    }

    // Types are checked but ranges are not, so code that uses a style must cope with an empty hold
    // pattern, a fraction above 1 or a negative limit. The frame count shows that 1e6 passes as an
    // integer because its value is whole.
    const auto raw = decode(R"({"id":"x","name":"N","holdPattern":[],"rampFraction":3,"maxHits":-4,"maxFramesPerPhoto":1e6})");
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->holdPattern.isEmpty());
    EXPECT_EQ(raw->rampFraction, 3.0);
    EXPECT_EQ(raw->maxHits, -4);
    EXPECT_EQ(raw->maxFramesPerPhoto, 1000000);
}

TEST(RirivStyleTest, hashFollowsEquality)
{
    RirivStyle changed = RirivStyle::builtInPunch();
    // Two separately obtained equal styles must hash alike, or lookups in hashed containers would
    // miss.
    EXPECT_EQ(qHash(changed), qHash(RirivStyle::builtInPunch()));
    changed.modifiers.append(soundDesign);
    EXPECT_NE(changed, RirivStyle::builtInPunch());
    EXPECT_NE(qHash(changed), qHash(RirivStyle::builtInPunch()));
    // Reset first, so the next difference comes only from a field inside the nested motion,
    // changed from 7 to 8.
    changed = RirivStyle::builtInPunch();
    changed.motion.punchReleaseFrames = 8;
    EXPECT_NE(qHash(changed), qHash(RirivStyle::builtInPunch()));
}

}  // namespace
