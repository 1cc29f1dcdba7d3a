/*
 * Pins the arithmetic that lays segments along the film: where each one starts, which are visible
 * at a given time and how strongly, when the white flash shows, and over which spans captions run.
 * A timeline is built from a list of segments, a requested overlap and a transition style, and is
 * then only queried. The style decides what the overlap means: real overlap for crossfades and
 * dips, nothing for cuts, the width of the flash for flashes. Start times feed the other answers,
 * so an error there spreads to opacity and caption spans.
 */
#include "Services/Composition/Job/RenderTimeline.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace {

using Visible = RenderTimeline::Visible;

// Only the duration is set; start times are not given here but worked out by the timeline.
RenderSegment timelineSegment(double duration)
{
    RenderSegment s;
    s.duration = duration;
    return s;
}

QList<RenderSegment> timelineSegments(std::initializer_list<double> durations)
{
    QList<RenderSegment> list;
    for (double d : durations)
        list.append(timelineSegment(d));
    return list;
}

QImage timelineCaption(QColor color)
{
    QImage image(8, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The key is optional, so a caption image without a key can be expressed. That differs from an
// empty string as key.
RenderSegment captioned(double duration, const QImage& overlay, std::optional<QString> key)
{
    RenderSegment s = timelineSegment(duration);
    s.overlay = overlay;
    s.overlayKey = std::move(key);
    return s;
}

// Reads the segments back from the timeline, because the computed starts are on its own list and
// not on the one passed in.
QList<double> startTimes(const RenderTimeline& timeline)
{
    QList<double> starts;
    for (const RenderSegment& s : timeline.segments())
        starts.append(s.startTime);
    return starts;
}

}  // namespace

// With no segments there is no last one to take an end from, and each query still has to answer
// with zero or an empty list.
TEST(RenderTimelineTest, NoSegmentsShowNothing)
{
    const RenderTimeline timeline({}, 0.5, TransitionStyle::flash);
    EXPECT_EQ(timeline.totalDuration(), 0);
    for (double t : {-1.0, 0.0, 1.0})
        EXPECT_TRUE(timeline.visibleSegments(t).isEmpty()) << t;
    EXPECT_EQ(timeline.whiteFlashAlpha(0), 0);
    EXPECT_TRUE(timeline.overlaySpans().isEmpty());
}

// Each start is the previous start plus the previous duration minus the effective overlap. Three
// 3-second segments with an overlap of 1 start at 0, 2 and 4 and end at 7.
TEST(RenderTimelineTest, StartTimesFollowTheEffectiveOverlap)
{
    struct Case {
        TransitionStyle style;
        double crossfade;
        QList<double> starts;
        // The requested value lands in one of two places: as effective overlap, or, for a flash,
        // as flash width with the overlap at zero.
        double total, effective, flashWidth;
    };
    const Case cases[] = {
        {TransitionStyle::crossfade, 1, {0, 2, 4}, 7, 1, 0},
        {TransitionStyle::dipToBlack, 1, {0, 2, 4}, 7, 1, 0},
        {TransitionStyle::cut, 1, {0, 3, 6}, 9, 0, 0},
        {TransitionStyle::flash, 0.2, {0, 3, 6}, 9, 0, 0.2},
        // Not clamped either way: a negative overlap leaves gaps, a flash then has no width.
        {TransitionStyle::crossfade, -0.5, {0, 3.5, 7}, 10, -0.5, 0},
        {TransitionStyle::flash, -0.5, {0, 3, 6}, 9, 0, 0},
    };
    for (const Case& c : cases) {
        const RenderTimeline timeline(timelineSegments({3, 3, 3}), c.crossfade, c.style);
        SCOPED_TRACE(testing::Message() << int(c.style) << " crossfade " << c.crossfade);
        EXPECT_EQ(startTimes(timeline), c.starts);
        EXPECT_DOUBLE_EQ(timeline.totalDuration(), c.total);
        EXPECT_EQ(timeline.crossfade(), c.effective);
        EXPECT_EQ(timeline.flashWidth(), c.flashWidth);
        EXPECT_EQ(timeline.style(), c.style);
    }
}

// Starts are not sorted or held back. The half-second middle segment starts at 2 - 1 = 1, and the
// last one at 1 + 0.5 - 1 = 0.5, so code reading the list must not assume rising start times.
TEST(RenderTimelineTest, ASegmentShorterThanTheOverlapMakesTheNextStartBeforeIt)
{
    const RenderTimeline timeline(timelineSegments({2, 0.5, 2}), 1, TransitionStyle::crossfade);
    EXPECT_EQ(startTimes(timeline), (QList<double>{0, 1, 0.5}));
    EXPECT_DOUBLE_EQ(timeline.totalDuration(), 2.5);
}

// Fades belong to overlaps with a neighbour, so a lone segment is fully opaque right up to its
// end. The start belongs to the segment and the end does not: 0 shows it, 4.0 does not.
TEST(RenderTimelineTest, OneSegmentNeitherFadesInNorOut)
{
    const RenderTimeline timeline(timelineSegments({4}), 0.5, TransitionStyle::crossfade);
    EXPECT_EQ(timeline.visibleSegments(0), (QList<Visible>{{0, 1.0}}));
    EXPECT_EQ(timeline.visibleSegments(3.9), (QList<Visible>{{0, 1.0}}));
    EXPECT_TRUE(timeline.visibleSegments(4.0).isEmpty());
    EXPECT_TRUE(timeline.visibleSegments(-0.01).isEmpty());

    const RenderTimeline dip(timelineSegments({4}), 0.5, TransitionStyle::dipToBlack);
    EXPECT_EQ(dip.visibleSegments(3.9), (QList<Visible>{{0, 1.0}}));
}

TEST(RenderTimelineTest, OpacityThroughEachKindOfOverlap)
{
    struct Case {
        TransitionStyle style;
        double time;
        QList<Visible> visible;
    };
    // Two 3-second segments with an overlap of 1 share the time from 2 to 3. At 2.1 the
    // crossfade's incoming picture has (2.1 - 2) / 1 = 0.1. The dip runs each half at double pace:
    // at 2.25 the outgoing one has 1 - 2 * 0.25 = 0.5.
    const Case cases[] = {
        // The incoming picture is laid over a fully opaque outgoing one.
        {TransitionStyle::crossfade, 1.9, {{0, 1.0}}},
        {TransitionStyle::crossfade, 2.0, {{0, 1.0}}},  // fully transparent: left out
        {TransitionStyle::crossfade, 2.1, {{0, 1.0}, {1, 0.1}}},
        {TransitionStyle::crossfade, 2.5, {{0, 1.0}, {1, 0.5}}},
        {TransitionStyle::crossfade, 3.0, {{1, 1.0}}},
        {TransitionStyle::crossfade, 4.9, {{1, 1.0}}},
        {TransitionStyle::crossfade, 5.0, {}},
        // A dip: the outgoing picture is gone by the middle, the incoming one arrives after it.
        {TransitionStyle::dipToBlack, 2.0, {{0, 1.0}}},
        {TransitionStyle::dipToBlack, 2.25, {{0, 0.5}}},
        {TransitionStyle::dipToBlack, 2.5, {}},
        {TransitionStyle::dipToBlack, 2.75, {{1, 0.5}}},
        {TransitionStyle::dipToBlack, 4.9, {{1, 1.0}}},
        // Hard cuts: whole pictures end to end, the requested overlap ignored.
        {TransitionStyle::cut, 2.5, {{0, 1.0}}},
        {TransitionStyle::cut, 3.0, {{1, 1.0}}},
        {TransitionStyle::flash, 3.0, {{1, 1.0}}},
    };
    for (const Case& c : cases) {
        const RenderTimeline timeline(timelineSegments({3, 3}), 1, c.style);
        const QList<Visible> got = timeline.visibleSegments(c.time);
        SCOPED_TRACE(testing::Message() << int(c.style) << " at " << c.time);
        // Stops this test on a size mismatch, since the loop below indexes both lists by the first
        // one's length.
        ASSERT_EQ(got.size(), c.visible.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].index, c.visible[i].index);
            EXPECT_NEAR(got[i].alpha, c.visible[i].alpha, 1e-9);
        }
    }
}

