#include "Services/Composition/Audio/BeatSync.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using BeatAnalyzer::Analysis;

// 120 beats per minute: a beat every 0.5 s.
Analysis halfSecondBeats(double firstBeat)
{
    return Analysis{120, firstBeat, 60};
}

void expectLengths(const QList<double>& got, const QList<double>& expected, const char* name)
{
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << name << ", shot " << i;
}

const std::optional<double> unbounded;

}  // namespace

TEST(BeatSyncTest, CutsMoveOntoNearbyBeats)
{
    struct Case {
        const char* name;
        QList<double> nominal;
        double firstBeat;
        QList<std::optional<double>> caps;
        bool flexibleLeadIn;
        QList<double> expected;
    };
    const Case cases[] = {
        // Cuts at 2.05 and 3.6 (the middles of the overlaps) go to 2.0 and 3.5.
        {"snapped", {2.3, 2.1, 2.2}, 0, {unbounded, unbounded}, false, {2.25, 2.0, 2.2}},
        // The second shot's snapped 3.0 exceeds 2.2: its cut goes to the last beat before 4.301.
        {"bounded onto an earlier beat", {3.0, 3.0, 3.0}, 0.1, {unbounded, 2.2}, false, {2.85, 2.0, 3.0}},
        // The beat before the bound would leave less than 1.2 s: cut at the bound itself.
        {"bounded at the bound", {3.0, 3.0, 3.0}, 0.1, {unbounded, 1.3}, false, {2.85, 1.3, 3.0}},
        // No beat at all before the bound.
        {"bound before the first beat", {3.1, 3.0}, 5.0, {2.0}, false, {2.0, 3.0}},
        {"never shorter than 1.2 s", {1.0, 1.0, 1.0}, 0.1, {unbounded, unbounded}, false, {1.2, 1.2, 1.0}},
        // 0.45 of a beat off: too far, unless the lead-in may move by half a beat.
        {"lead-in too far off", {2.475, 2.0}, 0, {unbounded}, false, {2.475, 2.0}},
        {"flexible lead-in", {2.475, 2.0}, 0, {unbounded}, true, {2.25, 2.0}},
        // A flexible lead-in ignores its bound; the later shots do not.
        {"flexible lead-in is unbounded", {2.3, 2.1, 2.2}, 0, {2.0, 1.9}, true, {2.25, 1.5, 2.2}},
        {"one shot", {2.3}, 0, {}, false, {2.3}},
        // A missing bound counts as none: snapping never reads past the list.
        {"no bounds given", {2.3, 2.1, 2.2}, 0, {}, false, {2.25, 2.0, 2.2}},
        {"a bound for the first shot only", {3.0, 3.0, 3.0}, 0.1, {2.9}, false, {2.85, 3.0, 3.0}},
    };
    for (const Case& c : cases) {
        const QList<double> got = BeatSync::snappedDurations(c.nominal, 0.5, TransitionStyle::crossfade,
                                                             halfSecondBeats(c.firstBeat), c.caps, c.flexibleLeadIn);
        expectLengths(got, c.expected, c.name);
    }
}

TEST(BeatSyncTest, NothingMovesWithoutATempo)
{
    const QList<double> nominal{2.3, 2.1, 2.2};
    for (double bpm : {0.0, -120.0})
        EXPECT_EQ(BeatSync::snappedDurations(nominal, 0.5, TransitionStyle::cut, Analysis{bpm, 0, 60},
                                             {unbounded, unbounded}, false),
                  nominal);
    // The style does not matter.
    EXPECT_EQ(BeatSync::snappedDurations(nominal, 0.5, TransitionStyle::cut, halfSecondBeats(0), {unbounded, unbounded}, false),
              BeatSync::snappedDurations(nominal, 0.5, TransitionStyle::crossfade, halfSecondBeats(0), {unbounded, unbounded}, false));
}

TEST(BeatSyncTest, RirivFramesHoldWholeBeatsWithSlowerEnds)
{
    const auto schedule = BeatSync::ririvSchedule(11, halfSecondBeats(0), 0, {1}, 2, 0.2);
    const QList<double> expected{1.0, 1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1.0, 1.0};
    EXPECT_EQ(schedule.frames, expected);

    // Ramp frames do not use up the pattern; holds below one beat count as one.
    const auto patterned = BeatSync::ririvSchedule(6, halfSecondBeats(0), 0, {3, 0, 2}, 2, 0.2);
    EXPECT_EQ(patterned.frames, (QList<double>{1.0, 1.5, 0.5, 1.0, 1.5, 1.0}));

    EXPECT_EQ(BeatSync::ririvSchedule(3, halfSecondBeats(0), 0, {}, 4, 0).frames, (QList<double>{0.5, 0.5, 0.5}));
    EXPECT_EQ(BeatSync::ririvSchedule(1, halfSecondBeats(0), 0, {3}, 4, 0.5).frames, QList<double>{1.5});
    EXPECT_EQ(BeatSync::ririvSchedule(1, halfSecondBeats(0), 0, {3}, 4, 0.6).frames, QList<double>{2.0});
}

TEST(BeatSyncTest, RirivLeadInWaitsForTheFirstBeatAfterTheIntroStarts)
{
    struct Case {
        double firstBeat, introStart, leadIn;
    };
    const Case cases[] = {
        {0.30, 1.0, 0.30},    // the beat at 1.30
        {0.30, 1.3005, 0.0},  // a beat just before the start counts as on it
        {0.30, 0.0, 0.30},
        {5.0, 0.0, 0.0},      // no beat within four beats of the start
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BeatSync::ririvSchedule(4, halfSecondBeats(c.firstBeat), c.introStart, {1}, 2, 0).leadIn, c.leadIn, 1e-9)
            << c.firstBeat << " / " << c.introStart;
}

TEST(BeatSyncTest, RirivFramesWithoutATempoAreHalfASecond)
{
    for (double bpm : {0.0, -90.0}) {
        const auto schedule = BeatSync::ririvSchedule(3, Analysis{bpm, 0.3, 60}, 1.0, {2}, 2, 0.2);
        EXPECT_EQ(schedule, (BeatSync::RirivSchedule{0, {0.5, 0.5, 0.5}})) << bpm;
    }
    EXPECT_EQ(BeatSync::ririvSchedule(0, halfSecondBeats(0.3), 1.0, {1}, 2, 0.2), BeatSync::RirivSchedule{});
}
