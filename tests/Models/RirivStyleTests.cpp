/*
 * Checks the Ririv styles: the six built-in ones, their JSON form, and the packs a user can add as
 * files. RirivStyle decodes one JSON object strictly and keeps numbers as written, while
 * RirivStyles reads a folder, skips what it can't use, limits extreme values and appends the
 * remaining packs to the built-in slate. Resolving an id then yields a complete style, falling
 * back to the built-in "ririv" when nothing matches. The pack tests write real files into a
 * temporary folder and read them back through these lookups.
 */
#include "Models/RirivStyle.h"
#include "Models/RirivStyles.h"
#include "Support/AppPaths.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Mode = RirivMotion::Mode;
using enum RirivModifier;

// The parse result is used without a check, so the text must be valid JSON with an object at the
// top. Malformed files are tested through PackFolder instead.
std::expected<RirivStyle, JsonError> decode(const char* json)
{
    return RirivStyle::fromJson(Json::parse(json)->object());
}

// Keeps list order, because the position of a style is part of what the tests compare.
QStringList idsOf(const QList<RirivStyle>& styles)
{
    QStringList ids;
    for (const RirivStyle& style : styles)
        ids.append(style.id);
    return ids;
}

// The order matters: it must match builtIn() index for index, since the resolution test uses a
// position in this list to find the expected style. Installed packs come after these six, so the
// first pack sits at index 6.
const QStringList kSlateIds = {QStringLiteral("ririv"), QStringLiteral("teaser"), QStringLiteral("punch"),
                               QStringLiteral("estate"), QStringLiteral("drift"), QStringLiteral("rush")};

// A pack folder below a temporary home; packs are built from a style so they stay valid JSON
// unless a test means otherwise.
class PackFolder {
public:
    // Asking for the path does not count on the folder being there; tests that need it empty
    // create it themselves.
    QString path() const { return m_root.filePath(QStringLiteral("packs")); }

    // Takes the bytes as they are, which lets a test store truncated or empty files.
    void write(const QString& fileName, const QByteArray& bytes) const
    {
        m_root.writeFile(QStringLiteral("packs/") + fileName, bytes);
    }
    void write(const QString& fileName, const QJsonObject& object) const
    {
        write(fileName, Json::serialize(object));
    }
    // The style is taken by value, so giving it a new id and name leaves the caller's built-in
    // untouched.
    void write(const QString& fileName, RirivStyle style, const QString& id, const QString& name) const
    {
        style.id = id;
        style.name = name;
        write(fileName, toJson(style));
    }

private:
    TempAppRoot m_root;
};

