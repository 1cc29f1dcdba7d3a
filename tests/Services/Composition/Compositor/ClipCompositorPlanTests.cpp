/*
 * Checks how ClipCompositor::plan lays clips out in time, with lengths and sizes handed in as
 * facts, so the clip paths need no files behind them. The helpers build clips, facts and a
 * request, and planOf turns these into a plan whose placed clips, tracks, segments and freezes the
 * tests read. Clips and facts are matched by their position in the two lists, so both need the
 * same order. The expected times follow one sum: the lengths, holds included, less one transition
 * between neighbours.
 */
#include "Services/Composition/Compositor/ClipCompositor.h"

#include "Platform/Log.h"

#include <gtest/gtest.h>

namespace {

ClipSource clip(const QString& name, double maxDuration = 0)
{
    ClipSource c;
    c.path = QStringLiteral("/clips/") + name;
    // Without a positive limit the field keeps ClipSource's own default, and the clip then plays
    // for the whole length in its facts.
    if (maxDuration > 0)
        c.maxDuration = maxDuration;
    return c;
}

ClipFacts facts(double seconds, QSize size = QSize(1920, 1080))
{
    ClipFacts f;
    f.seconds = seconds;
    f.naturalSize = size;
    return f;
}

ClipCompositor::Request request(const QList<ClipSource>& clips, double crossfade,
                                TransitionStyle style = TransitionStyle::crossfade)
{
    ClipCompositor::Request r;
    r.clips = clips;
    r.crossfade = crossfade;
    r.transitionStyle = style;
    r.renderSize = QSize(1920, 1080);
    return r;
}

// A refused plan fails the test with the error's own words, and the caller runs on with an empty
// plan.
CompositionPlan planOf(const ClipCompositor::Request& r, const QList<ClipFacts>& f)
{
    auto planned = ClipCompositor::plan(r, f);
    EXPECT_TRUE(planned) << (planned ? "" : planned.error().description().toStdString());
    return planned ? *planned : CompositionPlan{};
}

// No track ever shows two of its segments at once.
void expectNoOverlapOnATrack(const MediaComposition& composition)
{
    // A segment may start on the very tick where the one before it ends. Neighbours are compared,
    // so tracks with no segment or one pass.
    for (const MediaCompositionTrack& track : composition.tracks)
        for (qsizetype i = 1; i < track.segments.size(); ++i)
            EXPECT_GE(track.segments[i].target.start, track.segments[i - 1].target.end()) << i;
}

TEST(ClipCompositorPlan, clipsAlternateTracksAndOverlapByTheTransition)
{
    // Two clips of 4 s: with a 1 s crossfade the second starts at 4 − 1 = 3 and the film lasts 4 +
    // 4 − 1 = 7. A cut, or a crossfade below zero, gives no overlap, so the second starts at 4 and
    // the film lasts 8.
    const struct {
        const char* name;
        double crossfade;
        TransitionStyle style;
        double secondStart;
        double total;
    } cases[] = {
        {"crossfade", 1, TransitionStyle::crossfade, 3, 7},
        {"cut ignores the crossfade", 1, TransitionStyle::cut, 4, 8},
        {"a negative crossfade abuts", -1, TransitionStyle::dipToBlack, 4, 8},
    };
    for (const auto& c : cases) {
        const CompositionPlan plan = planOf(request({clip("a.mov"), clip("b.mov")}, c.crossfade, c.style),
                                            {facts(4), facts(4)});
        // ASSERT, because planOf gives an empty plan on failure and placed[1] would then be out of
        // range.
        ASSERT_EQ(plan.placed.size(), 2) << c.name;
        EXPECT_EQ(plan.placed[1].track, 1) << c.name;
        EXPECT_DOUBLE_EQ(plan.placed[1].timeRange.startSeconds(), c.secondStart) << c.name;
        EXPECT_DOUBLE_EQ(plan.totalSeconds(), c.total) << c.name;
        EXPECT_EQ(plan.composition.instructions.last().range.end(), plan.composition.durationTicks()) << c.name;
    }

    const CompositionPlan three =
        planOf(request({clip("a.mov"), clip("b.mov"), clip("c.mov")}, 1), {facts(4), facts(4), facts(4)});
    // The clips run 0 to 4, 3 to 7 and 6 to 10 s, so the third finds track 0 free again. Ten
    // seconds at 30 frames a second are 300 frames.
    EXPECT_EQ(three.placed[2].track, 0);
    EXPECT_EQ(three.composition.tracks[0].segments.size(), 2);
    EXPECT_EQ(three.composition.renderSize, QSize(1920, 1080));
    EXPECT_EQ(three.composition.frameRate, 30);
    EXPECT_EQ(three.composition.frameCount(), 300);
}

TEST(ClipCompositorPlan, aFreezeTailFollowsTheMotionOnTheClipsTrackInWholeFrames)
{
    ClipSource held = clip("a.mov");
    // The hold adds to the clip's time on screen, 3 + 2 = 5 s, and leaves its motion at 3 s. The
    // next clip starts at 5 − 1 = 4 s, so the transition runs over the held frame.
    held.freezeSec = 2;
    const CompositionPlan plan = planOf(request({held, clip("b.mov")}, 1), {facts(3), facts(4)});
    EXPECT_DOUBLE_EQ(plan.placed[0].timeRange.durationSeconds(), 5);
    EXPECT_DOUBLE_EQ(plan.placed[0].motionRange.durationSeconds(), 3);
    EXPECT_DOUBLE_EQ(plan.placed[1].timeRange.startSeconds(), 4);
    ASSERT_EQ(plan.freezes.size(), 1);
    const FreezeRequest& freeze = plan.freezes[0];
    EXPECT_EQ(freeze.sourcePath, held.path);
    EXPECT_DOUBLE_EQ(freeze.frameSeconds, 3);
    EXPECT_DOUBLE_EQ(freeze.seconds, 2);
    // The freeze names its tail by track and segment index, so segments moved after planning would
    // leave it pointing at the wrong one.
    const MediaCompositionSegment& tail = plan.composition.tracks[freeze.track].segments[freeze.segment];
    EXPECT_TRUE(tail.path.isEmpty() && !tail.drawn);  // drawn at execution
    EXPECT_EQ(tail.target, (MediaTimeRange{MediaTimeRange::ticks(3), MediaTimeRange::ticks(2)}));
    EXPECT_EQ(tail.frameSize, QSize(1920, 1080));

    // The held frame ends the window used; a hold shorter than two frames lasts one.
    ClipSource windowed = clip("c.mov", 2);
    // The window runs from 1 s to 1 + 2 = 3 s of the source, so the frame at 3 s is held, not the
    // one at the clip's end, 10 s. The hold of 0.01 s is 0.3 of a frame and becomes a whole one.
    windowed.inPoint = 1;
    windowed.freezeSec = 0.01;
    const CompositionPlan short_ = planOf(request({windowed}, 0), {facts(10)});
    ASSERT_EQ(short_.freezes.size(), 1);
    EXPECT_DOUBLE_EQ(short_.freezes[0].frameSeconds, 3);
    EXPECT_DOUBLE_EQ(short_.placed[0].timeRange.durationSeconds(), 2 + 1.0 / 30);
}

TEST(ClipCompositorPlan, failsOnTheFirstClipThatCannotPlay)
{
    ClipFacts noVideo = facts(4);
    noVideo.hasVideo = false;
    ClipSource late = clip("a.mov");
    // An in-point of 4 s in a clip of 4 s leaves no footage.
    late.inPoint = 4;
    const struct {
        const char* name;
        QList<ClipSource> clips;
        QList<ClipFacts> facts;
        QString description;
    } cases[] = {
        {"nothing to play", {}, {}, QStringLiteral("Nothing to composite.")},
        {"no video", {clip("a.mov"), clip("b.mov")}, {facts(4), noVideo}, QStringLiteral("Clip b.mov has no video track.")},
        {"the earlier failure wins", {late, clip("b.mov")}, {facts(4), noVideo},
         QStringLiteral("Export failed: a.mov has no usable footage at the chosen in-point")},
    };
    for (const auto& c : cases) {
        const auto planned = ClipCompositor::plan(request(c.clips, 1), c.facts);
        ASSERT_FALSE(planned) << c.name;
        EXPECT_EQ(planned.error().description(), c.description) << c.name;
        EXPECT_FALSE(planned.error().isCancelled());
    }
}

TEST(ClipCompositorPlan, aClipTooShortForItsTransitionsShortensThemSoNoTrackOverlaps)
{
    // One fade length serves the whole film. A clip between two others needs room for two fades,
    // one at either end of the film for one: 1 s in the middle allows 0.5 s, 0.25 s at the end
    // allows 0.25 s. Unshortened, {4, 1, 4} would start the third clip at 3 s on track 0, where
    // the first runs to 4 s.
    const struct {
        const char* name;
        QList<double> lengths;
        double fade;
        double fitted;
        // Null marks a fade that fits, for which nothing may be logged.
        const char* logged;
    } cases[] = {
        {"a middle clip shorter than two fades", {4, 1, 4}, 1, 0.5, "clip 2 (c1.mov) lasts only 1.000 s"},
        {"a first clip shorter than a fade", {0.5, 4, 4}, 1, 0.5, "clip 1 (c0.mov)"},
        {"a last clip shorter than a fade", {4, 4, 0.25}, 1, 0.25, "clip 3 (c2.mov)"},
        {"exactly two fades long fits", {4, 2, 4}, 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        QList<ClipSource> clips;
        QList<ClipFacts> all;
        for (qsizetype i = 0; i < c.lengths.size(); ++i) {
            // The files count from 0 and the log counts clips from 1, so c1.mov is clip 2.
            clips.append(clip(QStringLiteral("c%1.mov").arg(i)));
            all.append(facts(c.lengths[i]));
        }
        // Made anew for each case and before planning, so that lines from earlier cases cannot
        // upset the check for an empty log.
        const Log::Capture log;
        const CompositionPlan plan = planOf(request(clips, c.fade), all);
        EXPECT_DOUBLE_EQ(MediaTimeRange::seconds(plan.fade), c.fitted) << c.name;
        expectNoOverlapOnATrack(plan.composition);
        EXPECT_GE(plan.placed.first().timeRange.start, 0) << c.name;
        EXPECT_EQ(plan.placed.last().timeRange.end(), plan.composition.durationTicks()) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.contains(QStringLiteral("transitions shortened from 1.000 s to"))) << c.name;
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged))) << log.lines().join('\n').toStdString();
        } else {
            EXPECT_TRUE(log.lines().isEmpty()) << c.name;
        }
    }
}

TEST(ClipCompositorPlan, aPingPongClipPlaysItsBackwardRenderingOnlyWhenItHasOne)
{
    ClipSource bouncing = clip("a.mov", 2);
    bouncing.extend = ClipExtendMode::pingPong;
    // Filling 5 s from a 2 s window takes 2 s forward, 2 s back and 1 s forward, hence three
    // segments with the backward one in the middle.
    bouncing.targetOnScreen = 5;
    ClipFacts withReverse = facts(10);
    withReverse.reverse = ClipFacts::Reverse{QStringLiteral("/clips/a-back.mov"), 2};

    const CompositionPlan plan = planOf(request({bouncing}, 0), {withReverse});
    const auto& segments = plan.composition.tracks[0].segments;
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(segments[1].path, QStringLiteral("/clips/a-back.mov"));

    // The facts still offer the backward file, and loop mode has to pass it by.
    bouncing.extend = ClipExtendMode::loop;
    const CompositionPlan looped = planOf(request({bouncing}, 0), {withReverse});
    for (const auto& segment : looped.composition.tracks[0].segments)
        EXPECT_EQ(segment.path, bouncing.path);
}

}  // namespace
