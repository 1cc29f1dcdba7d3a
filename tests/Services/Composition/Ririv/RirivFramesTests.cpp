/*
 * Checks how RirivFrames plans the camera frames of one still and cuts them out. The planning
 * tests give cuts a still size, regions, an optional centre and a motion, then compare the windows
 * shown at the start and end of each move. The image tests pass real pictures to frames, cropped
 * and downscaled, and hold the results against the same plan. Windows are measured in the pixels
 * of the whole still, so cuts with different crops can be compared directly.
 */
#include "Services/Composition/Ririv/RirivFrames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QSize kFrameStill(1000, 750);        // 4:3
constexpr double kFramePortrait = 9.0 / 16;  // the film's aspect

// Both amounts are percentages of zoom: a travel of 4 lets a push end at zoom 1.04, and a punch of
// 10 starts at 1.1.
RirivMotion frameMotion(RirivMotion::Mode mode, double travelPct = 4, double punchPct = 0)
{
    RirivMotion m;
    m.mode = mode;
    m.travelPct = travelPct;
    m.punchPct = punchPct;
    return m;
}

// The window a keyframe shows, in the still's pixels.
QRectF shownWindow(const RirivFrames::Cut& cut, const CameraKeyframe& k)
{
    // The window is worked out inside the crop, so the crop's corner is added to get back to the
    // still. Without that shift its size could be tested but not its place.
    return CameraMove::sourceRect(QSizeF(cut.crop.size()), k, kFramePortrait).translated(cut.crop.topLeft());
}

QPointF unitCentreOf(const QRectF& pixels)
{
    return QPointF(pixels.center().x() / kFrameStill.width(), pixels.center().y() / kFrameStill.height());
}

}  // namespace

TEST(RirivFramesTest, withNothingToGoOnOneWideFrameSitsOnTheMiddle)
{
    const auto cuts = RirivFrames::cuts(kFrameStill, {}, std::nullopt, kFramePortrait, 3, frameMotion(RirivMotion::Mode::push));
    // A wrong count ends the test here, so the indexing below cannot run past the list.
    ASSERT_EQ(cuts.size(), 1);
    // Zoom 1 is the tallest 9:16 window of a 4:3 still: 421.875 × 750 pixels.
    const QRectF start = shownWindow(cuts[0], cuts[0].move.start);
    EXPECT_NEAR(start.width(), 421.875, 1.0);
    EXPECT_NEAR(start.height(), 750, 1.0);
    EXPECT_NEAR(unitCentreOf(start).x(), 0.5, 0.002);
    // A push of 4 % ends on a window 4 % narrower, still in the middle.
    const QRectF end = shownWindow(cuts[0], cuts[0].move.end);
    EXPECT_NEAR(end.width(), 421.875 / 1.04, 1.0);
    EXPECT_NEAR(unitCentreOf(end).x(), 0.5, 0.002);
    EXPECT_EQ(cuts[0].move.easing, MoveEasing::linear);
}