TEST(RirivStyle, BuiltInSlateMatchesItsTable)
{
    // Rows are matched to the slate by index and must stay in the order of kSlateIds.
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
        // The values stand for mode, travelPct, alternate, punchPct and punchReleaseFrames, in
        // that order.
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
    // Must pass before the loop starts, because the loop runs to the slate's size and indexes the
    // six rows with it.
    ASSERT_EQ(idsOf(slate), kSlateIds);
    for (qsizetype i = 0; i < slate.size(); ++i) {
        const auto& row = rows[i];
        const RirivStyle& s = slate[i];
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
        // Tilt and rush timing are the same for all six styles, so they are checked here rather
        // than given a column.
        EXPECT_EQ(s.hitTiltDegrees, 0.0);
        EXPECT_EQ(s.motion, row.motion);
        EXPECT_EQ(s.modifiers, row.modifiers);
        EXPECT_EQ(s.videoMode, row.videoMode);
        EXPECT_EQ(s.rush, (RushTiming{0.5, 2.8}));
        // Estate alone has a grade of its own; the other five must equal a default RirivGrade.
        EXPECT_EQ(s.grade, (s.id == QStringLiteral("estate") ? RirivGrade{0.04, -0.05, 6.0, 0.12, false} : RirivGrade{}));
        EXPECT_FALSE(s.tagline.isEmpty());
        EXPECT_FALSE(s.musicPrompt.isEmpty());

        // Every field survives the stored form.
        EXPECT_EQ(RirivStyle::fromJson(toJson(s)), s);
    }

    // The named accessors must return the same styles as slate positions 0, 2, 3 and 5, so
    // reordering the slate breaks these lines too.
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

TEST(RirivStyle, EncodingWritesEveryKeyAndNestedObjectsWhole)
{
    const QJsonObject o = toJson(RirivStyle::builtInEstate());
    // The count covers every stored field, with motion, grade and rush as one key each. A new
    // stored field has to raise it.
    EXPECT_EQ(o.size(), 22);
    EXPECT_EQ(o.value(QStringLiteral("transition")), QJsonValue(QStringLiteral("crossfade")));
    EXPECT_EQ(o.value(QStringLiteral("hitTreatment")), QJsonValue(QStringLiteral("editorial")));
    EXPECT_EQ(o.value(QStringLiteral("modifiers")), QJsonValue(QJsonArray{QStringLiteral("brandOutro")}));
    // QJsonObject returns its keys sorted, so this alphabetical list says nothing about the order
    // of writing.
    EXPECT_EQ(o.value(QStringLiteral("motion")).toObject().keys(),
              (QStringList{"alternate", "mode", "punchPct", "punchReleaseFrames", "travelPct"}));
    EXPECT_EQ(o.value(QStringLiteral("motion")).toObject().value(QStringLiteral("mode")), QJsonValue("push"));
    EXPECT_EQ(o.value(QStringLiteral("grade")).toObject().size(), 5);
    EXPECT_EQ(o.value(QStringLiteral("rush")).toObject().size(), 2);
    EXPECT_EQ(toJson(RirivStyle::builtInRiriv()).value(QStringLiteral("motion")).toObject().value("mode"), QJsonValue("push"));
}

// Only id and name are required, and an unknown key is ignored rather than refused.
TEST(RirivStyle, BarePackDecodesToANeutralStyle)
{
    const auto bare = decode(R"({"id":"bare","name":"Bare","unknownKey":[1,2]})");
    ASSERT_TRUE(bare);
    // A default-constructed style is the reference, so decoding and the member defaults can't
    // drift apart unnoticed.
    RirivStyle expected;
    expected.id = QStringLiteral("bare");
    expected.name = QStringLiteral("Bare");
    EXPECT_EQ(*bare, expected);
    EXPECT_EQ(bare->tagline, QString());
    // Comparing with the defaults alone would let both sides change together; these lines pin the
    // actual values.
    EXPECT_EQ(bare->transition, TransitionStyle::cut);
    EXPECT_EQ(bare->motion, (RirivMotion{Mode::none, 0, true, 0, 7}));
    EXPECT_EQ(bare->grade, RirivGrade{});
    // Absent modifiers mean the brand outro, not an empty list. A pack without an outro has to say
    // so with [].
    EXPECT_EQ(bare->modifiers, QList<RirivModifier>{brandOutro});
    EXPECT_FALSE(bare->videoMode);
    EXPECT_EQ(bare->rush, (RushTiming{0.5, 2.8}));
    EXPECT_EQ(bare->musicPrompt, RirivStyle::builtInRiriv().musicPrompt);

    // Null reads as absent.
    EXPECT_EQ(decode(R"({"id":"bare","name":"Bare","motion":null,"holdPattern":null,"tagline":null})"), expected);
}

// A key may be left out, but one that is present must be right. Whole-number fields refuse 2.5,
// enum names are case-sensitive, and one bad array element fails the whole style. A nested object
// is all or nothing: leaving out motion is fine, but a motion without punchReleaseFrames is an
// error.
TEST(RirivStyle, DecodingFailsOnMissingNamesMistypesAndIncompleteNestedObjects)
{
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
    // A JSON value that isn't an object gives an error as well, even when it spells a known id.
    EXPECT_FALSE(RirivStyle::fromJson(QJsonValue(QStringLiteral("ririv"))).has_value());
}

// Modifiers are the exception to strict decoding: an unknown name or a wrong type drops the whole
// list and gives the default outro. In the first row the valid preHook is lost along with
// laserShow. A valid list is kept exactly, including its order, its repeats and its being empty.
TEST(RirivStyle, ModifiersAloneAreLenientAndValuesAreTakenAsWritten)
{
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
        // The row's text is pasted in as raw JSON, which allows modifiers that aren't an array at
        // all.
        const QByteArray json = QByteArray(R"({"id":"x","name":"N","modifiers":)") + row.modifiers + "}";
        const auto style = RirivStyle::fromJson(Json::parse(json)->object());
        ASSERT_TRUE(style) << json.constData();
        EXPECT_EQ(style->modifiers, row.expected) << json.constData();
    }

    // Decoding applies no limits: a ramp fraction of 3 and a hit count of -4 come through, and 1e6
    // is accepted as the whole number 1000000. Values are limited only when a pack is loaded from
    // a folder.
    const auto raw = decode(R"({"id":"x","name":"N","holdPattern":[],"rampFraction":3,"maxHits":-4,"maxFramesPerPhoto":1e6})");
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->holdPattern.isEmpty());
    EXPECT_EQ(raw->rampFraction, 3.0);
    EXPECT_EQ(raw->maxHits, -4);
    EXPECT_EQ(raw->maxFramesPerPhoto, 1000000);
}

