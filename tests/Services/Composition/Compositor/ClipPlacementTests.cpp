/*
 * Checks how one clip's in-point, length, speed, freeze and target become segments on a
 * composition track. lay() is the usual path: it places a clip built by clipOf() on a fresh track
 * and returns the placement together with that track. The placement gives the motion time and the
 * freeze still owed, the track shows which source range plays when, and a test reads whichever
 * side its rule concerns. The test of windows without footage calls place() directly, because
 * lay() reports a failed placement as a test failure.
 */
#include "Services/Composition/Compositor/ClipPlacement.h"

#include "Models/Listing/SpeedMath.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// place() returns the placement but writes its segments to a track passed in, so the two results
// of one call are kept together here.
struct Laid {
    ClipPlacement::Placement placement;
    MediaCompositionTrack track;
};

// The film position is in ticks while the source length is in seconds: the loop test passes 600
// and finds its first segment at 1 s.
Laid lay(const ClipSource& clip, double sourceSeconds,
         const std::optional<ClipPlacement::ReverseSource>& reverse = std::nullopt, qint64 at = 0)
{
    Laid laid;
    const auto placed = ClipPlacement::place(clip, sourceSeconds, QSize(1920, 1080), reverse, laid.track, at);
    EXPECT_TRUE(placed) << (placed ? "" : placed.error().description().toStdString());
    // EXPECT_TRUE doesn't leave the function, so the result is tested again before it is read.
    // After a failure the default placement is returned.
    if (placed)
        laid.placement = *placed;
    return laid;
}

// An empty std::function tests false, so without an edit the clip has only its path set.
ClipSource clipOf(const std::function<void(ClipSource&)>& edit = {})
{
    ClipSource clip;
    clip.path = QStringLiteral("/clips/a.mov");
    if (edit)
        edit(clip);
    return clip;
}

// Source seconds [from, to) laid over film seconds [at, at + shown).
struct Span {
    QString path;
    double from;
    double to;
    double at;
    double shown;
};

void expectSpans(const MediaCompositionTrack& track, const QList<Span>& spans)
{
    // ASSERT leaves this helper before it can index past the shorter list, but the calling test
    // carries on.
    ASSERT_EQ(track.segments.size(), spans.size());
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const MediaCompositionSegment& s = track.segments[i];
        EXPECT_EQ(s.path, spans[i].path) << i;
        EXPECT_DOUBLE_EQ(s.source.startSeconds(), spans[i].from) << i;
        EXPECT_DOUBLE_EQ(s.source.endSeconds(), spans[i].to) << i;
        EXPECT_DOUBLE_EQ(s.target.startSeconds(), spans[i].at) << i;
        EXPECT_DOUBLE_EQ(s.target.durationSeconds(), spans[i].shown) << i;
        EXPECT_EQ(s.frameSize, QSize(1920, 1080));
    }
}

TEST(ClipPlacement, windowSpeedTargetAndFreezeGiveTheMotionAndTheFreezeOwed)
{
    // Speed is held to 0.25…4, so 6 s at speed 10 takes 6 / 4 = 1.5 s. A target scales motion and
    // freeze by one factor: 3 s of motion and 1 s of freeze on a target of 8 s both double, to 6
    // and 2.
    const struct {
        const char* name;
        std::function<void(ClipSource&)> edit;
        double source;
        double motion;
        double freezeOwed;
    } cases[] = {
        {"window 2…5", [](ClipSource& c) { c.inPoint = 2; c.maxDuration = 3; }, 10, 3, 0},
        {"negative in-point plays from 0", [](ClipSource& c) { c.inPoint = -1; }, 10, 10, 0},
        {"speed 2", [](ClipSource& c) { c.speed = 2; }, 6, 3, 0},
        {"speed 10 is 4", [](ClipSource& c) { c.speed = 10; }, 6, 1.5, 0},
        {"speed 0.1 is 0.25", [](ClipSource& c) { c.speed = 0.1; }, 6, 24, 0},
        {"freeze after the motion", [](ClipSource& c) { c.freezeSec = 1; }, 3, 3, 1},
        {"target stretches motion and freeze alike", [](ClipSource& c) { c.freezeSec = 1; c.targetOnScreen = 8; }, 3, 6, 2},
        {"loop without a target plays once", [](ClipSource& c) { c.extend = ClipExtendMode::loop; }, 2, 2, 0},
        {"a too short window is stretched, not looped",
         [](ClipSource& c) { c.extend = ClipExtendMode::loop; c.maxDuration = 0.08; c.targetOnScreen = 1; }, 2, 1, 0},
        {"sections near 1 count as none, speed applies",
         [](ClipSource& c) { c.speedSections = QList<SpeedSection>{{0, 1.0005}, {1, 1.0005}}; c.speed = 2; }, 4, 2, 0},
        {"a ramp of rate 1.0001 is ignored",
         [](ClipSource& c) { c.speedRamp = SpeedRamp{1, 3, 1.0001, 0}; }, 4, 4, 0},
        {"a ramp ending before it starts is ignored", [](ClipSource& c) { c.speedRamp = SpeedRamp{3, 1, 2, 0}; }, 4, 4, 0},
    };
    for (const auto& c : cases) {
        const Laid laid = lay(clipOf(c.edit), c.source);
        EXPECT_DOUBLE_EQ(MediaTimeRange::seconds(laid.placement.motion), c.motion) << c.name;
        EXPECT_DOUBLE_EQ(laid.placement.freezeOwed, c.freezeOwed) << c.name;
    }
}

