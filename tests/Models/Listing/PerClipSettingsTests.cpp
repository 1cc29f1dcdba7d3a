/*
 * Pins down the stored texts, labels and JSON shapes of settings that belong to a single clip. The
 * enumerations go through Json::write and Json::read: a round trip must give back the value, while
 * an unknown text fails or, for MotionStyle, turns into auto_. WhiteBalance, ClipLight and
 * ClipLens go through toJson and fromJson, which must agree on the keys that may be left out. The
 * tests share no state, so their order doesn't matter.
 */
#include "Models/Listing/BRollMove.h"
#include "Models/Listing/ClipExtendMode.h"
#include "Models/Listing/ClipLens.h"
#include "Models/Listing/ClipLight.h"
#include "Models/Listing/ColorLabel.h"
#include "Models/Listing/LivingElement.h"
#include "Models/Listing/MediaKind.h"
#include "Models/Listing/MotionStyle.h"
#include "Models/Listing/TransitionStyle.h"
#include "Models/Listing/WhiteBalance.h"

#include <gtest/gtest.h>

namespace {

// Text that is not valid JSON comes back as an empty object rather than an error, so a typo in a
// literal would look like missing keys to fromJson.
QJsonObject parseObject(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The cases come from enumAllCases, so a value added to that list later is covered without
// touching the test.
template <class E>
void expectEveryCaseRoundTrips()
{
    for (E value : enumAllCases<E>()) {
        const QJsonValue written = Json::write(value);
        // ASSERT leaves only this helper, not the test that called it, so the enumerations after
        // the failing one are still checked.
        ASSERT_TRUE(written.isString());
        EXPECT_EQ(Json::read<E>(written), value) << written.toString().toStdString();
    }
}

TEST(MediaKindTest, isJudgedByTheLastComponentsExtension)
{
    // Only what follows the last dot of the last path component decides, in either letter case.
    // "/media/tour.mov.jpg" ends in jpg and is a still, and in "/media/walk.mov/front" the
    // folder's .mov is ignored because "front" has no extension. Whatever is not recognised as
    // video, .avi and the empty path included, counts as a still.
    const struct {
        const char* path;
        MediaKind kind;
    } rows[] = {
        {"/media/tour.MOV", MediaKind::video},
        {"/media/tour.mp4", MediaKind::video},
        {"clip.m4v", MediaKind::video},
        {"/media/tour.mov.jpg", MediaKind::still},
        {"/media/README", MediaKind::still},
        {"/media/tour.avi", MediaKind::still},
        {"/media/walk.mov/front", MediaKind::still},
        {"/media/front.heic", MediaKind::still},
        {"", MediaKind::still},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MediaKinds::forPath(QString::fromUtf8(row.path)), row.kind) << row.path;
}

TEST(PerClipEnumerationsTest, everyCaseRoundTripsThroughItsStoredText)
{
    expectEveryCaseRoundTrips<MediaKind>();
    expectEveryCaseRoundTrips<MotionStyle>();
    expectEveryCaseRoundTrips<LivingElement>();
    expectEveryCaseRoundTrips<BRollMove>();
    expectEveryCaseRoundTrips<BRollMoveGroup>();
    expectEveryCaseRoundTrips<TransitionStyle>();
    expectEveryCaseRoundTrips<ClipExtendMode>();
    expectEveryCaseRoundTrips<ColorLabel>();
    // The underscore exists only because auto is a C++ keyword; the stored text must not carry it.
    EXPECT_EQ(Json::write(MotionStyle::auto_), QJsonValue(QStringLiteral("auto")));
}

TEST(PerClipEnumerationsTest, plainEnumerationsFailOnAnUnknownText)
{
    const QJsonValue unknown(QStringLiteral("bounce"));
    EXPECT_FALSE(Json::read<ClipExtendMode>(unknown));
    EXPECT_FALSE(Json::read<TransitionStyle>(unknown));
    EXPECT_FALSE(Json::read<BRollMove>(unknown));
    EXPECT_FALSE(Json::read<LivingElement>(unknown));
    EXPECT_FALSE(Json::read<ColorLabel>(QJsonValue(QStringLiteral("Red"))));
    EXPECT_FALSE(Json::read<MediaKind>(QJsonValue(QStringLiteral("photo"))));
}

TEST(MotionStyleTest, unknownTextsReadAsAutoButNonStringsFail)
{
    // A style the reader does not know falls back to auto_ instead of failing. The match is exact,
    // so the capitalised "PushIn" is unknown too.
    for (const char* text : {"spiral", "PushIn", ""})
        EXPECT_EQ(Json::read<MotionStyle>(QJsonValue(QString::fromLatin1(text))), MotionStyle::auto_) << text;
    EXPECT_EQ(Json::read<MotionStyle>(QJsonValue(QStringLiteral("orbit"))), MotionStyle::orbit);
    // The fallback covers texts only. A value of the wrong JSON type is still an error.
    EXPECT_FALSE(Json::read<MotionStyle>(QJsonValue(2)));
}

TEST(MotionStyleTest, labelsAndBadges)
{
    EXPECT_EQ(motionStyleBadge(MotionStyle::auto_), std::nullopt);
    EXPECT_EQ(motionStyleBadge(MotionStyle::letAIDecide), QStringLiteral("AI"));
    EXPECT_EQ(motionStyleBadge(MotionStyle::panLeft), QStringLiteral("Pan ←"));
    EXPECT_EQ(enumLabel(MotionStyle::custom), QStringLiteral("Custom prompt…"));
    // Only auto_ may go without a badge, so a new style that lacks one fails here.
    for (MotionStyle style : enumAllCases<MotionStyle>()) {
        if (style != MotionStyle::auto_) {
            EXPECT_TRUE(motionStyleBadge(style).has_value()) << enumStored(style).toStdString();
        }
    }
}

TEST(BRollMoveTest, fullLabelsComposeVerbAndLowerCaseDirection)
{
    EXPECT_EQ(enumLabel(BRollMove::craneDown), QStringLiteral("Crane") + u' ' + QStringLiteral("Down").toLower());
    EXPECT_EQ(enumLabel(BRollMove::orbitRight), QStringLiteral("Orbit") + u' ' + QStringLiteral("Right").toLower());
    // These two moves have fixed labels with no direction to append, unlike "Crane" and "Down",
    // which combine into "Crane down".
    EXPECT_EQ(enumLabel(BRollMove::pushIn), QStringLiteral("Push in"));
    EXPECT_EQ(enumLabel(BRollMove::pullBack), QStringLiteral("Pull back"));
}

TEST(BRollMoveTest, groupsListTheirMovesInCaseOrder)
{
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces; the one-element list further down does without them.
    EXPECT_EQ(BRollMoves::moves(BRollMoveGroup::tilt), (QList<BRollMove>{BRollMove::tiltUp, BRollMove::tiltDown}));
    EXPECT_EQ(BRollMoves::moves(BRollMoveGroup::crane), (QList<BRollMove>{BRollMove::craneUp, BRollMove::craneDown}));
    EXPECT_EQ(BRollMoves::moves(BRollMoveGroup::orbit),
              (QList<BRollMove>{BRollMove::orbitLeft, BRollMove::orbitRight}));
    EXPECT_EQ(BRollMoves::moves(BRollMoveGroup::push), QList<BRollMove>{BRollMove::pushIn});
    EXPECT_EQ(BRollMoves::group(BRollMove::pullBack), BRollMoveGroup::pull);
}

TEST(BRollMoveTest, promptIsTheOpeningSentenceAndTheCommonText)
{
    const QString tilt = BRollMoves::prompt(BRollMove::tiltUp);
    EXPECT_TRUE(tilt.startsWith(QStringLiteral("A slow, smooth tilt upward, sweeping up to show the height of the space. Move slowly")));
    EXPECT_TRUE(tilt.endsWith(QStringLiteral("No people, no text.")));
    // Every prompt shares the same tail after its own first sentence, the cranes included.
    const QString tail = tilt.mid(tilt.indexOf(QStringLiteral(" Move slowly")));
    // The tail starts at the space before "Move slowly", so it holds the common text without the
    // first sentence, which names the move.
    for (BRollMove move : enumAllCases<BRollMove>()) {
        const QString prompt = BRollMoves::prompt(move);
        EXPECT_TRUE(prompt.endsWith(tail)) << prompt.toStdString();
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("A slow, smooth "))) << prompt.toStdString();
    }
    EXPECT_TRUE(BRollMoves::prompt(BRollMove::craneUp).contains(QStringLiteral("CONSTANT HEIGHT")));
}