// An overlap of -1 puts the second segment at 3 + 1 = 4. Nothing is visible in the gap, and the
// segment appears at full strength with no fade.
TEST(RenderTimelineTest, ANegativeOverlapShowsEverySegmentWhole)
{
    const RenderTimeline timeline(timelineSegments({3, 3}), -1, TransitionStyle::crossfade);
    EXPECT_TRUE(timeline.visibleSegments(3.5).isEmpty());
    EXPECT_EQ(timeline.visibleSegments(4), (QList<Visible>{{1, 1.0}}));
}

TEST(RenderTimelineTest, WhiteFlashPeaksOnEachCut)
{
    // The cuts are at 3 and 6. Alpha falls in a straight line from 0.9 on the cut to 0 one flash
    // width away: at 6.15 it is 0.9 * (1 - 0.15 / 0.2) = 0.225. The film's start and end are not
    // cuts and stay at 0.
    const RenderTimeline timeline(timelineSegments({3, 3, 3}), 0.2, TransitionStyle::flash);
    const std::pair<double, double> expected[] = {
        {0, 0}, {2.8, 0}, {2.9, 0.45}, {3.0, 0.9}, {3.1, 0.45}, {3.2, 0}, {6.0, 0.9}, {6.15, 0.225}, {9.0, 0},
    };
    for (const auto& [time, alpha] : expected)
        EXPECT_NEAR(timeline.whiteFlashAlpha(time), alpha, 1e-9) << time;

    EXPECT_EQ(RenderTimeline(timelineSegments({3}), 0.2, TransitionStyle::flash).whiteFlashAlpha(0), 0);
    for (TransitionStyle other : {TransitionStyle::crossfade, TransitionStyle::cut, TransitionStyle::dipToBlack})
        EXPECT_EQ(RenderTimeline(timelineSegments({3, 3}), 0.2, other).whiteFlashAlpha(3 - 0.2), 0);
}