TEST(RirivFramesTest, firstFramesByMode)
{
    struct Case {
        RirivMotion::Mode mode;
        double startZoom;  // of the window, against the widest
        double endZoom;
        MoveEasing easing;
    };
    const Case cases[] = {
        {RirivMotion::Mode::none, 1, 1, MoveEasing::linear},
        {RirivMotion::Mode::push, 1, 1.04, MoveEasing::linear},
        {RirivMotion::Mode::punch, 1.1, 1, MoveEasing::pop},
        {RirivMotion::Mode::kenBurns, 1, 1.04, MoveEasing::smooth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Travel 4 and punch 10 are passed for every mode, which shows that a mode is moved only
        // by its own amount. The punch starts 750 / 1.1 = 682 pixels high and opens to the full
        // 750, with no trace of the travel.
        const auto cuts = RirivFrames::cuts(kFrameStill, {}, std::nullopt, kFramePortrait, 1, frameMotion(c.mode, 4, 10));
        ASSERT_EQ(cuts.size(), 1);
        EXPECT_NEAR(shownWindow(cuts[0], cuts[0].move.start).height(), 750 / c.startZoom, 1.0);
        EXPECT_NEAR(shownWindow(cuts[0], cuts[0].move.end).height(), 750 / c.endZoom, 1.0);
        EXPECT_EQ(cuts[0].move.easing, c.easing);
        if (c.mode == RirivMotion::Mode::none) {
            EXPECT_EQ(cuts[0].move.start, cuts[0].move.end);  // a held frame
        }
    }
}

TEST(RirivFramesTest, regionsGiveCloserFramesWithinTheirLimits)
{
    const RirivMotion push = frameMotion(RirivMotion::Mode::push);
    // A speck: its padded zoom is far above 1.55, so it is framed at 1.55. Its frame lies on the
    // first frame's centre, which does not keep it out.
    const QRectF speck(0.45, 0.45, 0.05, 0.05);
    auto cuts = RirivFrames::cuts(kFrameStill, {speck}, std::nullopt, kFramePortrait, 3, push);
    ASSERT_EQ(cuts.size(), 2);
    EXPECT_NEAR(shownWindow(cuts[1], cuts[1].move.end).height(), 750 / 1.55, 1.0);
    // A closer frame moves inwards too: it starts at 0.94 of its zoom, 1.457, about 515 pixels
    // high, and ends at 1.55, about 484.
    EXPECT_NEAR(shownWindow(cuts[1], cuts[1].move.start).height(), 750 / (0.94 * 1.55), 1.0);
    EXPECT_EQ(cuts[1].move.easing, MoveEasing::smooth);

    struct Case {
        const char* name;
        QList<QRectF> regions;
        qint64 maxFrames;
        qsizetype frames;
    };
    // The counts include the wide first frame, so 1 means that no region got a frame of its own.
    // In the first row the region covers 0.8 × 0.7 = 0.56 of the still. In the third the centres
    // (0.25, 0.25) and (0.35, 0.3) are 0.11 apart, so one region is dropped; in the fourth they
    // are 0.85 apart and both stay.
    const Case cases[] = {
        {"half the still or more", {QRectF(0.1, 0.1, 0.8, 0.7)}, 3, 1},
        {"too tall to come closer than 1.18", {QRectF(0.4, 0.1, 0.1, 0.7)}, 3, 1},
        {"centres under 0.16 apart", {QRectF(0.2, 0.2, 0.1, 0.1), QRectF(0.3, 0.25, 0.1, 0.1)}, 3, 2},
        {"centres far apart", {QRectF(0.1, 0.1, 0.1, 0.1), QRectF(0.7, 0.7, 0.1, 0.1)}, 3, 3},
        {"one frame a still", {QRectF(0.1, 0.1, 0.1, 0.1), QRectF(0.7, 0.7, 0.1, 0.1)}, 1, 1},
        {"no budget: one frame", {QRectF(0.1, 0.1, 0.1, 0.1), QRectF(0.7, 0.7, 0.1, 0.1)}, 0, 1},
        {"a negative budget: one frame", {QRectF(0.1, 0.1, 0.1, 0.1)}, -2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RirivFrames::cuts(kFrameStill, c.regions, std::nullopt, kFramePortrait, c.maxFrames, push).size(), c.frames)
            << c.name;
}

TEST(RirivFramesTest, theUsersCentreMovesOnlyTheFirstFrame)
{
    // The region's centre is 0.7 + 0.04 = 0.74 across. Both centres leave room for even the widest
    // window, which reaches 0.211 to either side, so neither window has to be pushed back from the
    // still's edge.
    const QRectF region(0.7, 0.4, 0.08, 0.1);
    const auto cuts = RirivFrames::cuts(kFrameStill, {region}, 0.3, kFramePortrait, 3, frameMotion(RirivMotion::Mode::none));
    ASSERT_EQ(cuts.size(), 2);
    EXPECT_NEAR(unitCentreOf(shownWindow(cuts[0], cuts[0].move.start)).x(), 0.3, 0.002);
    EXPECT_NEAR(unitCentreOf(shownWindow(cuts[1], cuts[1].move.end)).x(), 0.74, 0.002);

    // Punch frames start further in and settle on the region with the pop.
    const auto punched = RirivFrames::cuts(kFrameStill, {region}, 0.3, kFramePortrait, 3, frameMotion(RirivMotion::Mode::punch, 0, 20));
    ASSERT_EQ(punched.size(), 2);
    EXPECT_EQ(punched[1].move.easing, MoveEasing::pop);
    EXPECT_LT(shownWindow(punched[1], punched[1].move.start).height(), shownWindow(punched[1], punched[1].move.end).height());
}

TEST(RirivFramesTest, cropsAreCutOutAndKeptNoTallerThanTheLimit)
{
    QImage still(kFrameStill, QImage::Format_RGB32);
    still.fill(Qt::darkGreen);
    const QRectF speck(0.45, 0.45, 0.05, 0.05);
    const RirivMotion push = frameMotion(RirivMotion::Mode::push);

    // Lower than the limit: each crop keeps its own pixel size.
    const auto frames = RirivFrames::frames(still, {speck}, std::nullopt, kFramePortrait, 3, 2400, push);
    // The plan is made from the size alone and the frames from the picture, so equal arguments
    // must give the same list, crop for crop and move for move.
    const auto cuts = RirivFrames::cuts(kFrameStill, {speck}, std::nullopt, kFramePortrait, 3, push);
    ASSERT_EQ(frames.size(), cuts.size());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].image.size(), cuts[i].crop.size());
        EXPECT_EQ(frames[i].move, cuts[i].move);
    }
    // Taller: drawn at the limit with its aspect kept.
    const auto small = RirivFrames::frames(still, {}, std::nullopt, kFramePortrait, 3, 300, push);
    ASSERT_EQ(small.size(), 1);
    EXPECT_EQ(small[0].image.height(), 300);
    // The first crop is as tall as the still, so its width shrinks by 300 / 750. It can be taken
    // from the plan with the speck because regions only add frames after the first.
    EXPECT_EQ(small[0].image.width(), int(std::lround(cuts[0].crop.width() * 300.0 / 750)));

    // A still decoded at half the planned size is cut at the same place.
    const QImage half = still.scaled(kFrameStill / 2);
    const QSize halfCrop = RirivFrames::cropped(half, cuts[0], kFrameStill, 2400).size();
    EXPECT_NEAR(halfCrop.width(), cuts[0].crop.width() / 2.0, 1.0);
    EXPECT_EQ(halfCrop.height(), cuts[0].crop.height() / 2);
}

TEST(RirivFramesTest, downscalingRoundsTheWidthAndLeavesShortImagesAlone)
{
    QImage tall(101, 200, QImage::Format_RGB32);
    tall.fill(Qt::gray);
    EXPECT_EQ(RirivFrames::downscaled(tall, 100).size(), QSize(51, 100));  // 50.5 rounds away from zero
    // An equal cache key means that the very same image data came back, with no copy or redraw.
    // That holds for a limit equal to the height, and for a limit of 0, which sets no limit.
    EXPECT_EQ(RirivFrames::downscaled(tall, 200).cacheKey(), tall.cacheKey());
    EXPECT_EQ(RirivFrames::downscaled(tall, 0).cacheKey(), tall.cacheKey());
}