TEST(WhiteBalanceTest, neutralPointIsOptionalAndTemperatureAndTintRequired)
{
    auto bare = WhiteBalance::fromJson(parseObject(R"({"tempKelvin": 5200, "tint": -3})"));
    ASSERT_TRUE(bare);
    // The three optional values are the neutral point; temperature and tint follow. Keys that are
    // absent must read as nullopt, not as zero.
    EXPECT_EQ(*bare, (WhiteBalance{std::nullopt, std::nullopt, std::nullopt, 5200, -3}));

    EXPECT_FALSE(WhiteBalance::fromJson(parseObject(R"({"tempKelvin": 5200})")));
    EXPECT_FALSE(WhiteBalance::fromJson(parseObject(R"({"tempKelvin": "warm", "tint": 0})")));
    // Optional means the key may be missing, not that it may hold anything: a neutral value that
    // is present has to be a number.
    EXPECT_FALSE(WhiteBalance::fromJson(parseObject(R"({"neutralR": "x", "tempKelvin": 6500, "tint": 0})")));
}

TEST(WhiteBalanceTest, writesTheNeutralPointOnlyWhenSetAndRoundTrips)
{
    const QJsonObject plain = toJson(WhiteBalance::neutral());
    // QJsonObject returns its keys sorted, so the expected list is in alphabetical order.
    EXPECT_EQ(plain.keys(), (QStringList{QStringLiteral("tempKelvin"), QStringLiteral("tint")}));
    EXPECT_EQ(plain.value(QStringLiteral("tempKelvin")).toDouble(), 6500);

    const WhiteBalance picked{0.81, 0.77, 0.69, 6100, 4.5};
    EXPECT_EQ(toJson(picked).size(), 5);
    EXPECT_EQ(WhiteBalance::fromJson(toJson(picked)), picked);
    EXPECT_EQ(WhiteBalance::fromJson(plain), WhiteBalance::neutral());
}