// Equal styles must hash alike. The reverse is no general rule of hashing; the unequal checks are
// there to show that the modifiers and the nested motion feed into the hash.
TEST(RirivStyle, HashFollowsEquality)
{
    RirivStyle changed = RirivStyle::builtInPunch();
    EXPECT_EQ(qHash(changed), qHash(RirivStyle::builtInPunch()));
    changed.modifiers.append(soundDesign);
    EXPECT_NE(changed, RirivStyle::builtInPunch());
    EXPECT_NE(qHash(changed), qHash(RirivStyle::builtInPunch()));
    // Starts again from the unchanged style, so the next difference comes from the nested field
    // alone.
    changed = RirivStyle::builtInPunch();
    changed.motion.punchReleaseFrames = 8;
    EXPECT_NE(qHash(changed), qHash(RirivStyle::builtInPunch()));
}

TEST(RirivStyles, MissingOrEmptyFolderInstallsTheSlate)
{
    PackFolder packs;
    // Nothing has been written yet, so this lookup covers the missing folder; the next one covers
    // a folder that exists but is empty.
    EXPECT_EQ(idsOf(RirivStyles::installed(packs.path())), kSlateIds);
    QDir().mkpath(packs.path());
    EXPECT_EQ(RirivStyles::installed(packs.path()), RirivStyles::builtIn());
    packs.write(QStringLiteral("plain.json"), QJsonObject{{"id", "plain"}, {"name", "Plain"}});
    // The path names a file rather than a folder. Even though that file is a valid pack, only the
    // slate comes back.
    EXPECT_EQ(idsOf(RirivStyles::installed(packs.path() + QStringLiteral("/plain.json"))), kSlateIds);
}

