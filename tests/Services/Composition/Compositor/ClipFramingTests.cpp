/*
 * Checks the transforms that place a clip's stored frame in the render area, one for the start of
 * a pan and one for its end. ClipFraming::framing works them out from the clip's crop, zoom, turns
 * and mirroring, its stored size, its preferred transform and the render size. The tests map the
 * stored frame's rectangle or its top-left corner and compare the result in render pixels. The
 * rectangle shows scale and position; the corner shows turning and mirroring, which a bounding
 * rectangle hides.
 */
#include "Services/Composition/Compositor/ClipFraming.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr double kTolerance = 0.01;

void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), kTolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), kTolerance) << what;
    EXPECT_NEAR(actual.width(), expected.width(), kTolerance) << what;
    EXPECT_NEAR(actual.height(), expected.height(), kTolerance) << what;
}

void expectPoint(const QPointF& actual, const QPointF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), kTolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), kTolerance) << what;
}

const QSize kLandscape(1920, 1080);
const QSize kPortrait(1080, 1920);
const double kTall = 1920.0 * 1920 / 1080;  // 3413.33: a 16:9 picture scaled to cover a 9:16 frame

TEST(ClipFraming, thePictureCoversTheRenderAreaAtItsCropCentre)
{
    // Covering a height of 1920 makes the picture 3413.33 wide, 2333.33 more than the frame's
    // 1080. The crop centre shares out that excess: x is 0 at the left edge, −2333.33 at the right
    // and −1166.67 in the middle. Zoom 1.5 gives 2880 × 1620, so half the excess is 960 / 2 = 480
    // across and 540 / 2 = 270 down.
    const struct {
        const char* name;
        std::function<void(ClipSource&)> edit;
        QSize render;
        QRectF start;  // where the stored frame lands
        QRectF end;
    } cases[] = {
        {"landscape in portrait, centred", {}, kPortrait, {-1166.67, 0, kTall, 1920}, {-1166.67, 0, kTall, 1920}},
        {"left edge", [](ClipSource& c) { c.cropCenterX = 0; }, kPortrait, {0, 0, kTall, 1920}, {0, 0, kTall, 1920}},
        {"right edge", [](ClipSource& c) { c.cropCenterX = 1; }, kPortrait, {-2333.33, 0, kTall, 1920},
         {-2333.33, 0, kTall, 1920}},
        {"fractions beyond 0…1 act as the edges", [](ClipSource& c) { c.cropCenterX = 1.7; }, kPortrait,
         {-2333.33, 0, kTall, 1920}, {-2333.33, 0, kTall, 1920}},
        {"a pan from left to right", [](ClipSource& c) { c.cropCenterX = 0; c.cropCenterEndX = 1; }, kPortrait,
         {0, 0, kTall, 1920}, {-2333.33, 0, kTall, 1920}},
        {"same shape: fits as it is", {}, kLandscape, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {"zoom below 1 counts as 1", [](ClipSource& c) { c.zoom = 0.5; }, kLandscape, {0, 0, 1920, 1080},
         {0, 0, 1920, 1080}},
        {"zoom 1.5 around the centre", [](ClipSource& c) { c.zoom = 1.5; }, kLandscape, {-480, -270, 2880, 1620},
         {-480, -270, 2880, 1620}},
        {"zoom above 2 counts as 2", [](ClipSource& c) { c.zoom = 3; }, kLandscape, {-960, -540, 3840, 2160},
         {-960, -540, 3840, 2160}},
        {"a quarter turn is cropped top and bottom around the vertical centre",
         [](ClipSource& c) { c.quarterTurns = 1; }, kLandscape, {0, -1166.67, 1920, kTall}, {0, -1166.67, 1920, kTall}},
        {"turned and held at the top", [](ClipSource& c) { c.quarterTurns = 1; c.cropCenterY = 0; }, kLandscape,
         {0, 0, 1920, kTall}, {0, 0, 1920, kTall}},
    };
    for (const auto& c : cases) {
        ClipSource clip;
        // A row with {} holds an empty std::function, and calling that would throw.
        if (c.edit)
            c.edit(clip);
        const auto framing = ClipFraming::framing(clip, kLandscape, QTransform(), c.render);
        expectRect(framing.start.mapRect(QRectF(QPointF(0, 0), kLandscape)), c.start, c.name);
        expectRect(framing.end.mapRect(QRectF(QPointF(0, 0), kLandscape)), c.end, c.name);
    }
}

TEST(ClipFraming, turnsAreTakenModuloFourAndClockwise)
{
    const auto framed = [](int turns, bool mirrored = false) {
        ClipSource clip;
        clip.quarterTurns = turns;
        clip.mirrored = mirrored;
        return ClipFraming::framing(clip, kLandscape, QTransform(), kLandscape).start;
    };
    // In C++ −1 % 4 is −1, so a negative count has to be brought into 0…3 to act as three turns.
    EXPECT_EQ(framed(-1), framed(3));
    EXPECT_EQ(framed(4), framed(0));
    // With the same shape and no turn there is nothing to scale or shift, so the result is exactly
    // the identity.
    EXPECT_EQ(framed(0), QTransform());
    // Clockwise: the stored top-left corner ends up at the top right of the turned picture.
    expectPoint(framed(1).map(QPointF(0, 0)), {1920, -1166.67}, "one turn");
    // Three turns put the corner at the bottom left, at −1166.67 + 3413.33 = 2246.67.
    expectPoint(framed(3).map(QPointF(0, 0)), {0, -1166.67 + kTall}, "three turns");
    expectPoint(framed(0, true).map(QPointF(0, 0)), {1920, 0}, "mirrored");
}

TEST(ClipFraming, thePreferredTransformStandsAStoredLandscapePhoneClipUpright)
{
    // A portrait phone clip: stored 1920 × 1080, shown a quarter turn clockwise.
    const QTransform phone(0, 1, -1, 0, 1080, 0);
    ClipSource clip;
    // The matrix takes (x, y) to (1080 − y, x), so (1920, 1080) lands on (0, 1920). The turned
    // picture is already 1080 × 1920 and needs no scaling.
    const auto upright = ClipFraming::framing(clip, kLandscape, phone, kPortrait);
    expectRect(upright.start.mapRect(QRectF(QPointF(0, 0), kLandscape)), {0, 0, 1080, 1920}, "fills the frame");
    expectPoint(upright.start.map(QPointF(0, 0)), {1080, 0}, "stored top left shows top right");

    clip.mirrored = true;
    const auto mirrored = ClipFraming::framing(clip, kLandscape, phone, kPortrait);
    // Mirroring takes the turned corner from (1080, 0) to (0, 0). Mirrored before the turn, it
    // would go to (1920, 0) and then to (1080, 1920).
    expectPoint(mirrored.start.map(QPointF(0, 0)), {0, 0}, "mirrored after turning");
}

}  // namespace
