#include "Services/Composition/Compositor/ClipInstructions.h"

#include "support/PlacedClipFixtures.h"

#include <gtest/gtest.h>

namespace {

qint64 ticks(double seconds)
{
    return MediaTimeRange::ticks(seconds);
}

QList<std::pair<double, double>> spans(const QList<MediaCompositionInstruction>& list)
{
    QList<std::pair<double, double>> out;
    for (const auto& instruction : list)
        out.append({instruction.range.startSeconds(), instruction.range.endSeconds()});
    return out;
}

using Spans = QList<std::pair<double, double>>;

TEST(ClipInstructions, soloAndTransitionRangesCoverTheFilmWithoutGaps)
{
    const auto crossfade = ClipInstructions::instructions(laidOutClips({4, 4, 4}, 1), ticks(1), TransitionStyle::crossfade);
    EXPECT_EQ(spans(crossfade), (Spans{{0, 3}, {3, 4}, {4, 6}, {6, 7}, {7, 10}}));
    // A transition shows the outgoing clip on top, fading out over the incoming one at full opacity.
    const MediaCompositionInstruction& transition = crossfade[1];
    ASSERT_EQ(transition.layers.size(), 2);
    EXPECT_EQ(transition.layers[0].track, 0);
    EXPECT_EQ(transition.layers[1].track, 1);
    EXPECT_DOUBLE_EQ(transition.layers[0].opacityAt(ticks(3.5)), 0.5);
    EXPECT_DOUBLE_EQ(transition.layers[1].opacityAt(ticks(3.5)), 1);

    const auto cut = ClipInstructions::instructions(laidOutClips({4, 4, 4}, 0), ticks(1), TransitionStyle::cut);
    EXPECT_EQ(spans(cut), (Spans{{0, 4}, {4, 8}, {8, 12}}));
    for (const auto& instruction : cut)
        EXPECT_TRUE(instruction.layers.first().opacities.isEmpty());

    // A middle clip exactly two transitions long has no time of its own.
    const auto tight = ClipInstructions::instructions(laidOutClips({4, 2, 4}, 1), ticks(1), TransitionStyle::flash);
    EXPECT_EQ(spans(tight), (Spans{{0, 3}, {3, 4}, {4, 5}, {5, 8}}));
}

TEST(ClipInstructions, aDipToBlackIsBlackAtItsMiddle)
{
    const auto list = ClipInstructions::instructions(laidOutClips({4, 4}, 1), ticks(1), TransitionStyle::dipToBlack);
    ASSERT_EQ(list.size(), 3);
    const MediaLayerInstruction& outgoing = list[1].layers[0];
    const MediaLayerInstruction& incoming = list[1].layers[1];
    const struct {
        double at;
        double outgoing;
        double incoming;
    } cases[] = {{3, 1, 0}, {3.25, 0.5, 0}, {3.5, 0, 0}, {3.75, 0, 0.5}, {3.999, 0, 0.998}};
    for (const auto& c : cases) {
        EXPECT_NEAR(outgoing.opacityAt(ticks(c.at)), c.outgoing, 0.002) << c.at;
        EXPECT_NEAR(incoming.opacityAt(ticks(c.at)), c.incoming, 0.002) << c.at;
    }
}

TEST(ClipInstructions, aPanRunsOverTheMotionContinuouslyAcrossInstructionsAndHoldsThroughTheFreeze)
{
    // The middle clip moves 4 s and then holds for 1 s; a second of transition on either side.
    QList<PlacedClip> placed = laidOutClips({4, 5, 4}, 1);
    PlacedClip& panning = placed[1];
    panning.motionRange.duration = ticks(4);
    panning.startTransform = QTransform::fromTranslate(0, 0);
    panning.endTransform = QTransform::fromTranslate(-400, 0);

    const auto list = ClipInstructions::instructions(placed, ticks(1), TransitionStyle::crossfade);
    ASSERT_EQ(spans(list), (Spans{{0, 3}, {3, 4}, {4, 7}, {7, 8}, {8, 11}}));
    const auto dxAt = [&](int instruction, int layer, double seconds) {
        return list[instruction].layers[layer].transformAt(ticks(seconds)).dx();
    };
    EXPECT_DOUBLE_EQ(dxAt(1, 1, 3), 0);     // incoming: progress 0 to 0.25
    EXPECT_DOUBLE_EQ(dxAt(1, 1, 4), -100);
    EXPECT_DOUBLE_EQ(dxAt(2, 0, 4), -100);  // solo picks up where the transition left it
    EXPECT_DOUBLE_EQ(dxAt(2, 0, 6), -300);
    EXPECT_DOUBLE_EQ(dxAt(2, 0, 7), -400);  // the motion is over
    EXPECT_DOUBLE_EQ(dxAt(3, 0, 7.5), -400);
    // A still clip keeps one transform, held from the start.
    EXPECT_EQ(list[0].layers[0].transforms.size(), 1);
    EXPECT_EQ(list[0].layers[0].transforms[0].range.duration, 0);
}

}  // namespace