// The slate comes first and its ids can't be replaced, so the pack calling itself "ririv" is
// dropped. Among packs sharing an id, the first in path order wins.
TEST(RirivStyles, GoodPacksFollowTheSlateAndNeverShadowAnId)
{
    PackFolder packs;
    packs.write(QStringLiteral("neon.json"), RirivStyle::builtInPunch(), QStringLiteral("neon"), QStringLiteral("Neon"));
    packs.write(QStringLiteral("ririv-impostor.json"), RirivStyle::builtInEstate(), QStringLiteral("ririv"),
                QStringLiteral("Impostor"));
    // The later name is written first on purpose, so the result can't depend on the order in which
    // the files were created.
    packs.write(QStringLiteral("b-twin.json"), RirivStyle::builtInEstate(), QStringLiteral("twin"), QStringLiteral("Second"));
    packs.write(QStringLiteral("a-twin.json"), RirivStyles::builtIn()[4], QStringLiteral("twin"), QStringLiteral("First"));
    // The extension matches in any case, but it has to be a real one: neither notes.txt nor a file
    // called just "json" is read. A directory named folder.json is passed over as well.
    packs.write(QStringLiteral("LOUD.JSON"), QJsonObject{{"id", "loud"}, {"name", "Loud"}});
    packs.write(QStringLiteral("notes.txt"), QJsonObject{{"id", "notes"}, {"name", "Notes"}});
    packs.write(QStringLiteral("json"), QJsonObject{{"id", "bare-name"}, {"name", "No extension"}});
    QDir().mkpath(packs.path() + QStringLiteral("/folder.json"));

    const QList<RirivStyle> installed = RirivStyles::installed(packs.path());
    // Path order: "LOUD.JSON" < "a-twin.json" < "b-twin.json" < "neon.json" < "ririv-impostor.json".
    EXPECT_EQ(idsOf(installed), kSlateIds + QStringList({"loud", "twin", "neon"}));
    // Index 6 is "loud" and index 7 is the surviving twin, the one from a-twin.json.
    EXPECT_EQ(installed[7].name, QStringLiteral("First"));

    RirivStyle neon = RirivStyle::builtInPunch();
    neon.id = QStringLiteral("neon");
    neon.name = QStringLiteral("Neon");
    EXPECT_EQ(installed.last(), neon);
    EXPECT_EQ(RirivStyles::resolve(QStringLiteral("neon"), packs.path()), neon);
    // The name tells the built-in from the impostor, since both carry the same id.
    EXPECT_EQ(RirivStyles::resolve(QStringLiteral("ririv"), packs.path()).name, QStringLiteral("Ririv"));

    // A pack takes effect, and stops, at the next lookup.
    QFile::remove(packs.path() + QStringLiteral("/neon.json"));
    // The lookup right after the removal no longer finds the pack, so a result must not be cached
    // from one call to the next.
    EXPECT_EQ(RirivStyles::resolve(QStringLiteral("neon"), packs.path()), RirivStyle::builtInRiriv());
}

// The number prefixes fix the reading order. Good packs stand at both ends, so "later" appears
// only if loading carries on past every bad file.
TEST(RirivStyles, BadPacksAreSkippedAndTheRestLoad)
{
    PackFolder packs;
    packs.write(QStringLiteral("1-good.json"), QJsonObject{{"id", "good"}, {"name", "Good"}});
    packs.write(QStringLiteral("2-syntax.json"), QByteArray(R"({"id":"syntax","name":)"));
    // This is valid JSON and holds a proper style, but the top level is an array instead of an
    // object.
    packs.write(QStringLiteral("3-array.json"), QByteArray(R"([{"id":"array","name":"A"}])"));
    packs.write(QStringLiteral("4-transition.json"), QJsonObject{{"id", "t"}, {"name", "T"}, {"transition", "wipe"}});
    packs.write(QStringLiteral("5-hits.json"), QJsonObject{{"id", "h"}, {"name", "H"}, {"maxHits", 2.5}});
    // punchReleaseFrames is left out, which makes the nested motion incomplete and costs the whole
    // pack.
    packs.write(QStringLiteral("6-motion.json"),
                QJsonObject{{"id", "m"}, {"name", "M"}, {"motion", QJsonObject{{"mode", "push"}, {"travelPct", 1},
                                                                               {"alternate", true}, {"punchPct", 0}}}});
    // Unlike its neighbours this pack still loads: the unknown modifier only resets its list to
    // the default outro, as checked below at index 7.
    packs.write(QStringLiteral("7-modifiers.json"),
                QJsonObject{{"id", "mods"}, {"name", "Mods"}, {"modifiers", QJsonArray{"preHook", "confetti"}}});
    packs.write(QStringLiteral("8-empty.json"), QByteArray());
    packs.write(QStringLiteral("9-good.json"), QJsonObject{{"id", "later"}, {"name", "Later"}});

    const QList<RirivStyle> installed = RirivStyles::installed(packs.path());
    EXPECT_EQ(idsOf(installed), kSlateIds + QStringList({"good", "mods", "later"}));
    EXPECT_EQ(installed[7].modifiers, QList<RirivModifier>{brandOutro});
    // A skipped pack's id behaves like an unknown one and resolves to "ririv".
    EXPECT_EQ(RirivStyles::resolve(QStringLiteral("t"), packs.path()), RirivStyle::builtInRiriv());
}