TEST(ClipCorrectionsTest, allFiveKeysAreWrittenAndRequired)
{
    const ClipLight light{0.5, 0.2, 0.3, -0.1, 0.25};
    const QJsonObject lightJson = toJson(light);
    EXPECT_EQ(lightJson.size(), 5);
    EXPECT_EQ(ClipLight::fromJson(lightJson), light);
    // Dropping one key of the five is enough to make the whole read fail; no default is filled in.
    QJsonObject noVibrance = lightJson;
    noVibrance.remove(QStringLiteral("vibrance"));
    EXPECT_FALSE(ClipLight::fromJson(noVibrance));
    // A neutral value is written out in full here, whereas a neutral WhiteBalance leaves out three
    // of its keys.
    EXPECT_EQ(toJson(ClipLight::neutral()).size(), 5);

    const ClipLens lens{0.1, -0.2, 1.5, 0.05, 0.4};
    const QJsonObject lensJson = toJson(lens);
    EXPECT_EQ(lensJson.size(), 5);
    EXPECT_EQ(ClipLens::fromJson(lensJson), lens);
    QJsonObject badBarrel = lensJson;
    // A number written as text is refused, not converted.
    badBarrel.insert(QStringLiteral("barrel"), QStringLiteral("0.05"));
    EXPECT_FALSE(ClipLens::fromJson(badBarrel));
    QJsonObject nullLevel = lensJson;
    // Null is refused as well; it does not stand for zero.
    nullLevel.insert(QStringLiteral("levelDegrees"), QJsonValue::Null);
    EXPECT_FALSE(ClipLens::fromJson(nullLevel));
}

TEST(ClipCorrectionsTest, hashFollowsEquality)
{
    EXPECT_EQ(qHash(WhiteBalance{0.8, 0.8, 0.8, 6500, 0}), qHash(WhiteBalance{0.8, 0.8, 0.8, 6500, 0}));
    // Both have the same temperature and tint, so the hashes can differ only if an unset neutral
    // point is hashed differently from one set to zero.
    EXPECT_NE(qHash(WhiteBalance::neutral()), qHash(WhiteBalance{0, 0, 0, 6500, 0}));
    EXPECT_NE(qHash(ClipLight{0, 0, 0, 0, 0.1}), qHash(ClipLight::neutral()));
    EXPECT_NE(qHash(ClipLens{0, 0, 0, 0.2, 0}), qHash(ClipLens::neutral()));
}

}  // namespace
