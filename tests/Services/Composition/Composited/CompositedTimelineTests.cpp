/*
 * Checks the arithmetic that places shots, the intro card and voice-overs on the film's timeline,
 * using plain lists of seconds and no media. One rule runs through it: neighbours overlap by the
 * transition, so an entry starts at the sum of the durations before it minus one overlap for each.
 * The intro either takes an entry of its own among the durations or floats over a shot, and a
 * Layout built from the job says which. Voice placement reads that layout, so it has to be rebuilt
 * after the job's intro or variant changes.
 */
#include "Services/Composition/Composited/CompositedTimeline.h"

#include <gtest/gtest.h>

namespace {

// Beats lie 60 / bpm seconds apart, so 120 gives 0.5 s and 60 gives 1 s. A tempo of 0 stands for
// music without a beat.
BeatAnalyzer::Analysis timelineBeat(double bpm, double offset = 0)
{
    BeatAnalyzer::Analysis analysis;
    analysis.bpm = bpm;
    analysis.firstBeatOffset = offset;
    analysis.duration = 120;
    return analysis;
}

void expectTimelineNear(const QList<double>& actual, const QList<double>& expected)
{
    // The fatal check leaves this helper early, so the loop can't read past the end of a shorter
    // list.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "entry " << i;
}

RenderJob timelineJob(int introAfterShot, IntroPresentation presentation)
{
    RenderJob job;
    job.introAfterShot = introAfterShot;
    job.introPresentation = presentation;
    job.transitionStyle = TransitionStyle::crossfade;
    job.transitionDuration = 0.5;
    job.cardDuration = 3.5;
    return job;
}

}  // namespace

// With an overlap of 1 s, the first cut falls at 4.1 − 1 = 3.1 and moves to the beat at 3.0,
// giving 4.0. The second falls at 3.0 + 3.4 − 1 = 5.4, where the beat at 5.5 needs 3.5 s. The last
// shot has no cut after it and keeps its length.
TEST(CompositedTimelineTest, cutsMoveOntoNearbyBeatsWithinTheirStretchLimits)
{
    const auto beat = timelineBeat(120);
    // The second shot would reach the beat at 3.5 s; its limit stops it on the beat before.
    expectTimelineNear(CompositedTimeline::beatSnapped({4.1, 3.4, 5.0}, {10.0, 3.45, std::nullopt}, 1.0, beat),
                       {4.0, 3.0, 5.0});
    expectTimelineNear(CompositedTimeline::beatSnapped({4.1, 3.4, 5.0}, {10.0, std::nullopt, std::nullopt}, 1.0, beat),
                       {4.0, 3.5, 5.0});

    // A beat more than 0.4 of a period away leaves the shot alone, but the clock still runs on:
    // the second cut is measured from where the first really fell.
    const auto slow = timelineBeat(60);
    // The first cut at 2.5 is half a period from a beat and stays. The second falls at 2.5 + 2.7 =
    // 5.2 and moves to 5, leaving 2.5 s.
    expectTimelineNear(CompositedTimeline::beatSnapped({2.5, 2.7, 2.0}, {std::nullopt, std::nullopt, std::nullopt}, 0,
                                                       slow),
                       {2.5, 2.5, 2.0});
    // Never shorter than 1.2 s; a single shot, or music without tempo, changes nothing.
    expectTimelineNear(CompositedTimeline::beatSnapped({1.3, 2.0}, {std::nullopt, std::nullopt}, 0, slow), {1.2, 2.0});
    expectTimelineNear(CompositedTimeline::beatSnapped({4.1}, {std::nullopt}, 1.0, beat), {4.1});
    expectTimelineNear(CompositedTimeline::beatSnapped({4.1, 3.4}, {std::nullopt, std::nullopt}, 1.0, timelineBeat(0)),
                       {4.1, 3.4});
}

