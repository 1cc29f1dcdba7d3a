/*
 * Checks how one media item of a listing is created, stored as JSON, compared and turned into the
 * values a clip is rendered from. Most tests start from an item built in memory or from a small
 * JSON object given the required keys, change a setting or two, and compare the outcome with a row
 * of a table. The reading tests separate three outcomes: a value is taken, a value is replaced by
 * a default or an older meaning, or the whole item is refused. The tests share only constants and
 * helper functions, so they can run in any order.
 */
#include "Models/Listing/ClipTiming.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Models/Listing/SpeedMath.h"
#include "Platform/Log.h"
#include "support/PhotoFixtures.h"
#include "support/SpeedPrinting.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Upper case and without braces, because a stored item has to be written back in this same form.
// QUuid's own toString gives lower case with braces, so a comparison with this text also checks
// the formatting.
const QString itemID = QStringLiteral("6F1C2B7E-3D4A-4B5C-9E8F-0A1B2C3D4E5F");

// Malformed text parses to a null document, whose object() is empty. Without the expectation, a
// typo in a test literal would make the item fail for its missing id, and a test that expects a
// refusal would pass for the wrong reason. It is an EXPECT because ASSERT can't be used in a
// function that returns a value.
QJsonObject checkedObject(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

// An item object holding only its required keys plus the given ones.
QJsonObject itemWith(const QJsonObject& extra, const QString& path = QStringLiteral("/listing/den.jpg"))
{
    // The required keys go in after the extras, so they replace an id or path given in extra.
    // Tests of a bad or missing id or path therefore have to call fromJson directly.
    QJsonObject o = extra;
    o.insert(QStringLiteral("id"), itemID);
    o.insert(QStringLiteral("path"), path);
    return o;
}

// For items that must be readable. A failed read is recorded as a test failure and a default item
// is returned, so the rest of the test still runs. Tests that expect a refusal call fromJson
// themselves.
ProjectPhoto readItem(const QJsonObject& extra)
{
    auto read = ProjectPhoto::fromJson(itemWith(extra));
    EXPECT_TRUE(read) << (read ? "" : read.error().description().toStdString());
    return read.value_or(ProjectPhoto{});
}

// What a stored file makes of the item: written, serialised, parsed and read back.
std::expected<ProjectPhoto, JsonError> throughFile(const ProjectPhoto& photo)
{
    // The trip goes through bytes, not just through a QJsonObject, so that losses in the JSON text
    // itself show up. A parse failure would end in an empty object and so in an error for the
    // missing keys. The result is handed back unchecked, and callers must test it before using it.
    const QByteArray bytes = Json::serialize(toJson(photo));
    return ProjectPhoto::fromJson(QJsonDocument::fromJson(bytes).object());
}

// A set, so that a test can list its expected keys in any order.
QSet<QString> keysOf(const QJsonObject& o)
{
    const QStringList keys = o.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

ProjectPhoto video()
{
    // The kind comes from the .mp4 ending. The start of 2 is not zero on purpose: a timing rule
    // that forgot to add trimStart would look at the wrong part of the source, for example 0 to 3
    // instead of 2 to 5.
    ProjectPhoto p = ProjectPhoto::make(QStringLiteral("/listing/walk.mp4"));
    p.clip.trimStart = 2;
    return p;
}

// ---- New items ----------------------------------------------------------------------------

TEST(ProjectPhotoMakeTest, givesAFreshIdAndTheNewItemValues)
{
    // The ending is in capitals, and the item is still expected to be a video, so the match must
    // ignore case. The second item has the same path, which shows that the id does not depend on
    // it.
    const ProjectPhoto a = ProjectPhoto::make(QStringLiteral("/listing/pool.MOV"));
    const ProjectPhoto b = ProjectPhoto::make(QStringLiteral("/listing/pool.MOV"));
    EXPECT_FALSE(a.id.isNull());
    EXPECT_NE(a.id, b.id);

    // Built from a default item, so the single comparison below also catches a field that make
    // sets without need. The id is random and has to be copied over.
    ProjectPhoto expected;
    expected.id = a.id;
    expected.path = QStringLiteral("/listing/pool.MOV");
    expected.kind = MediaKind::video;
    EXPECT_EQ(a, expected);
    EXPECT_EQ(a.bRollMove, BRollMove::pushIn);
    EXPECT_EQ(a.motionStyle, MotionStyle::auto_);

    EXPECT_EQ(ProjectPhoto::make(QStringLiteral("/listing/pool.jpg")).kind, MediaKind::still);
    // A kind passed by the caller wins over the one the ending suggests.
    EXPECT_EQ(ProjectPhoto::make(QStringLiteral("/listing/pool.jpg"), MediaKind::video).kind, MediaKind::video);
}

// ---- Reading and writing ------------------------------------------------------------------

TEST(ProjectPhotoJsonTest, aMinimalObjectReadsWithDefaultsAndWritesTheAlwaysWrittenKeys)
{
    // No kind is stored here, so the reader has to work it out from the path, as make does.
    auto read = ProjectPhoto::fromJson(itemWith({}, QStringLiteral("/listing/tour.mp4")));
    ASSERT_TRUE(read);
    ProjectPhoto expected;
    expected.id = QUuid::fromString(itemID);
    expected.path = QStringLiteral("/listing/tour.mp4");
    expected.kind = MediaKind::video;
    EXPECT_EQ(*read, expected);

    const QJsonObject written = toJson(*read);
    // These keys are written even at their default values, while unset optional fields leave no
    // key at all. Comparing the whole set catches a key that went missing as well as an optional
    // one written without a value.
    const QSet<QString> always = {"id",          "path",           "kind",     "trimStart",
                                  "motionStyle", "livingElements", "parallax", "bRollMove",
                                  "reversed",    "rotationQuarterTurns", "mirrored", "extendMode"};
    EXPECT_EQ(keysOf(written), always);
    EXPECT_EQ(written.value("id").toString(), itemID);
    EXPECT_EQ(written.value("livingElements"), QJsonArray());
}

TEST(ProjectPhotoJsonTest, anItemWithEveryFieldSetSurvivesAStoredFile)
{
    ProjectPhoto photo = PhotoFixtures::everyFieldSet();
    const QJsonObject written = toJson(photo);
    // One less than the 47 fields that the equality test changes one by one, because
    // legacyPairWithNext has no key. A new stored field raises both counts and also needs a value
    // in the fixture.
    EXPECT_EQ(written.size(), 46);
    EXPECT_FALSE(written.contains("legacyPairWithNext"));
    EXPECT_FALSE(written.contains("pairWithNext"));

    auto read = throughFile(photo);
    ASSERT_TRUE(read) << read.error().description().toStdString();
    // The fixture sets the flag and the file drops it, so the expected item must have it cleared
    // before the comparison.
    photo.legacyPairWithNext = false;  // never written
    EXPECT_EQ(*read, photo);
    EXPECT_EQ(qHash(*read), qHash(photo));
}

TEST(ProjectPhotoJsonTest, aStoredItemIsWrittenBackByteForByte)
{
    // Items exactly as a listing file holds them today, keys sorted: every setting flat in the
    // item's object, under the keys earlier versions wrote.
    const struct {
        const char* name;
        // The text must have the writer's exact shape: compact, keys sorted at each level and
        // numbers in short form, such as 1 and not 1.0. The seed 9007199254740993 is 2^53 + 1,
        // which a double can't hold and would round to 9007199254740992, so the first row passes
        // only if the seed stays an integer all the way through.
        const char* stored;
    } rows[] = {
        {"every field set",
         R"json({"aiProvenance":"kling","bRollMove":"craneDown","clipEngine":"aiCinematic","clipSeconds":7,)json"
         R"json("colorLabel":"purple","customMotionPrompt":"Drift past the island","engineOverride":"kenBurns",)json"
         R"json("extendMode":"pingPong","fabricationTier":"4k","freezeSec":0.75,"horizontalMove":{"easing":"linear",)json"
         R"json("end":{"cx":0.5,"cy":0.5,"zoom":1.2},"start":{"cx":0.5,"cy":0.5,"zoom":1}},"horizontalOverlaySubtitle":"Quartz · Gas range",)json"
         R"json("horizontalOverlayText":"Chef’s kitchen","id":"6F1C2B7E-3D4A-4B5C-9E8F-0A1B2C3D4E5F","isStudioProxy":true,)json"
         R"json("kind":"video","lens":{"barrel":0.02,"keystoneH":-0.04,"keystoneV":0.05,"levelDegrees":1.5,)json"
         R"json("vignetteRemoval":0.3},"light":{"contrast":-0.15,"exposureEV":0.3,"highlights":0.1,"shadows":0.2,)json"
         R"json("vibrance":0.25},"livingElements":["fireplace","water"],"mirrored":true,"motionStyle":"custom",)json"
         R"json("pairedWithID":"0D4E5F6A-7B8C-4D9E-8F0A-1B2C3D4E5F60","parallax":true,"path":"/listing/kitchen.mov",)json"
         R"json("playbackSpeed":1.5,"punchCenterX":0.45,"punchCenterY":0.55,"punchScale":1.4,"rampBlurAmount":0.6,)json"
         R"json("reframeFromHorizontal":true,"reversed":true,"rotationQuarterTurns":3,"seed":9007199254740993,)json"
         R"json("sourceStillIDs":["11111111-2222-4333-8444-555555555555","66666666-7777-4888-9999-AAAAAAAAAAAA"],)json"
         R"json("speedRamp":{"easeSec":0.3,"endSec":4,"rate":2.5,"startSec":2},"speedSections":[{"rate":1,)json"
         R"json("startSec":1.25},{"rate":3,"startSec":2},{"rate":0.5,"startSec":3.5}],"tag":{"confidence":0.8,)json"
         R"json("index":2,"label":"Island","orientation":"V","room":"Kitchen","source":"xmp","sub":"a",)json"
         R"json("zone":"K"},"trimLength":3.5,"trimMarkers":[1.5,2.75],"trimStart":1.25,"verticalCropCenterX":0.3,)json"
         R"json("verticalCropEndX":0.7,"verticalMove":{"easing":"settle","end":{"cx":0.8,"cy":0.6,"zoom":1.3},)json"
         R"json("start":{"cx":0.2,"cy":0.4,"zoom":1.1}},"verticalOverlaySubtitle":"Quartz","verticalOverlayText":"Kitchen",)json"
         R"json("whiteBalance":{"neutralB":1.1,"neutralG":1,"neutralR":0.9,"tempKelvin":5200,"tint":-3}})json"},
        {"a still with a few clip settings",
         R"json({"bRollMove":"pushIn","extendMode":"none","id":"6F1C2B7E-3D4A-4B5C-9E8F-0A1B2C3D4E5F",)json"
         R"json("kind":"still","light":{"contrast":0,"exposureEV":0.3,"highlights":0,"shadows":0,"vibrance":0},)json"
         R"json("livingElements":[],"mirrored":false,"motionStyle":"auto","parallax":false,"path":"/listing/den.jpg",)json"
         R"json("playbackSpeed":0.5,"reversed":false,"rotationQuarterTurns":0,"trimStart":0,"verticalCropCenterX":0.42})json"},
    };
    for (const auto& row : rows) {
        auto read = ProjectPhoto::fromJson(checkedObject(row.stored));
        ASSERT_TRUE(read) << row.name;
        // The comparison is on bytes and not on parsed objects, because two objects could be equal
        // while a number or an id was spelled differently in the file.
        EXPECT_EQ(Json::serialize(toJson(*read), false), QByteArray(row.stored)) << row.name;
    }
}

TEST(ProjectPhotoJsonTest, aStoredKindWinsOverThePath)
{
    // itemWith uses a .jpg path, so the path alone would give a still. The second check, with no
    // stored kind, shows exactly that.
    EXPECT_EQ(readItem(QJsonObject{{"kind", "video"}}).kind, MediaKind::video);
    EXPECT_EQ(readItem(QJsonObject{}).kind, MediaKind::still);
}

TEST(ProjectPhotoJsonTest, olderOverlayKeysFillBothLanesOnlyWhenNoCurrentKeyIsPresent)
{
    using Text = std::optional<QString>;
    // The choice between older and current keys is made once for the item and not per lane. In the
    // third row verticalOverlayText is present, so "Den" is ignored and the horizontal caption
    // stays unset; in the fourth a lone subtitle has the same effect. A current key holding null
    // counts as absent, so in the fifth row "Den" still fills both lanes.
    const Text none;
    const struct {
        const char* json;
        Text horizontal, horizontalSub, vertical, verticalSub;
    } rows[] = {
        {R"({"overlayText": "Den"})", "Den", none, "Den", none},
        {R"({"overlayText": "Den", "overlaySubtitle": "Fireplace"})", "Den", "Fireplace", "Den", "Fireplace"},
        {R"({"verticalOverlayText": "Loft", "overlayText": "Den"})", none, none, "Loft", none},
        {R"({"horizontalOverlaySubtitle": "Sub", "overlayText": "Den", "overlaySubtitle": "Old"})", none, "Sub", none,
         none},
        {R"({"verticalOverlayText": null, "overlayText": "Den"})", "Den", none, "Den", none},
        {R"({})", none, none, none, none},
    };
    for (const auto& row : rows) {
        const ProjectPhoto p = readItem(checkedObject(row.json));
        EXPECT_EQ(p.horizontalOverlayText, row.horizontal) << row.json;
        EXPECT_EQ(p.horizontalOverlaySubtitle, row.horizontalSub) << row.json;
        EXPECT_EQ(p.verticalOverlayText, row.vertical) << row.json;
        EXPECT_EQ(p.verticalOverlaySubtitle, row.verticalSub) << row.json;
        const QJsonObject written = toJson(p);
        // After one read and write the captions live under the current keys only. Writing the
        // older keys as well would leave two sources for one text.
        EXPECT_FALSE(written.contains("overlayText") || written.contains("overlaySubtitle")) << row.json;
    }
    // Falling back to an older key does not relax its type: a number there refuses the item.
    EXPECT_FALSE(ProjectPhoto::fromJson(itemWith(checkedObject(R"({"overlayText": 3})"))));
}

TEST(ProjectPhotoJsonTest, bRollMovesReadCurrentAndOlderNames)
{
    // Older, finer names fold into the nearest current move, for example orbitLeftUp into
    // orbitLeft. A string that is not known becomes pushIn, and so does one that differs only in
    // case, as PullBack does. Null is treated like a missing key.
    const struct {
        QJsonValue stored;
        BRollMove move;
    } rows[] = {
        {"tiltUp", BRollMove::tiltUp},
        {"orbitRight", BRollMove::orbitRight},
        {"orbitLeftUp", BRollMove::orbitLeft},
        {"orbitLeftDown", BRollMove::orbitLeft},
        {"orbit", BRollMove::orbitLeft},
        {"orbitRightUp", BRollMove::orbitRight},
        {"orbitRightDown", BRollMove::orbitRight},
        {"craneUpLookUp", BRollMove::craneUp},
        {"craneUpLookDown", BRollMove::craneUp},
        {"craneDownLookUp", BRollMove::craneDown},
        {"craneDownLookDown", BRollMove::craneDown},
        {"pushLeft", BRollMove::pushIn},
        {"pushRight", BRollMove::pushIn},
        {"pullLeft", BRollMove::pullBack},
        {"pullRight", BRollMove::pullBack},
        {"spiral", BRollMove::pushIn},
        {"PullBack", BRollMove::pushIn},
        {QJsonValue::Null, BRollMove::pushIn},
    };
    for (const auto& row : rows) {
        const ProjectPhoto p = readItem(QJsonObject{{"bRollMove", row.stored}});
        EXPECT_EQ(p.bRollMove, row.move) << row.stored.toString().toStdString();
    }
    // The folded name is what gets written, so the finer older name is gone after the first save.
    EXPECT_EQ(toJson(readItem(QJsonObject{{"bRollMove", "craneDownLookDown"}})).value("bRollMove"),
              QJsonValue("craneDown"));
    // Leniency covers unknown strings only. A value of another type still refuses the item.
    EXPECT_FALSE(ProjectPhoto::fromJson(itemWith(QJsonObject{{"bRollMove", 2}})));
}

TEST(ProjectPhotoJsonTest, unknownLivingElementsAreDropped)
{
    // Names are matched with case, so "Water" is dropped along with "smoke". The known ones keep
    // their stored order, which matters because the list is compared in order.
    const ProjectPhoto p = readItem(checkedObject(R"({"livingElements": ["water", "smoke", "fireplace", "Water"]})"));
    EXPECT_EQ(p.livingElements, (QList<LivingElement>{LivingElement::water, LivingElement::fireplace}));

    // An unknown name is skipped, but a value that is not a list, or an entry that is not a
    // string, refuses the whole item.
    for (const char* bad : {R"({"livingElements": "water"})", R"({"livingElements": ["water", 1]})"})
        EXPECT_FALSE(ProjectPhoto::fromJson(itemWith(checkedObject(bad)))) << bad;
}

TEST(ProjectPhotoJsonTest, clipSecondsFallsBackToTheOlderKey)
{
    // The current key wins when both are there, giving 5 and not 7. A null under the current key
    // counts as absent and lets the older key through.
    const struct {
        const char* json;
        std::optional<double> clipSeconds;
    } rows[] = {
        {R"({"aiClipSeconds": 7})", 7},
        {R"({"clipSeconds": 5, "aiClipSeconds": 7})", 5},
        {R"({"clipSeconds": null, "aiClipSeconds": 7})", 7},
        {R"({})", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(readItem(checkedObject(row.json)).clipSeconds, row.clipSeconds) << row.json;

    EXPECT_FALSE(ProjectPhoto::fromJson(itemWith(checkedObject(R"({"aiClipSeconds": "7"})"))));
    EXPECT_FALSE(toJson(readItem(checkedObject(R"({"aiClipSeconds": 7})"))).contains("aiClipSeconds"));
}

TEST(ProjectPhotoJsonTest, theOlderPairFlagIsReadLenientlyAndNeverWritten)
{
    // Only a JSON true sets the flag. Other types read as false and do not refuse the item, unlike
    // parallax, where the string "true" is an error.
    const struct {
        QJsonValue stored;
        bool flag;
    } rows[] = {
        {true, true}, {false, false}, {"yes", false}, {1, false}, {QJsonArray{true}, false}, {QJsonValue::Null, false},
    };
    for (const auto& row : rows) {
        auto read = ProjectPhoto::fromJson(itemWith(QJsonObject{{"pairWithNext", row.stored}}));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->legacyPairWithNext, row.flag);
        EXPECT_FALSE(toJson(*read).contains("pairWithNext"));
    }
}

TEST(ProjectPhotoJsonTest, mappedValuesNeverFailTheItem)
{
    // These two fields map an unknown name to a fallback value: the style to auto and the engine
    // to kenBurns. Other named settings, such as extendMode and colorLabel, refuse the item
    // instead, as the next test shows.
    const ProjectPhoto p = readItem(checkedObject(R"({"motionStyle": "spiral", "engineOverride": "deforum"})"));
    EXPECT_EQ(p.motionStyle, MotionStyle::auto_);
    EXPECT_EQ(p.engineOverride, AnimationEngine::kenBurns);
}

TEST(ProjectPhotoJsonTest, badValuesFailTheWholeItem)
{
    // These rows go straight to fromJson, since itemWith would put a good id and path over the bad
    // ones.
    const char* rows[] = {
        R"({"path": "/a.jpg"})",
        R"({"id": "6F1C2B7E-3D4A-4B5C-9E8F-0A1B2C3D4E5F"})",
        R"({"id": "not-an-id", "path": "/a.jpg"})",
        R"({"id": 42, "path": "/a.jpg"})",
    };
    for (const char* json : rows)
        EXPECT_FALSE(ProjectPhoto::fromJson(checkedObject(json))) << json;

    // Each row spoils one thing in an otherwise readable item, so a refusal can only come from
    // that value. Besides wrong types there are unknown names, fractions where a whole number is
    // needed (seed 1.5, 0.5 quarter turns) and nested objects that lack a required member, such as
    // a verticalMove without its end.
    const char* extras[] = {
        R"({"kind": "photo"})",
        R"({"trimStart": "0"})",
        R"({"trimLength": true})",
        R"({"motionStyle": 3})",
        R"({"seed": 1.5})",
        R"({"parallax": "true"})",
        R"({"extendMode": "bounce"})",
        R"({"colorLabel": "Red"})",
        R"({"clipEngine": "kenBurns"})",
        R"({"rotationQuarterTurns": 0.5})",
        R"({"sourceStillIDs": ["nope"]})",
        R"({"verticalMove": {"start": {"cx": 0.5, "cy": 0.5, "zoom": 1}}})",
        R"({"speedRamp": {"startSec": 0, "endSec": 1, "rate": 2}})",
        R"({"speedSections": [{"startSec": 0}]})",
        R"({"whiteBalance": {"tint": 0}})",
        R"({"tag": {"zone": "K", "source": "guess", "confidence": 1}})",
        R"({"trimMarkers": [1, "2"]})",
    };
    for (const char* json : extras)
        EXPECT_FALSE(ProjectPhoto::fromJson(itemWith(checkedObject(json)))) << json;

    EXPECT_FALSE(ProjectPhoto::fromJson(QJsonValue(QStringLiteral("photo"))));
}

// ---- Equality and hashing -----------------------------------------------------------------

TEST(ProjectPhotoEqualityTest, everyFieldTakesPartInEqualityAndHashing)
{
    // Every optional must hold a value here. Several changes below reset an optional or write
    // through it, so an unset one would make the change do nothing or access an empty optional.
    const ProjectPhoto base = PhotoFixtures::everyFieldSet();
    // One change for each field, with nested settings touched through a single member. A new field
    // needs an entry here, a value in the fixture that differs from the changed one, and a higher
    // count below.
    const std::function<void(ProjectPhoto&)> changes[] = {
        [](ProjectPhoto& p) { p.id = QUuid::createUuid(); },
        [](ProjectPhoto& p) { p.path += u'x'; },
        [](ProjectPhoto& p) { p.kind = MediaKind::still; },
        [](ProjectPhoto& p) { p.clip.trimStart = 0; },
        [](ProjectPhoto& p) { p.clip.trimLength.reset(); },
        [](ProjectPhoto& p) { p.horizontalOverlayText.reset(); },
        [](ProjectPhoto& p) { p.horizontalOverlaySubtitle = QString(); },
        [](ProjectPhoto& p) { p.verticalOverlayText.reset(); },
        [](ProjectPhoto& p) { p.verticalOverlaySubtitle.reset(); },
        [](ProjectPhoto& p) { p.motionStyle = MotionStyle::orbit; },
        [](ProjectPhoto& p) { p.customMotionPrompt.reset(); },
        [](ProjectPhoto& p) { p.clip.seed = 0; },
        [](ProjectPhoto& p) { p.clip.verticalCropCenterX.reset(); },
        [](ProjectPhoto& p) { p.clip.verticalCropEndX = 0.71; },
        [](ProjectPhoto& p) { p.verticalMove->end.zoom = 1.31; },
        [](ProjectPhoto& p) { p.horizontalMove.reset(); },
        [](ProjectPhoto& p) { p.livingElements.removeLast(); },
        [](ProjectPhoto& p) { p.engineOverride.reset(); },
        [](ProjectPhoto& p) { p.parallax = false; },
        [](ProjectPhoto& p) { p.pairedWithID.reset(); },
        [](ProjectPhoto& p) { p.legacyPairWithNext = false; },
        [](ProjectPhoto& p) { p.bRollMove = BRollMove::craneUp; },
        [](ProjectPhoto& p) { p.clipSeconds = 5; },
        [](ProjectPhoto& p) { p.reframeFromHorizontal = false; },
        [](ProjectPhoto& p) { p.clip.speedRamp->easeSec = 0; },
        [](ProjectPhoto& p) { p.clip.reversed = false; },
        [](ProjectPhoto& p) { p.clip.playbackSpeed.reset(); },
        [](ProjectPhoto& p) { p.clip.freezeSec = 0.5; },
        [](ProjectPhoto& p) { p.clip.rotationQuarterTurns = 1; },
        [](ProjectPhoto& p) { p.clip.mirrored = false; },
        [](ProjectPhoto& p) { p.clip.extendMode = ClipExtendMode::loop; },
        [](ProjectPhoto& p) { p.clip.punchScale.reset(); },
        [](ProjectPhoto& p) { p.clip.punchCenterX = 0.5; },
        [](ProjectPhoto& p) { p.clip.punchCenterY.reset(); },
        [](ProjectPhoto& p) { p.clip.whiteBalance->neutralB.reset(); },
        [](ProjectPhoto& p) { p.clip.light->vibrance = 0; },
        [](ProjectPhoto& p) { p.clip.lens.reset(); },
        [](ProjectPhoto& p) { p.clipEngine = MotionEngine::studioMotion; },
        [](ProjectPhoto& p) { p.sourceStillIDs->removeFirst(); },
        [](ProjectPhoto& p) { p.isStudioProxy = false; },
        [](ProjectPhoto& p) { p.colorLabel = ColorLabel::red; },
        [](ProjectPhoto& p) { p.clip.rampBlurAmount.reset(); },
        [](ProjectPhoto& p) { p.clip.speedSections->last().rate = 0.75; },
        [](ProjectPhoto& p) { p.aiProvenance.reset(); },
        [](ProjectPhoto& p) { p.fabricationTier = QStringLiteral("pro"); },
        [](ProjectPhoto& p) { p.tag->confidence = 0.5; },
        [](ProjectPhoto& p) { p.trimMarkers = QList<double>{}; },
    };
    ASSERT_EQ(std::size(changes), 47u);
    // The fixture is built a second time, so equal items must hash alike even when they share no
    // storage.
    EXPECT_EQ(qHash(base), qHash(PhotoFixtures::everyFieldSet()));
    // A field left out of qHash would give the same hash as the base, and the set would end up
    // smaller than 48: the base plus 47 changed items. This also asks that no two changes collide,
    // which is stricter than hashing needs but overwhelmingly likely to hold with a hash of size_t
    // width.
    QSet<size_t> hashes{qHash(base)};
    for (size_t i = 0; i < std::size(changes); ++i) {
        ProjectPhoto changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << "field " << i + 1;
        hashes.insert(qHash(changed));
    }
    EXPECT_EQ(hashes.size(), qsizetype(std::size(changes)) + 1);
}

TEST(ProjectPhotoEqualityTest, aSetOptionalHashesApartFromAnUnsetOne)
{
    // The hash has to take in whether an optional is set, not only its content. Otherwise an empty
    // list or a 0 could look the same as no value, although equality tells them apart.
    ProjectPhoto unset = video();
    ProjectPhoto empty = unset;
    empty.trimMarkers = QList<double>{};
    ProjectPhoto zero = unset;
    zero.clip.trimLength = 0;
    EXPECT_NE(qHash(unset), qHash(empty));
    EXPECT_NE(qHash(unset), qHash(zero));
}

// ---- Derived operations -------------------------------------------------------------------

TEST(ProjectPhotoOverlayTest, theHorizontalFormatHasItsOwnCaption)
{
    // Running through all formats pins the split: horizontal16x9 has its own caption and all the
    // others share the vertical one. The subtitle is set first to show that changing the text
    // leaves it alone.
    for (RenderFormat format : enumAllCases<RenderFormat>()) {
        ProjectPhoto p = video();
        p.horizontalOverlaySubtitle = QStringLiteral("Sub");
        p.setOverlayText(QStringLiteral("Pool"), format);
        const bool horizontal = format == RenderFormat::horizontal16x9;
        EXPECT_EQ(p.horizontalOverlayText, horizontal ? std::optional<QString>("Pool") : std::nullopt);
        EXPECT_EQ(p.verticalOverlayText, horizontal ? std::nullopt : std::optional<QString>("Pool"));
        EXPECT_EQ(p.horizontalOverlaySubtitle, QStringLiteral("Sub"));
        p.setOverlayText(std::nullopt, format);
        EXPECT_FALSE(p.horizontalOverlayText || p.verticalOverlayText);
    }
}

TEST(ProjectPhotoMoveTest, verticalCropPanStandsInForAMissingVerticalMove)
{
    const CameraMove stored{{0.1, 0.2, 1.1}, {0.9, 0.8, 1.2}, MoveEasing::pop};
    // A pan moves only sideways: cy stays 0.5, zoom stays 1 and the easing is smooth. A start that
    // is not given counts as the middle, 0.5.
    const CameraMove pan{{0.5, 0.5, 1}, {0.6, 0.5, 1}, MoveEasing::smooth};
    const CameraMove fromStart{{0.2, 0.5, 1}, {0.6, 0.5, 1}, MoveEasing::smooth};
    // An end is what turns the crop into a move; a start alone is a fixed framing and gives none.
    // A stored move for the format wins over the crop values, and the horizontal format looks at
    // its own move only.
    const struct {
        const char* name;
        std::function<void(ProjectPhoto&)> set;
        RenderFormat format;
        std::optional<CameraMove> move;
    } rows[] = {
        {"end only", [](ProjectPhoto& p) { p.clip.verticalCropEndX = 0.6; }, RenderFormat::vertical9x16, pan},
        {"start and end",
         [](ProjectPhoto& p) {
             p.clip.verticalCropCenterX = 0.2;
             p.clip.verticalCropEndX = 0.6;
         },
         RenderFormat::portrait4x5, fromStart},
        {"start only", [](ProjectPhoto& p) { p.clip.verticalCropCenterX = 0.2; }, RenderFormat::vertical9x16, std::nullopt},
        {"stored move wins",
         [&](ProjectPhoto& p) {
             p.verticalMove = stored;
             p.clip.verticalCropEndX = 0.6;
         },
         RenderFormat::ririv9x16, stored},
        {"horizontal ignores the crop", [](ProjectPhoto& p) { p.clip.verticalCropEndX = 0.6; }, RenderFormat::horizontal16x9,
         std::nullopt},
        {"horizontal move",
         [&](ProjectPhoto& p) {
             p.horizontalMove = stored;
             // A different move in the other lane, so that reading the wrong lane can't pass.
             p.verticalMove = CameraMove::still();
         },
         RenderFormat::horizontal16x9, stored},
        {"nothing set", [](ProjectPhoto&) {}, RenderFormat::ping9x16, std::nullopt},
    };
    for (const auto& row : rows) {
        ProjectPhoto p = video();
        row.set(p);
        EXPECT_EQ(p.resolvedMove(row.format), row.move) << row.name;
    }
}

// A listing stored with a pan keeps the framing it was made with: its centres are the move's.
TEST(ProjectPhotoMoveTest, aStoredCropPanResolvesToItsOwnCentres)
{
    QJsonObject stored = toJson(ProjectPhoto::make(QStringLiteral("/m/a.jpg")));
    stored.insert(QStringLiteral("verticalCropCenterX"), 0.3);
    stored.insert(QStringLiteral("verticalCropEndX"), 0.7);
    const auto read = ProjectPhoto::fromJson(stored);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->resolvedMove(RenderFormat::vertical9x16),
              (CameraMove{{0.3, 0.5, 1}, {0.7, 0.5, 1}, MoveEasing::smooth}));
}

TEST(ProjectPhotoTimingTest, timeRemappingThresholds)
{
    // The rows sit close to each limit on both sides. A ramp counts only if its rate really
    // differs from 1 and its end lies after its start; a freeze has to be longer than 0.01 s, so
    // 0.01 itself does not count. SpeedRamp's values are start, end, rate and ease, in that order.
    const struct {
        const char* name;
        std::function<void(ProjectPhoto&)> set;
        bool remapped;
    } rows[] = {
        {"nothing", [](ProjectPhoto&) {}, false},
        {"reversed", [](ProjectPhoto& p) { p.clip.reversed = true; }, true},
        {"ramp 2x", [](ProjectPhoto& p) { p.clip.speedRamp = SpeedRamp{1, 2, 2, 0}; }, true},
        {"ramp at 1.0001", [](ProjectPhoto& p) { p.clip.speedRamp = SpeedRamp{1, 2, 1.0001, 0}; }, false},
        {"ramp empty region", [](ProjectPhoto& p) { p.clip.speedRamp = SpeedRamp{2, 2, 3, 0}; }, false},
        {"speed 1", [](ProjectPhoto& p) { p.clip.playbackSpeed = 1; }, false},
        {"speed 1.01", [](ProjectPhoto& p) { p.clip.playbackSpeed = 1.01; }, true},
        {"freeze 0.01", [](ProjectPhoto& p) { p.clip.freezeSec = 0.01; }, false},
        {"freeze 0.011", [](ProjectPhoto& p) { p.clip.freezeSec = 0.011; }, true},
        {"section 1.0005", [](ProjectPhoto& p) { p.clip.speedSections = QList<SpeedSection>{{0, 1}, {1, 1.0005}}; }, false},
        {"section 0.998", [](ProjectPhoto& p) { p.clip.speedSections = QList<SpeedSection>{{0, 1}, {1, 0.998}}; }, true},
        {"no sections", [](ProjectPhoto& p) { p.clip.speedSections = QList<SpeedSection>{}; }, false},
    };
    for (const auto& row : rows) {
        ProjectPhoto p = video();
        row.set(p);
        EXPECT_EQ(p.isTimeRemapped(), row.remapped) << row.name;
    }
}

TEST(ProjectPhotoTimingTest, resolvedSpeedSections)
{
    using Sections = QList<SpeedSection>;
    // The answer is a sorted list whose first section starts at the window's start. Sections win
    // over a ramp, and a ramp is multiplied by the constant speed. That speed is clamped first: 8
    // becomes 4, and the 2x ramp then gives 8 between 2 and 4 s. A ramp that reaches past an edge
    // of the window gets no 1x section on that side.
    const struct {
        const char* name;
        std::function<void(ProjectPhoto&)> set;
        Sections expected;
    } rows[] = {
        {"nothing", [](ProjectPhoto&) {}, Sections{{0, 1}}},
        {"constant speed, clamped", [](ProjectPhoto& p) { p.clip.playbackSpeed = 0.1; }, Sections{{0, 0.25}}},
        {"ramp 2 to 4", [](ProjectPhoto& p) { p.clip.speedRamp = SpeedRamp{2, 4, 2, 1}; }, Sections{{0, 1}, {2, 2}, {4, 1}}},
        {"ramp with speed 8",
         [](ProjectPhoto& p) {
             p.clip.speedRamp = SpeedRamp{2, 4, 2, 0};
             p.clip.playbackSpeed = 8;
         },
         Sections{{0, 4}, {2, 8}, {4, 4}}},
        {"ramp from before the window", [](ProjectPhoto& p) { p.clip.speedRamp = SpeedRamp{-1, 4, 3, 0}; },
         Sections{{0, 3}, {4, 1}}},
        {"ramp past the window", [](ProjectPhoto& p) { p.clip.speedRamp = SpeedRamp{6, 14, 3, 0}; },
         Sections{{0, 1}, {6, 3}}},
        {"inactive ramp", [](ProjectPhoto& p) { p.clip.speedRamp = SpeedRamp{2, 4, 1.0001, 0}; }, Sections{{0, 1}}},
        {"sections win",
         [](ProjectPhoto& p) {
             // Out of order and partly before the window on purpose. The section from -3 is
             // already running when the window opens, so it is moved to 0 and keeps its rate of
             // 0.5.
             p.clip.speedSections = Sections{{5, 2}, {-3, 0.5}};
             p.clip.speedRamp = SpeedRamp{2, 4, 2, 0};
             p.clip.playbackSpeed = 3;
         },
         Sections{{0, 0.5}, {5, 2}}},
        {"empty sections fall back", [](ProjectPhoto& p) {
             p.clip.speedSections = Sections{};
             p.clip.playbackSpeed = 2;
         },
         Sections{{0, 2}}},
    };
    for (const auto& row : rows) {
        ProjectPhoto p = video();
        row.set(p);
        // The window is passed in, so the trimStart of 2 that video() sets plays no part in these
        // results.
        EXPECT_EQ(p.resolvedSpeedSections(0, 10), row.expected) << row.name;
    }

    // An inverted window gives a defined answer instead of clamping with crossed bounds.
    ProjectPhoto inverted = video();
    inverted.clip.speedRamp = SpeedRamp{2, 4, 2, 0};
    EXPECT_FALSE(inverted.resolvedSpeedSections(10, 0).isEmpty());
}

TEST(ProjectPhotoTimingTest, onScreenSecondsAddsAFreezeThatIsNotNegative)
{
    const struct {
        std::optional<double> freeze;
        double seconds;
    } rows[] = {{std::nullopt, 4}, {1.5, 5.5}, {-1, 4}, {0, 4}};
    for (const auto& row : rows) {
        ProjectPhoto p = video();
        p.clip.freezeSec = row.freeze;
        EXPECT_DOUBLE_EQ(p.onScreenSeconds(4), row.seconds) << row.freeze.value_or(-99);
    }

    // A 2x section from 4 s on: the window starts at trimStart 2, so half of it is fast.
    ProjectPhoto fast = video();
    // Section starts are in source time, not counted from the trim start. The window is 2 to 6:
    // two seconds at 1x and two at 2x make 2 + 1 = 3 s if the speed jumps. The result must lie
    // above 3 because the change is eased, and below 4 because part of the clip does run faster.
    fast.clip.speedSections = QList<SpeedSection>{{2, 1}, {4, 2}};
    const double seconds = fast.onScreenSeconds(4);
    EXPECT_DOUBLE_EQ(seconds, SpeedMath::onScreen(2, 6, *fast.clip.speedSections));
    EXPECT_GT(seconds, 3.0);
    EXPECT_LT(seconds, 4.0);
}

TEST(ProjectPhotoTimingTest, theItemsRuleAgreesWithClipTimingWithoutASpeedChange)
{
    // onScreenSeconds takes a length while ClipTiming takes both ends, so 3 s from trimStart 2 is
    // matched with 2 to 5. At double speed with a 1 s freeze both give 3 / 2 + 1 = 2.5 s, which
    // also shows that the freeze is not sped up.
    const struct {
        const char* name;
        std::optional<double> speed;
        std::optional<double> freeze;
    } rows[] = {
        {"plain", std::nullopt, std::nullopt}, {"freeze", std::nullopt, 0.8}, {"half speed", 0.5, std::nullopt},
        {"double speed", 2, 1.0},              {"speed 8 clamps", 8, std::nullopt},
    };
    for (const auto& row : rows) {
        ProjectPhoto p = video();
        p.clip.playbackSpeed = row.speed;
        p.clip.freezeSec = row.freeze;
        EXPECT_NEAR(p.onScreenSeconds(3), ClipTiming::onScreen(2, 5, std::nullopt, row.speed, row.freeze), 1e-9)
            << row.name;
    }
}

TEST(ProjectPhotoTimingTest, theItemsRuleMayDifferFromClipTimingOnARamp)
{
    // ClipTiming eases the ramp by its easeSec; the item's sections use their own shoulders.
    ProjectPhoto p = video();
    // Starting at 0 makes both calls cover the same 0 to 8 s of source, so the difference comes
    // from the easing alone. Code that has to agree with the item's length can't swap one rule for
    // the other when a ramp is set.
    p.clip.trimStart = 0;
    p.clip.speedRamp = SpeedRamp{2, 6, 4, 1.5};
    const double byClipTiming = ClipTiming::onScreen(0, 8, p.clip.speedRamp);
    const double byItem = p.onScreenSeconds(8);
    EXPECT_GT(std::abs(byClipTiming - byItem), 0.1) << byClipTiming << " " << byItem;
    EXPECT_LT(byItem, 8.0);
}

TEST(ProjectPhotoEffectsTest, correctionThresholds)
{
    // Corrections too small to matter must not count as effects. Limits differ by setting: 1 K off
    // 6500 is ignored and 1.5 K is not. Shadows and vignette count only above zero, and neutrals
    // count only when all three are given, even if each is 1. The structs are filled by position,
    // so reordering their members would silently change what a row tests.
    const struct {
        const char* name;
        std::function<void(ProjectPhoto&)> set;
        bool effects;
    } rows[] = {
        {"nothing", [](ProjectPhoto&) {}, false},
        {"neutral balance", [](ProjectPhoto& p) { p.clip.whiteBalance = WhiteBalance::neutral(); }, false},
        {"6501 K, tint 0.5", [](ProjectPhoto& p) { p.clip.whiteBalance = WhiteBalance{{}, {}, {}, 6501, 0.5}; }, false},
        {"6501.5 K", [](ProjectPhoto& p) { p.clip.whiteBalance = WhiteBalance{{}, {}, {}, 6501.5, 0}; }, true},
        {"tint -0.6", [](ProjectPhoto& p) { p.clip.whiteBalance = WhiteBalance{{}, {}, {}, 6500, -0.6}; }, true},
        {"two neutrals", [](ProjectPhoto& p) { p.clip.whiteBalance = WhiteBalance{1, 1, {}, 6500, 0}; }, false},
        {"three neutrals", [](ProjectPhoto& p) { p.clip.whiteBalance = WhiteBalance{1, 1, 1, 6500, 0}; }, true},
        {"shadows -0.3", [](ProjectPhoto& p) { p.clip.light = ClipLight{0, -0.3, 0, 0, 0}; }, false},
        {"shadows 0.3", [](ProjectPhoto& p) { p.clip.light = ClipLight{0, 0.3, 0, 0, 0}; }, true},
        {"exposure -0.01", [](ProjectPhoto& p) { p.clip.light = ClipLight{-0.01, 0, 0, 0, 0}; }, true},
        {"contrast 0.005", [](ProjectPhoto& p) { p.clip.light = ClipLight{0, 0, 0, 0.005, 0}; }, false},
        {"vibrance -0.006", [](ProjectPhoto& p) { p.clip.light = ClipLight{0, 0, 0, 0, -0.006}; }, true},
        {"level 0.02", [](ProjectPhoto& p) { p.clip.lens = ClipLens{0, 0, 0.02, 0, 0}; }, false},
        {"level -0.03", [](ProjectPhoto& p) { p.clip.lens = ClipLens{0, 0, -0.03, 0, 0}; }, true},
        {"keystone -0.01", [](ProjectPhoto& p) { p.clip.lens = ClipLens{0, -0.01, 0, 0, 0}; }, true},
        {"vignette -0.5", [](ProjectPhoto& p) { p.clip.lens = ClipLens{0, 0, 0, 0, -0.5}; }, false},
        {"blur on 1x sections",
         [](ProjectPhoto& p) {
             // Blur counts only when its amount is above 0.001 and a section or an active ramp
             // changes the speed. Sections that all run at 1x leave nothing to blur.
             p.clip.rampBlurAmount = 0.5;
             p.clip.speedSections = QList<SpeedSection>{{0, 1}, {3, 1}};
         },
         false},
        {"blur on a fast section",
         [](ProjectPhoto& p) {
             p.clip.rampBlurAmount = 0.5;
             p.clip.speedSections = QList<SpeedSection>{{0, 1}, {3, 1.5}};
         },
         true},
        {"blur on an active ramp",
         [](ProjectPhoto& p) {
             p.clip.rampBlurAmount = 0.5;
             p.clip.speedRamp = SpeedRamp{1, 2, 2, 0};
         },
         true},
        {"blur 0.001",
         [](ProjectPhoto& p) {
             p.clip.rampBlurAmount = 0.001;
             p.clip.speedRamp = SpeedRamp{1, 2, 2, 0};
         },
         false},
        {"fast section without blur", [](ProjectPhoto& p) { p.clip.speedSections = QList<SpeedSection>{{0, 3}}; }, false},
        {"blur with constant speed",
         [](ProjectPhoto& p) {
             // A constant speed makes the item time-remapped but does not enable ramp blur, so the
             // two questions can have different answers for one item.
             p.clip.rampBlurAmount = 1;
             p.clip.playbackSpeed = 2;
         },
         false},
    };
    for (const auto& row : rows) {
        ProjectPhoto p = video();
        row.set(p);
        EXPECT_EQ(p.hasClipEffects(), row.effects) << row.name;
    }
}

// ---- Numbers that are not finite ----------------------------------------------------------

TEST(ProjectPhotoJsonTest, numbersThatAreNotFiniteNeverMakeTheItemUnreadable)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    ProjectPhoto p = PhotoFixtures::everyFieldSet();
    // Cleared up front because it is not stored; the expected item below is copied from this one.
    p.legacyPairWithNext = false;
    p.clip.trimStart = inf;
    p.clip.trimLength = nan;
    p.clip.playbackSpeed = -inf;
    p.trimMarkers = QList<double>{1, nan, 2};
    p.verticalMove->start.zoom = nan;
    p.clip.whiteBalance->neutralR = inf;
    p.clip.whiteBalance->tempKelvin = nan;
    // A section with either number not finite is dropped as a whole, so only the one starting at 4
    // survives.
    p.clip.speedSections = QList<SpeedSection>{{nan, 2}, {3, inf}, {4, 2}};
    p.tag->confidence = nan;

    // Has to exist before the item is written and read, or the message would not be caught.
    Log::Capture capture;
    auto read = throughFile(p);
    ASSERT_TRUE(read) << read.error().description().toStdString();

    // Each bad number has to be replaced here, since NaN never equals itself. Three rules show: an
    // unusable optional becomes unset, a required number takes its default (0 for the start, 1 for
    // zoom and confidence, 6500 for the temperature), and a list loses the bad entry but keeps the
    // others.
    ProjectPhoto expected = p;
    expected.clip.trimStart = 0;
    expected.clip.trimLength.reset();
    expected.clip.playbackSpeed.reset();
    expected.trimMarkers = QList<double>{1, 2};
    expected.verticalMove->start.zoom = 1;
    expected.clip.whiteBalance->neutralR.reset();
    expected.clip.whiteBalance->tempKelvin = 6500;
    expected.clip.speedSections = QList<SpeedSection>{{4, 2}};
    expected.tag->confidence = 1;
    EXPECT_EQ(*read, expected);

    const QStringList lines = capture.lines();
    // Ten numbers are bad, yet one line is expected for the whole item. It has to carry the item's
    // id and the path of a nested value, so that the source can be found from the log.
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Quintara: ")));
    EXPECT_TRUE(lines.first().contains(itemID));
    EXPECT_TRUE(lines.first().contains(QStringLiteral("verticalMove.start.zoom")));
}

TEST(ProjectPhotoJsonTest, finiteItemsAreWrittenWithoutAWarning)
{
    // The counterpart of the test above: an item with all its fields set but only finite numbers
    // must not cause a message.
    Log::Capture capture;
    (void)toJson(PhotoFixtures::everyFieldSet());
    EXPECT_TRUE(capture.lines().isEmpty());
}

}  // namespace