// Any id resolves to a built-in here, including an absent, empty or wrongly cased one. Retired ids
// are mapped before packs are considered: "glide" gives Estate although a pack with that very id
// is installed.
TEST(RirivStyles, ResolutionMapsRetiredIdsAndNeverFails)
{
    PackFolder packs;
    packs.write(QStringLiteral("glide.json"), RirivStyle::builtInPunch(), QStringLiteral("glide"), QStringLiteral("Glide"));
    // Proves that the glide pack did load; otherwise the alias would have no rival and its row
    // would show nothing.
    ASSERT_EQ(RirivStyles::installed(packs.path()).last().name, QStringLiteral("Glide"));

    const struct {
        std::optional<QString> id;
        const char* expected;
    } rows[] = {
        {std::nullopt, "ririv"},
        {QStringLiteral("no-such-style"), "ririv"},
        {QStringLiteral("Estate"), "ririv"},
        {QString(), "ririv"},
        {QStringLiteral("strobe"), "ririv"},
        {QStringLiteral("surge"), "ririv"},
        {QStringLiteral("glide"), "estate"},
        {QStringLiteral("ping"), "teaser"},
        {QStringLiteral("drift"), "drift"},
        {QStringLiteral("rush"), "rush"},
    };
    for (const auto& row : rows) {
        const RirivStyle resolved = RirivStyles::resolve(row.id, packs.path());
        const QString expected = QString::fromLatin1(row.expected);
        EXPECT_EQ(resolved.id, expected) << row.id.value_or(QStringLiteral("<none>")).toStdString();
        // Compares the whole style, so a result with the right id but other settings would still
        // fail.
        EXPECT_EQ(resolved, RirivStyles::builtIn()[kSlateIds.indexOf(expected)]);
    }
    // Pins the size of the alias table, so a further retired id needs a change here and a row
    // above.
    EXPECT_EQ(RirivStyles::legacyAliases().size(), 4);
}