// The overlap of 0.8 s is set aside before counting beats. At 100 bpm a beat lasts 0.6 s, so 3.0 −
// 0.8 = 2.2 becomes four beats, 2.4, and 2.4 + 0.8 gives 3.2. A cut keeps 3.0, already five beats.
// Without a positive tempo the length is left alone.
TEST(CompositedTimelineTest, theIntroCardLastsWholeBeatsAfterItsOverlap)
{
    struct Case {
        double bpm;
        double card;
        TransitionStyle style;
        double expected;
    };
    const Case cases[] = {
        {100, 3.0, TransitionStyle::crossfade, 3.2},
        {100, 3.0, TransitionStyle::cut, 3.0},
        {100, 0.2, TransitionStyle::cut, 0.6},    // at least one beat
        {100, 3.0, TransitionStyle::flash, 3.2},  // only a cut has no overlap
        {0, 3.0, TransitionStyle::crossfade, 3.0},
        {-10, 3.0, TransitionStyle::crossfade, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpm);
        EXPECT_NEAR(CompositedTimeline::fittedIntroLength(c.card, c.style, 0.8, timelineBeat(c.bpm)), c.expected, 1e-9);
    }
}

// The two indexes have different upper bounds. A card may go after the last shot, so 9 of 5
// becomes 5, but a floating intro needs a shot beneath it and stops at 4. With no shots both are
// 0.
TEST(CompositedTimelineTest, theIntroGoesAfterItsShotAndNeverOutsideTheShots)
{
    struct Case {
        qsizetype clips;
        int introAfterShot;
        int insertion;
        int overClip;
    };
    const Case cases[] = {{5, 2, 2, 2}, {5, 0, 0, 0}, {5, 9, 5, 4}, {5, -3, 0, 0}, {0, 2, 0, 0}, {1, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.introAfterShot);
        EXPECT_EQ(CompositedTimeline::insertionIndex(c.clips, c.introAfterShot), c.insertion);
        EXPECT_EQ(CompositedTimeline::introClipIndex(c.clips, c.introAfterShot), c.overClip);
    }
    // The third clip starts at 4 + 3 − 2 × 1 = 5.
    EXPECT_NEAR(CompositedTimeline::clipStart({4, 3, 5}, 1, 2), 5.0, 1e-9);
    // The end also gives up the overlap after the last clip: 12 − 3 × 1 = 9.
    EXPECT_NEAR(CompositedTimeline::contentEnd({4, 3, 5}, 1), 9.0, 1e-9);
    EXPECT_NEAR(CompositedTimeline::contentEnd({}, 1), 0.0, 1e-9);
}

TEST(CompositedTimelineTest, voiceOversStartWithTheirShotsAroundTheIntroCard)
{
    // Five 4 s shots with the 3 s intro card after the second: the card is the third entry.
    RenderJob job = timelineJob(2, IntroPresentation::card);
    const auto layout = CompositedTimeline::Layout::of(job, RenderFormat::horizontal16x9, 5, 3.0);
    const QList<double> durations = {4, 4, 3, 4, 4, 4};
    const auto startOf = [&](std::optional<int> voStartShot) {
        // Writes to the shared job, so the last call leaves its value behind and the test resets
        // it before using sections.
        job.voStartShot = voStartShot;
        return CompositedTimeline::voicePlacement(job, layout, durations).voiceoverStart;
    };
    // Shots count from 0 and the card takes entry 2, so shot 2 is entry 3: 4 + 4 + 3 − 3 × 0.5 =
    // 9.5.
    EXPECT_NEAR(startOf(2), 9.5, 1e-9);    // the third shot, right after the card
    EXPECT_NEAR(startOf(1), 3.5, 1e-9);    // the second shot
    EXPECT_NEAR(startOf({}), 10.0, 1e-9);  // when the card ends
    // A shot number past the end is held to the last shot, which is entry 5 because of the card.
    EXPECT_NEAR(startOf(40), CompositedTimeline::clipStart(durations, 0.5, 5), 1e-9);

    job.voStartShot.reset();
    // The last number is the shot a section starts with. Shot 0 lies before the card and keeps its
    // index, while shot 3 moves to entry 4.
    job.voSections = {{QStringLiteral("/a.m4a"), std::nullopt, 0}, {QStringLiteral("/b.m4a"), std::nullopt, 3}};
    EXPECT_EQ(CompositedTimeline::voicePlacement(job, layout, durations).sectionStarts,
              (QList<double>{0.0, CompositedTimeline::clipStart(durations, 0.5, 4)}));

    // After the last shot the card closes the shots.
    job.introAfterShot = 9;
    const auto late = CompositedTimeline::Layout::of(job, RenderFormat::horizontal16x9, 5, 3.0);
    EXPECT_EQ(late.insertionIndex, 5);
    // The card at entry 5 starts at 20 − 5 × 0.5 = 17.5, and the voice waits out its 3 s.
    EXPECT_NEAR(CompositedTimeline::voicePlacement(job, late, {4, 4, 4, 4, 4, 3}).voiceoverStart, 17.5 + 3.0, 1e-9);
}

