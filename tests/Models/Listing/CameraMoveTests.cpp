/*
 * Follows a camera move from preset to pixels. A preset, a subject position and an energy give a
 * start keyframe, an end keyframe and an easing; time runs through the easing to a blended
 * keyframe; and sourceRect turns a keyframe into a crop inside the photo. Odd input such as NaN,
 * infinity or a place outside 0 to 1 has to be clamped on the way, so the tables mix it with
 * ordinary rows. The rest covers the direction glyph and the strict JSON form.
 */
#include "Models/Listing/CameraMove.h"
#include "Models/Listing/CameraMovePreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Inside this namespace the name hides the C library's nan function. The tests that use it sit in
// the namespace too, since a plain nan outside could be ambiguous.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// EXPECT_DOUBLE_EQ tolerates four units in the last place, enough for rounding in blended values,
// and a NaN on one side still fails.
void expectKeyframe(const CameraKeyframe& actual, const CameraKeyframe& expected)
{
    EXPECT_DOUBLE_EQ(actual.cx, expected.cx);
    EXPECT_DOUBLE_EQ(actual.cy, expected.cy);
    EXPECT_DOUBLE_EQ(actual.zoom, expected.zoom);
}

void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_DOUBLE_EQ(actual.x(), expected.x());
    EXPECT_DOUBLE_EQ(actual.y(), expected.y());
    EXPECT_DOUBLE_EQ(actual.width(), expected.width());
    EXPECT_DOUBLE_EQ(actual.height(), expected.height());
}

TEST(CameraMoveTest, easedProgressFollowsEachCurveAndClampsTime)
{
    // Smooth fits 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Settle is finished at 0.7
    // and pop at 0.22, and both then hold 1. Halfway through pop, at 0.11, progress is already
    // 0.75, which fits 1 - 0.5². Time outside 0 to 1 is clamped, infinities included, and NaN
    // counts as 0.
    const struct {
        MoveEasing easing;
        double t;
        double p;
    } rows[] = {
        {MoveEasing::smooth, 0.25, 0.15625},  {MoveEasing::smooth, 0.5, 0.5},    {MoveEasing::smooth, 1.0, 1.0},
        {MoveEasing::settle, 0.35, 0.5},      {MoveEasing::settle, 0.7, 1.0},    {MoveEasing::settle, 0.9, 1.0},
        {MoveEasing::linear, 0.3, 0.3},       {MoveEasing::pop, 0.11, 0.75},     {MoveEasing::pop, 0.22, 1.0},
        {MoveEasing::pop, 0.5, 1.0},          {MoveEasing::linear, -0.5, 0.0},   {MoveEasing::linear, 1.5, 1.0},
        {MoveEasing::smooth, nan, 0.0},       {MoveEasing::pop, -inf, 0.0},      {MoveEasing::settle, inf, 1.0},
    };
    for (const auto& row : rows) {
        const CameraMove move{{}, {}, row.easing};
        EXPECT_DOUBLE_EQ(move.easedProgress(row.t), row.p) << enumStored(row.easing).toStdString() << " t=" << row.t;
    }
}

TEST(CameraMoveTest, keyframeInterpolatesByEasedProgress)
{
    const CameraKeyframe a{0.2, 0.3, 1.0};
    const CameraKeyframe b{0.8, 0.6, 1.3};
    const CameraMove smooth{a, b, MoveEasing::smooth};
    // The ends are compared with plain equality, so the blend must return the stored keyframes
    // exactly, with no rounding left over.
    EXPECT_EQ(smooth.keyframe(-0.5), a);
    EXPECT_EQ(smooth.keyframe(1.5), b);
    expectKeyframe(smooth.keyframe(0.5), {0.5, 0.45, 1.15});
    EXPECT_EQ((CameraMove{a, b, MoveEasing::settle}).keyframe(0.7), b);
    EXPECT_EQ((CameraMove{a, b, MoveEasing::pop}).keyframe(0.22), b);
    // Linear progress at 0.25 is 0.25, so cx = 0.2 + 0.25 * 0.6 = 0.35 and zoom = 1.0 + 0.25 * 0.3
    // = 1.075.
    expectKeyframe((CameraMove{a, b, MoveEasing::linear}).keyframe(0.25), {0.35, 0.375, 1.075});
}