// Consecutive segments with equal keys merge into one span, which takes its image and kinetic
// caption from the first of them. The blue images of the second and third are therefore not seen.
TEST(RenderTimelineTest, NeighboursWithOneKeyShareOneCaption)
{
    const QImage red = timelineCaption(Qt::red);
    const QImage blue = timelineCaption(Qt::blue);
    const QImage green = timelineCaption(Qt::green);
    KineticCaption kinetic;
    kinetic.size = QSizeF(8, 4);

    // With an overlap of 1 the starts are 0, 2, 4 and 6, so the kitchen span ends at 7 while the
    // garden span has already begun at 6.
    QList<RenderSegment> list{
        captioned(3, red, QStringLiteral("kitchen")),
        captioned(3, blue, QStringLiteral("kitchen")),
        captioned(3, blue, QStringLiteral("kitchen")),
        captioned(3, green, QStringLiteral("garden")),
    };
    list[0].overlayKinetic = kinetic;
    const RenderTimeline timeline(list, 1, TransitionStyle::crossfade);

    const QList<RenderTimeline::OverlaySpan> spans = timeline.overlaySpans();
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[0].image, red);
    EXPECT_EQ(spans[0].start, 0);
    EXPECT_EQ(spans[0].end, 7);  // the third segment starts at 4 and lasts 3
    ASSERT_TRUE(spans[0].kinetic);
    EXPECT_EQ(spans[0].kinetic->size, QSizeF(8, 4));
    EXPECT_EQ(spans[1].image, green);
    EXPECT_EQ(spans[1].start, 6);
    EXPECT_EQ(spans[1].end, 9);
    EXPECT_FALSE(spans[1].kinetic);
}

TEST(RenderTimelineTest, ACaptionNeedsBothAnImageAndAKey)
{
    const QImage red = timelineCaption(Qt::red);
    // Starts are 0, 2, 4 and 6. The two showable "hall" segments have equal keys but are not
    // neighbours, so they give two spans, 2 to 4 and 6 to 8.
    const QList<RenderSegment> list{
        captioned(2, red, std::nullopt),                 // no key: never shown
        captioned(2, red, QStringLiteral("hall")),
        captioned(2, QImage(), QStringLiteral("hall")),  // no image: ends the span
        captioned(2, red, QStringLiteral("hall")),
    };
    const QList<RenderTimeline::OverlaySpan> spans = RenderTimeline(list, 0, TransitionStyle::cut).overlaySpans();
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[0].start, 2);
    EXPECT_EQ(spans[0].end, 4);
    EXPECT_EQ(spans[1].start, 6);
    EXPECT_EQ(spans[1].end, 8);
}
