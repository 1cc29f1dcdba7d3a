/*
 * Checks the arithmetic that gives each part of a Ririv film its time. lengths shares out the
 * opening between intro, hook and frames, stingSeconds sizes the closing card, hitFrame places
 * texts on frames, and withDissolves lengthens pieces so that they can overlap. These are plain
 * calculations on numbers, so no media is needed.
 */
#include "Services/Composition/Ririv/RirivTiming.h"

#include <gtest/gtest.h>

namespace {

BeatAnalyzer::Analysis clickMusic(double bpm, double firstBeat)
{
    return BeatAnalyzer::Analysis{bpm, firstBeat, 60};
}

// One beat a frame and no ramp keep the frames equal, so any extra length in a result comes from
// the lead-in.
RirivStyle timedStyle(QList<RirivModifier> modifiers = {}, bool coldOpen = true, double introSeconds = 0)
{
    RirivStyle s;
    s.holdPattern = {1};
    s.rampFraction = 0;
    s.coldOpen = coldOpen;
    s.introSeconds = introSeconds;
    s.modifiers = std::move(modifiers);
    return s;
}

// A wrong count returns from this helper only, and the calling test carries on with its next case.
void expectTimedLengths(const QList<double>& actual, const QList<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "piece " << i;
}

}  // namespace

TEST(RirivTimingTest, openingsAndLeadIns)
{
    using Mod = RirivModifier;
    struct Case {
        const char* name;
        int frames;
        std::optional<BeatAnalyzer::Analysis> analysis;
        RirivStyle timedStyle;
        bool branded;
        double intro;
        double hook;
        QList<double> lengths;
    };
    // At 120 beats a minute a beat lasts 0.5 s, and the 0.3 s before the first beat must go to
    // exactly one part. An intro takes it first, 2 + 0.3 = 2.3; otherwise the hook does, 0.5 + 0.3
    // = 0.8; otherwise the first frame. A tempo of 0 gives no beat length, so the pace without
    // music is used.
    const Case cases[] = {
        {"no music: 0.6 s frames, a 0.5 s hook", 3, std::nullopt, timedStyle({Mod::preHook}), true, 0, 0.5, {0.6, 0.6, 0.6}},
        {"no music, no hook for one frame", 1, std::nullopt, timedStyle({Mod::preHook}), true, 0, 0, {0.6}},
        {"an intro of 2 s meets a first beat 0.3 s later; no hook", 2, clickMusic(120, 0.3),
         timedStyle({Mod::preHook}, false, 2), true, 2.3, 0, {0.5, 0.5}},
        {"unbranded: no intro, so the hook takes the lead-in", 2, clickMusic(120, 0.3), timedStyle({Mod::preHook}, false, 2),
         false, 0, 0.8, {0.5, 0.5}},
        {"neither: the first frame takes the lead-in", 2, clickMusic(120, 0.3), timedStyle(), true, 0, 0, {0.8, 0.5}},
        {"a tempo of nothing keeps the fixed pace", 2, clickMusic(0, 0), timedStyle(), true, 0, 0, {0.6, 0.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RirivTiming::Lengths lengths = RirivTiming::lengths(c.frames, c.analysis, c.timedStyle, c.branded);
        EXPECT_NEAR(lengths.intro, c.intro, 1e-9);
        EXPECT_NEAR(lengths.hook, c.hook, 1e-9);
        expectTimedLengths(lengths.frames, c.lengths);
    }
}

TEST(RirivTimingTest, stingsLastWholeBeatsOfAtLeastASecond)
{
    struct Case {
        qint64 beats;
        std::optional<double> beat;
        double seconds;
    };
    // With music, beats are added until a second is reached: 2 × 0.33 = 0.67 s is too short, and a
    // third beat makes 1.0. Without music that minimum does not apply, as the single beat of 0.7 s
    // shows.
    const Case cases[] = {
        {2, std::nullopt, 1.4},   // 0.7 s a beat without clickMusic
        {0, std::nullopt, 0.7},   // never under one beat
        {2, 60.0 / 180, 1.0},     // two beats of 0.33 s are too short: three
        {2, 0.5, 1.0},
        {4, 0.5, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RirivTiming::stingSeconds(c.beats, c.beat), c.seconds, 1e-9) << c.beats << " beats";
}

TEST(RirivTimingTest, hitsSpreadOverTheFramesAndFindTheNextFreeOne)
{
    const auto placed = [](int hits, int frames) {
        QList<bool> taken(frames, false);
        QList<int> at;
        for (int i = 0; i < hits; ++i) {
            // hitFrame only reads the taken list, so the caller has to mark each frame before
            // asking for the next hit.
            const std::optional<int> frame = RirivTiming::hitFrame(i, hits, taken);
            at.append(frame.value_or(-1));
            if (frame)
                taken[*frame] = true;
        }
        return at;
    };
    EXPECT_EQ(placed(3, 10), (QList<int>{0, 5, 9}));  // 4.5 rounds away from zero
    EXPECT_EQ(placed(1, 10), (QList<int>{0}));
    // The third hit aims at frame 2 × 2 / 4 = 1, finds it taken and moves on to 2. The last two
    // aim at frame 2 and find nothing free from there on.
    EXPECT_EQ(placed(5, 3), (QList<int>{0, 1, 2, -1, -1}));  // more hits than frames
    EXPECT_EQ(placed(2, 0), (QList<int>{-1, -1}));
}

TEST(RirivTimingTest, dissolvesAreCentredOnTheCuts)
{
    // Each piece after the first starts 0.4 s before the previous one ends. The second runs from
    // 0.8 to 2.2, so the dissolves around it have their middles at 1.0 and 2.0, where the plain
    // cuts were.
    expectTimedLengths(RirivTiming::withDissolves({1, 1, 1, 1, 1}, 0.4), {1.2, 1.4, 1.4, 1.4, 1.4});
    expectTimedLengths(RirivTiming::withDissolves({1}, 0.4), {1});
    expectTimedLengths(RirivTiming::withDissolves({1, 2}, 0), {1, 2});
}