// A floating intro adds no entry to the durations, so shot indexes need no shift: a section on
// shot 1 starts at 4 − 0.5 = 3.5.
TEST(CompositedTimelineTest, aFloatingIntroDelaysTheVoiceByTheCardAndUnbrandedFilmsStartAtZero)
{
    RenderJob job = timelineJob(0, IntroPresentation::overTitle);
    const QList<double> durations = {4, 4, 4};
    auto layout = CompositedTimeline::Layout::of(job, RenderFormat::vertical9x16, 3, 3.0);
    EXPECT_TRUE(layout.overTitle);
    EXPECT_NEAR(CompositedTimeline::voicePlacement(job, layout, durations).voiceoverStart, 3.5, 1e-9);
    job.voSections = {{QStringLiteral("/a.m4a"), std::nullopt, 1}};
    EXPECT_EQ(CompositedTimeline::voicePlacement(job, layout, durations).sectionStarts, QList<double>{3.5});

    job.introAfterShot = 2;
    layout = CompositedTimeline::Layout::of(job, RenderFormat::vertical9x16, 3, 3.0);
    // The third shot starts at 8 − 2 × 0.5 = 7, and the wait for the intro adds another 4 s.
    EXPECT_NEAR(CompositedTimeline::voicePlacement(job, layout, durations).voiceoverStart, 7.0 + 0.5 + 3.5, 1e-9);

    job.variant = RenderVariant::unbranded;
    // The unbranded film must ignore both this start shot and the sections, giving a placement
    // equal to the default one.
    job.voStartShot = 2;
    job.voSections.append({QStringLiteral("/b.m4a"), std::nullopt, 2});
    layout = CompositedTimeline::Layout::of(job, RenderFormat::vertical9x16, 3, 3.0);
    EXPECT_FALSE(layout.introFormats);
    EXPECT_EQ(CompositedTimeline::voicePlacement(job, layout, durations), CompositedTimeline::VoicePlacement{});
}

TEST(CompositedTimelineTest, theLastCardHoldsForTheLastVoicePartUpToTenSeconds)
{
    // The voice ends at 20 + 30 − 5 = 45, which is 5 s past 40, and 0.4 s is added after it. The
    // next call would need 20.4 and is held to 10; the third ends before 40 and needs nothing.
    EXPECT_NEAR(CompositedTimeline::holdExtension(20, 30, 5, 40), 5.4, 1e-9);
    EXPECT_NEAR(CompositedTimeline::holdExtension(20, 45, 5, 40), 10.0, 1e-9);
    EXPECT_NEAR(CompositedTimeline::holdExtension(20, 10, 5, 40), 0.0, 1e-9);
    EXPECT_NEAR(CompositedTimeline::holdExtension(44.9, 0.1, 0, 40), 0.0, 1e-9);  // too short to count

    const QList<RenderJob::VOTrack> sections = {{QStringLiteral("/a"), std::nullopt, 1},
                                                {QStringLiteral("/b"), std::nullopt, 3},
                                                {QStringLiteral("/c"), std::nullopt, 3},
                                                {QStringLiteral("/d"), std::nullopt, 2}};
    // The last section is the one with the highest shot, not the last in the list. Indexes 1 and 2
    // tie on shot 3, and the earlier one wins.
    EXPECT_EQ(CompositedTimeline::lastSection(sections), 1);
    EXPECT_EQ(CompositedTimeline::lastSection({}), std::nullopt);
}