TEST(ClipPlacement, aWindowWithoutFootageFailsAndLaysNothing)
{
    // An in-point at the very end of the 10 s source and a length of zero both leave an empty
    // window.
    for (const auto& edit : std::initializer_list<std::function<void(ClipSource&)>>{
             [](ClipSource& c) { c.inPoint = 10; }, [](ClipSource& c) { c.maxDuration = 0; }}) {
        MediaCompositionTrack track;
        const auto placed = ClipPlacement::place(clipOf(edit), 10, QSize(1920, 1080), std::nullopt, track, 0);
        ASSERT_FALSE(placed);
        EXPECT_EQ(placed.error().description(),
                  QStringLiteral("Export failed: a.mov has no usable footage at the chosen in-point"));
        // A failed call must leave the caller's track as it was, with no partial segments.
        EXPECT_TRUE(track.segments.isEmpty());
    }
}

TEST(ClipPlacement, loopAndPingPongRepeatTheWindowUntilTheTargetAtNormalSpeed)
{
    const QString a = QStringLiteral("/clips/a.mov");
    const QString r = QStringLiteral("/clips/a-reversed.mov");
    const auto extended = [](ClipExtendMode mode) {
        return clipOf([mode](ClipSource& c) {
            c.extend = mode;
            c.inPoint = 1;
            c.maxDuration = 2;
            c.targetOnScreen = 5;
            c.speed = 3;  // ignored while extending
            c.freezeSec = 1;
        });
    };
    // The loop is handed a backward rendering too and must not use it. Its 2 s window fills the 5
    // s target as 2 + 2 + 1, the last pass being cut short.
    const Laid loop = lay(extended(ClipExtendMode::loop), 10, ClipPlacement::ReverseSource{r, 2}, 600);
    expectSpans(loop.track, {{a, 1, 3, 1, 2}, {a, 1, 3, 3, 2}, {a, 1, 2, 5, 1}});
    // The motion excludes the 1 s film offset, and no freeze is owed although freezeSec is 1.
    EXPECT_EQ(loop.placement, (ClipPlacement::Placement{MediaTimeRange::ticks(5), 0}));

    // The backward pass counts from the start of its own file, so its range is 0…2 and not the
    // window's 1…3.
    const Laid pingPong = lay(extended(ClipExtendMode::pingPong), 10, ClipPlacement::ReverseSource{r, 2});
    expectSpans(pingPong.track, {{a, 1, 3, 0, 2}, {r, 0, 2, 2, 2}, {a, 1, 2, 4, 1}});

    // Without a backward rendering a ping-pong clip loops.
    const Laid noReverse = lay(extended(ClipExtendMode::pingPong), 10);
    expectSpans(noReverse.track, {{a, 1, 3, 0, 2}, {a, 1, 3, 2, 2}, {a, 1, 2, 4, 1}});
}

TEST(ClipPlacement, aRampIsPlayedAsTwentyFourSlicesBetweenItsPlainParts)
{
    // The ramp's 2 s of source split into 24 slices of 1/12 s, each shown for 1/24 s at rate 2.
    // With a plain second before and after, that makes 26 segments and 1 + 1 + 1 = 3 s of motion.
    const Laid laid = lay(clipOf([](ClipSource& c) { c.speedRamp = SpeedRamp{1, 3, 2, 0}; }), 4);
    ASSERT_EQ(laid.track.segments.size(), 26);
    EXPECT_DOUBLE_EQ(laid.track.segments.first().target.durationSeconds(), 1);
    for (qsizetype k = 1; k <= 24; ++k) {
        EXPECT_DOUBLE_EQ(laid.track.segments[k].source.durationSeconds(), 1.0 / 12) << k;
        EXPECT_DOUBLE_EQ(laid.track.segments[k].target.durationSeconds(), 1.0 / 24) << k;
    }
    EXPECT_DOUBLE_EQ(laid.track.segments.last().source.startSeconds(), 3);
    EXPECT_DOUBLE_EQ(MediaTimeRange::seconds(laid.placement.motion), 3);

    // Eased: the slices at the ends of the ramp play barely faster than normal.
    const Laid eased = lay(clipOf([](ClipSource& c) { c.speedRamp = SpeedRamp{1, 3, 3, 0.5}; }), 4);
    // Segment 0 is the plain second before the ramp, so 1 is the first slice and 12 lies at the
    // middle, where the full rate of 3 is reached.
    const MediaCompositionSegment& firstSlice = eased.track.segments[1];
    EXPECT_GT(firstSlice.target.duration, firstSlice.source.duration / 2);
    // A slice of 50 ticks at rate 3 would last 16.67 ticks; the tolerance of 1 allows for whole
    // ticks.
    EXPECT_NEAR(double(eased.track.segments[12].target.duration), eased.track.segments[12].source.duration / 3.0, 1);
}

TEST(ClipPlacement, speedSectionsTakeOverFromSpeedAndFollowTheirPieces)
{
    const QList<SpeedSection> sections{{0, 1}, {2, 2}};
    // The speed of 3 must have no effect: the expected length below comes from the sections alone.
    const Laid laid = lay(clipOf([&](ClipSource& c) {
                              c.speedSections = sections;
                              c.speed = 3;
                          }),
                          4);
    const QList<SpeedMath::Piece> pieces = SpeedMath::pieces(0, 4, sections);
    EXPECT_EQ(laid.track.segments.size(), pieces.size());
    EXPECT_NEAR(MediaTimeRange::seconds(laid.placement.motion), SpeedMath::onScreen(0, 4, sections), 0.01);
    // The pieces follow one another on the film and through the source, without gaps.
    for (qsizetype i = 1; i < laid.track.segments.size(); ++i) {
        EXPECT_EQ(laid.track.segments[i].target.start, laid.track.segments[i - 1].target.end());
        EXPECT_EQ(laid.track.segments[i].source.start, laid.track.segments[i - 1].source.end());
    }
}

}  // namespace