// Calls without a folder argument use stylesFolder(), so the pack has to be written there.
TEST(RirivStyles, DefaultFolderIsInsideTheApplicationFolder)
{
    TempAppRoot root;
    EXPECT_EQ(RirivStyles::stylesFolder(), AppPaths::applicationFolder() + QStringLiteral("/RirivStyles"));
    // Asking for the path must not create the folder.
    EXPECT_FALSE(QFileInfo::exists(RirivStyles::stylesFolder()));

    RirivStyle pack = RirivStyle::builtInRush();
    pack.id = QStringLiteral("velocity");
    pack.name = QStringLiteral("Velocity");
    QDir().mkpath(RirivStyles::stylesFolder());
    QFile file(RirivStyles::stylesFolder() + QStringLiteral("/velocity.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Json::serialize(toJson(pack)));
    // Closing flushes the buffered bytes, so the lookup below reads a complete file.
    file.close();

    EXPECT_EQ(RirivStyles::resolve(QStringLiteral("velocity")), pack);
    // Six built-ins and the one pack.
    EXPECT_EQ(RirivStyles::installed().size(), 7);
}

// Loading pulls extreme values into range instead of refusing the pack, unlike a wrong type, which
// does get it skipped. Long lists are cut short in the same way.
TEST(RirivStyles, AbsurdPacksLoadWithinBoundsOrAreSkipped)
{
    PackFolder packs;
    // Alternates a value far too large with a negative one, so the first two entries show both
    // limits: 1e12 becomes 64 and -5 becomes 0.
    QJsonArray longPattern;
    for (int i = 0; i < 20000; ++i)
        longPattern.append(i % 2 ? -5 : 1e12);
    QJsonArray manyModifiers;
    for (int i = 0; i < 5000; ++i)
        manyModifiers.append("preHook");
    packs.write(QStringLiteral("absurd.json"),
                QJsonObject{{"id", "absurd"},
                            {"name", "Absurd"},
                            {"maxFramesPerPhoto", 1e15},
                            {"holdPattern", longPattern},
                            {"rampHoldBeats", -1e15},
                            {"stingBeats", 9e15},
                            {"maxHits", 1e15},
                            {"hitExtraBeats", 1e12},
                            {"transitionSeconds", 1e308},
                            {"introSeconds", -1e308},
                            {"modifiers", manyModifiers},
                            {"motion", QJsonObject{{"mode", "punch"}, {"travelPct", 4}, {"alternate", false},
                                                   {"punchPct", 12}, {"punchReleaseFrames", 1e15}}},
                            {"rush", QJsonObject{{"slowRate", 0}, {"fastRate", 1e300}}}});
    // The JSON is well formed and has both id and name, so only its size, just over 1 MiB, can
    // keep it out.
    packs.write(QStringLiteral("huge.json"),
                QByteArray(R"({"id":"huge","name":"Huge","tagline":")") + QByteArray(1024 * 1024, 'x') + "\"}");

    const RirivStyle absurd = RirivStyles::resolve(QStringLiteral("absurd"), packs.path());
    // An unknown id would resolve to "ririv", so this shows that the pack was really loaded before
    // its values are examined.
    ASSERT_EQ(absurd.id, QStringLiteral("absurd"));
    EXPECT_EQ(absurd.maxFramesPerPhoto, 16);
    // The 20000 entries are cut to 64. This also has to hold before the two index reads that
    // follow.
    ASSERT_EQ(absurd.holdPattern.size(), 64);
    EXPECT_EQ(absurd.holdPattern[0], 64);
    EXPECT_EQ(absurd.holdPattern[1], 0);
    EXPECT_EQ(absurd.rampHoldBeats, 0);
    EXPECT_EQ(absurd.stingBeats, 64);
    EXPECT_EQ(absurd.maxHits, 64);
    EXPECT_EQ(absurd.hitExtraBeats, 64);
    EXPECT_EQ(absurd.transitionSeconds, 10.0);
    EXPECT_EQ(absurd.introSeconds, 0.0);
    EXPECT_EQ(absurd.modifiers.size(), 16);
    // Travel 4 and punch 12 are within range and stay as written; only the release of 1e15 frames
    // comes down to 300.
    EXPECT_EQ(absurd.motion, (RirivMotion{Mode::punch, 4, false, 12, 300}));
    // A slow rate of 0 is raised to 0.1, and the fast rate of 1e300 is lowered to 16.
    EXPECT_EQ(absurd.rush, (RushTiming{0.1, 16}));

    EXPECT_EQ(idsOf(RirivStyles::installed(packs.path())), kSlateIds + QStringList{"absurd"});
}

TEST(RirivStyles, OnlyRegularFilesAreRead)
{
    PackFolder packs;
    // Writing a normal pack first makes the folder the pipe and link go into, and proves that it
    // is still read with them beside it.
    packs.write(QStringLiteral("real.json"), QJsonObject{{"id", "real"}, {"name", "Real"}});
    // A pipe would block a reader for ever; a link to a device would never end.
    ASSERT_EQ(mkfifo(QFile::encodeName(packs.path() + QStringLiteral("/pipe.json")).constData(), 0600), 0);
    // A failed set-up ends the test, since without the pipe and the link the final check would
    // pass for no reason.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), packs.path() + QStringLiteral("/zero.json")));
    EXPECT_EQ(idsOf(RirivStyles::installed(packs.path())), kSlateIds + QStringList{"real"});
}

}  // namespace