TEST(CameraMoveTest, sourceRectCropsWithinThePhoto)
{
    // The crop is the largest rectangle of the frame's aspect that fits the photo, divided by the
    // zoom. For 4000 x 3000 and 9:16 it is 3000 * 9 / 16 = 1687.5 wide; zoom 2 halves that to
    // 843.75 x 1500, and centring puts x at (4000 - 843.75) / 2 = 1578.125. The crop never leaves
    // the photo, so a place of 1.7 stops at 4000 - 843.75 = 3156.25. With equal aspects at zoom 1
    // no slack is left and the place has no effect.
    const struct {
        const char* name;
        QSizeF image;
        CameraKeyframe k;
        double aspect;
        QRectF crop;
    } rows[] = {
        {"wide photo, 9:16 frame, zoom 2", {4000, 3000}, {0.5, 0.5, 2.0}, 9.0 / 16, {1578.125, 750, 843.75, 1500}},
        {"wide photo, 9:16 frame, zoom 1", {4000, 3000}, {0.5, 0.5, 1.0}, 9.0 / 16, {1156.25, 0, 1687.5, 3000}},
        {"same aspect ignores place", {1920, 1080}, {0.1, 0.9, 1.0}, 16.0 / 9, {0, 0, 1920, 1080}},
        {"tall photo, 16:9 frame", {3000, 4000}, {0.5, 1.0, 1.0}, 16.0 / 9, {0, 2312.5, 3000, 1687.5}},
        {"zoom below 1 crops like 1", {4000, 3000}, {0.5, 0.5, 0.5}, 9.0 / 16, {1156.25, 0, 1687.5, 3000}},
        {"NaN zoom counts as 1", {4000, 3000}, {0.5, 0.5, nan}, 9.0 / 16, {1156.25, 0, 1687.5, 3000}},
        {"place clamped to the edges", {4000, 3000}, {1.7, -2.0, 2.0}, 9.0 / 16, {3156.25, 0, 843.75, 1500}},
        {"NaN place counts as 0", {4000, 3000}, {nan, nan, 2.0}, 9.0 / 16, {0, 0, 843.75, 1500}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expectRect(CameraMove::sourceRect(row.image, row.k, row.aspect), row.crop);
    }
}

TEST(CameraMoveTest, sourceRectOfAnEmptyPhotoOrUnusableAspectIsTheWholePhoto)
{
    const CameraKeyframe zoomed{0.3, 0.7, 2.0};
    // The zoom of 2 is ignored as well: an unusable aspect gives the whole photo, not a zoomed
    // part of it.
    for (double aspect : {0.0, -1.0, nan, inf}) {
        const QRectF crop = CameraMove::sourceRect({4000, 3000}, zoomed, aspect);
        EXPECT_EQ(crop, QRectF(0, 0, 4000, 3000)) << aspect;
    }
    // The size comes back as it is, even a negative one. A photo of 0 by 0 has no aspect, since 0
    // / 0 is NaN, and that NaN must not reach the crop.
    for (QSizeF size : {QSizeF(0, 0), QSizeF(0, 3000), QSizeF(4000, 0), QSizeF(-10, 20)}) {
        const QRectF crop = CameraMove::sourceRect(size, zoomed, 16.0 / 9);
        EXPECT_EQ(crop, QRectF(QPointF(0, 0), size));
        EXPECT_FALSE(std::isnan(crop.x()) || std::isnan(crop.width()));
    }
}

TEST(CameraMoveTest, directionGlyphPrefersZoomThenHorizontal)
{
    // Ties use steps that are exact in binary, so they stay ties.
    const struct {
        CameraKeyframe end;  // from the centred still keyframe
        const char* glyph;
    } rows[] = {
        {{0.5, 0.5, 1.0}, "viewfinder"},
        {{0.8, 0.5, 1.02}, "arrow.right"},
        {{0.2, 0.5, 1.02}, "arrow.left"},
        {{0.5, 0.5, 1.2}, "plus.magnifyingglass"},
        {{0.5, 0.5, 0.8}, "minus.magnifyingglass"},
        {{0.5, 0.5, 1.009}, "viewfinder"},
        {{0.5, 0.6, 1.0}, "arrow.down"},
        {{0.5, 0.4, 1.0}, "arrow.up"},
        {{0.75, 0.5, 1.25}, "plus.magnifyingglass"},
        {{0.75, 0.75, 1.0}, "arrow.right"},
        {{0.5049, 0.5, 1.0}, "viewfinder"},
        {{0.504, 0.506, 1.0}, "arrow.down"},
    };
    // The largest change picks the glyph, and zoom beats horizontal, which beats vertical, when
    // they tie: 0.25 in both cx and zoom gives the magnifier. Tiny changes count as no movement,
    // so a zoom step of 0.009 or a cx step of 0.0049 stays "viewfinder", while a cy step of 0.006
    // already shows an arrow. Growing cy points down.
    for (const auto& row : rows) {
        const CameraMove move{{0.5, 0.5, 1.0}, row.end, MoveEasing::smooth};
        EXPECT_EQ(move.directionGlyph(), QLatin1String(row.glyph))
            << row.end.cx << "," << row.end.cy << "," << row.end.zoom;
    }
    EXPECT_EQ(CameraMove::still().directionGlyph(), QStringLiteral("viewfinder"));
}

TEST(CameraMoveTest, jsonWritesEveryKeyAndRoundTrips)
{
    const CameraMove move{{0.25, 0.5, 1.0}, {0.75, 0.4, 1.3}, MoveEasing::pop};
    const QJsonObject o = toJson(move);
    EXPECT_EQ(o.keys(), (QStringList{QStringLiteral("easing"), QStringLiteral("end"), QStringLiteral("start")}));
    EXPECT_EQ(o.value(QStringLiteral("easing")), QJsonValue(QStringLiteral("pop")));
    EXPECT_EQ(o.value(QStringLiteral("start")).toObject().size(), 3);
    EXPECT_EQ(CameraMove::fromJson(o), move);
    EXPECT_EQ(CameraMove::fromJson(toJson(CameraMove::still())), CameraMove::still());
    // Equal moves must hash alike, or hashed containers would miss them.
    EXPECT_EQ(qHash(move), qHash(CameraMove{{0.25, 0.5, 1.0}, {0.75, 0.4, 1.3}, MoveEasing::pop}));
}

TEST(CameraMoveTest, jsonFailsOnAnyMissingOrBadKey)
{
    const QJsonObject good = toJson(CameraMove{{0.25, 0.5, 1.0}, {0.75, 0.4, 1.3}, MoveEasing::settle});
    // Copies the valid object and changes one key, so each row fails for a single reason. An
    // undefined value removes the key, while null is stored as a real null.
    auto with = [&](const QString& key, const QJsonValue& v) {
        QJsonObject o = good;
        if (v.isUndefined())
            o.remove(key);
        else
            o.insert(key, v);
        return o;
    };
    QJsonObject startWithoutZoom = good.value(QStringLiteral("start")).toObject();
    startWithoutZoom.remove(QStringLiteral("zoom"));
    QJsonObject endWithTextCx = good.value(QStringLiteral("end")).toObject();
    // Text that looks like a number is not converted.
    endWithTextCx.insert(QStringLiteral("cx"), QStringLiteral("0.5"));

    const QJsonObject bad[] = {
        with(QStringLiteral("easing"), QJsonValue::Undefined),
        with(QStringLiteral("easing"), QStringLiteral("bounce")),
        with(QStringLiteral("easing"), QStringLiteral("Smooth")),
        with(QStringLiteral("start"), QJsonValue::Undefined),
        with(QStringLiteral("end"), QJsonValue::Null),
        with(QStringLiteral("start"), startWithoutZoom),
        with(QStringLiteral("end"), endWithTextCx),
    };
    for (const QJsonObject& o : bad)
        EXPECT_FALSE(CameraMove::fromJson(o)) << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    // The error path joins the outer and inner key, which shows that the nested reader's position
    // is kept.
    EXPECT_EQ(CameraMove::fromJson(with(QStringLiteral("end"), endWithTextCx)).error().path, QStringLiteral("end.cx"));
}

TEST(CameraMovePresetTest, endpointsScaleWithEnergyAndSubject)
{
    // Travel grows with the energy factor of 1.0, 1.3 or 1.6. An energetic pushIn ends at 1 + 0.12
    // * 1.6 = 1.192, and a calm panRight runs 0.12 to each side of the subject, while the pans'
    // zoom of 1.05 stays fixed. The subject is clamped before the travel is added: -3.0 becomes 0,
    // so the energetic pan ends at 0.192, where clamping only the result would give 0. The ends
    // are then clamped again, as 0.95 + 0.12 stops at 1.0.
    const struct {
        CameraMovePreset preset;
        double subject;
        MotionEnergy energy;
        CameraKeyframe start, end;
        MoveEasing easing;
    } rows[] = {
        {CameraMovePreset::pushIn, 0.9, MotionEnergy::energetic, {0.9, 0.5, 1.0}, {0.9, 0.5, 1.192}, MoveEasing::smooth},
        {CameraMovePreset::pullBack, 0.4, MotionEnergy::moderate, {0.4, 0.5, 1.156}, {0.4, 0.5, 1.0}, MoveEasing::smooth},
        {CameraMovePreset::panRight, 0.95, MotionEnergy::calm, {0.83, 0.5, 1.05}, {1.0, 0.5, 1.05}, MoveEasing::smooth},
        {CameraMovePreset::panRight, 0.5, MotionEnergy::calm, {0.38, 0.5, 1.05}, {0.62, 0.5, 1.05}, MoveEasing::smooth},
        {CameraMovePreset::panLeft, 0.05, MotionEnergy::moderate, {0.206, 0.5, 1.05}, {0.0, 0.5, 1.05}, MoveEasing::smooth},
        {CameraMovePreset::rise, 0.3, MotionEnergy::calm, {0.3, 1.0, 1.16}, {0.3, 0.0, 1.16}, MoveEasing::smooth},
        {CameraMovePreset::drop, 0.6, MotionEnergy::energetic, {0.6, 0.0, 1.256}, {0.6, 1.0, 1.256}, MoveEasing::smooth},
        {CameraMovePreset::establishSettle, 0.7, MotionEnergy::calm, {0.5, 0.5, 1.0}, {0.7, 0.5, 1.156}, MoveEasing::settle},
        {CameraMovePreset::establishSettle, 0.7, MotionEnergy::energetic, {0.5, 0.5, 1.0}, {0.7, 0.5, 1.2496}, MoveEasing::settle},
        {CameraMovePreset::pushIn, 1.4, MotionEnergy::calm, {1.0, 0.5, 1.0}, {1.0, 0.5, 1.12}, MoveEasing::smooth},
        {CameraMovePreset::pushIn, nan, MotionEnergy::calm, {0.0, 0.5, 1.0}, {0.0, 0.5, 1.12}, MoveEasing::smooth},
        {CameraMovePreset::panRight, -3.0, MotionEnergy::energetic, {0.0, 0.5, 1.05}, {0.192, 0.5, 1.05}, MoveEasing::smooth},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(enumStored(row.preset).toStdString() + " subject " + std::to_string(row.subject));
        const CameraMove move = CameraMovePresets::move(row.preset, row.subject, row.energy);
        expectKeyframe(move.start, row.start);
        expectKeyframe(move.end, row.end);
        EXPECT_EQ(move.easing, row.easing);
    }
}

TEST(CameraMovePresetTest, staticHoldIgnoresSubjectAndEnergy)
{
    // NaN is in the list because a subject that leaked into the keyframes would make the
    // comparison fail.
    for (double subject : {0.0, 0.3, 1.0, nan})
        for (MotionEnergy energy : enumAllCases<MotionEnergy>())
            EXPECT_EQ(CameraMovePresets::move(CameraMovePreset::staticHold, subject, energy), CameraMove::still());
}

TEST(CameraMovePresetTest, wordsAndLabels)
{
    // Stored words and labels are separate: "static" is close to the label of staticHold but is no
    // stored word.
    EXPECT_EQ(enumFromStored<CameraMovePreset>(u"establishSettle"), CameraMovePreset::establishSettle);
    EXPECT_EQ(enumFromStored<CameraMovePreset>(u"push in"), std::nullopt);
    EXPECT_EQ(enumFromStored<CameraMovePreset>(u"static"), std::nullopt);
    EXPECT_EQ(enumLabel(CameraMovePreset::establishSettle), QStringLiteral("Establish → settle"));
    EXPECT_EQ(enumLabel(CameraMovePreset::staticHold), QStringLiteral("Static"));
    EXPECT_EQ(enumAllCases<CameraMovePreset>().size(), 8);
}

TEST(MotionEnergyTest, factorsAndStoredTexts)
{
    EXPECT_EQ(energyFactor(MotionEnergy::calm), 1.0);
    EXPECT_EQ(energyFactor(MotionEnergy::moderate), 1.3);
    EXPECT_EQ(energyFactor(MotionEnergy::energetic), 1.6);
    for (MotionEnergy energy : enumAllCases<MotionEnergy>())
        EXPECT_EQ(Json::read<MotionEnergy>(Json::write(energy)), energy);
    // An unknown energy word is an error, with no default in its place.
    EXPECT_FALSE(Json::read<MotionEnergy>(QJsonValue(QStringLiteral("wild"))));
}

}  // namespace
