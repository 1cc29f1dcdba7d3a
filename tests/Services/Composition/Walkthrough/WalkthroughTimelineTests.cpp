#include "Services/Composition/Walkthrough/WalkthroughTimeline.h"

#include "Services/Composition/Walkthrough/WalkthroughCut.h"
#include "Services/Composition/Walkthrough/WalkthroughHandOff.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

namespace {

// Stills a (partner b), b, c: a pair scene at 0 and a b-roll scene at 2.
const WalkthroughTimeline::Scenes pairThenBRoll{{0, 2}, 3};

TEST(WalkthroughTimelineTest, placesNamedByStillFallOnTheSceneClipsThatShowThem)
{
    struct Case {
        int shot;
        int clip;         // the clip showing the still
        int introIndex;   // the intro card after that many stills
        int titleClip;    // the clip a floating intro after that many stills lies over
    };
    const Case cases[] = {
        {-3, 0, 0, 0},
        {0, 0, 0, 0},
        {1, 0, 0, 0},  // the partner is shown in its lead's clip, which ends only at the third still
        {2, 1, 1, 1},
        {3, 1, 2, 1},  // past the last still: after the last clip
        {9, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        EXPECT_EQ(WalkthroughTimeline::clipOfShot(pairThenBRoll, c.shot), c.clip);
        EXPECT_EQ(WalkthroughTimeline::introInsertionIndex(pairThenBRoll, c.shot), c.introIndex);
        EXPECT_EQ(WalkthroughTimeline::titleClip(pairThenBRoll, c.shot), c.titleClip);
    }
    const WalkthroughTimeline::Scenes none{{}, 0};
    EXPECT_EQ(WalkthroughTimeline::introInsertionIndex(none, 4), 0);
    EXPECT_EQ(WalkthroughTimeline::titleClip(none, 4), 0);
    EXPECT_EQ(WalkthroughTimeline::sourceIndex(none, 3), 0);
}

TEST(WalkthroughTimelineTest, voicesStartAfterTheIntroOrOnTheSceneOfTheirStill)
{
    struct Case {
        const char* name;
        RenderVariant variant;
        RenderFormat format;
        IntroPresentation intro;
        int introAfterShot;
        std::optional<int> voStartShot;
        double voiceoverStart;
        QList<double> sectionStarts;  // of one section starting with the third still
    };
    const auto h = RenderFormat::horizontal16x9;
    const auto card = IntroPresentation::card;
    const auto over = IntroPresentation::overTitle;
    const auto branded = RenderVariant::branded;
    // Scenes of 4 s and 5 s, an intro card of 1.5 s (the job's card lasts 2 s before the beat).
    const Case cases[] = {
        {"unbranded", RenderVariant::unbranded, h, card, 0, 2, 0, {}},
        {"after the intro card first", branded, h, card, 0, std::nullopt, 1.5, {1.5 + 4}},
        {"after the intro card after the pair", branded, h, card, 2, std::nullopt, 4 + 1.5, {4 + 1.5}},
        {"with the partner's scene", branded, h, card, 0, 1, 1.5, {5.5}},
        {"with the b-roll scene", branded, h, card, 0, 2, 5.5, {5.5}},
        {"floating over the b-roll", branded, h, over, 2, std::nullopt, 4 + 2, {4}},
        // No intro card in a Ping film, but the voice still waits the intro's length.
        {"ping", branded, RenderFormat::ping9x16, card, 2, std::nullopt, 4 + 1.5, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderJob job;
        job.variant = c.variant;
        job.introPresentation = c.intro;
        job.introAfterShot = c.introAfterShot;
        job.voStartShot = c.voStartShot;
        job.cardDuration = 2;
        job.voSections = {{QStringLiteral("part.m4a"), std::nullopt, 2}};
        const auto layout = WalkthroughTimeline::layout(job, c.format, pairThenBRoll, 1.5);
        QList<double> durations{4, 5};
        if (layout.introFormats && !layout.overTitle)
            durations.insert(layout.insertionIndex, 1.5);
        const auto voices = WalkthroughTimeline::voicePlacement(job, layout, pairThenBRoll, durations);
        EXPECT_DOUBLE_EQ(voices.voiceoverStart, c.voiceoverStart);
        EXPECT_EQ(voices.sectionStarts, c.sectionStarts);
    }
}

RenderJob::Photo handOffStill(char letter, std::optional<char> partner = std::nullopt)
{
    RenderJob::Photo photo = RenderJob::Photo::make(LaneFixtures::id(letter), QString(QChar(letter)) + ".jpg",
                                                    MediaKind::still, QStringLiteral("drift"));
    if (partner)
        photo.pairedWithID = LaneFixtures::id(*partner);
    return photo;
}

TEST(WalkthroughHandOffTest, aMixedCutPutsEachScenesClipInItsLeadsPlaceAndMovesItsPlaces)
{
    RenderJob job;
    RenderJob::Photo video = RenderJob::Photo::make(LaneFixtures::id('v'), "v.mp4", MediaKind::video, {});
    RenderJob::Photo partner = handOffStill('b');
    partner.overlayText = QStringLiteral("Kitchen");
    RenderJob::Photo studio = handOffStill('s');
    studio.studioLocal = true;
    job.photos = {handOffStill('a', 'b'), video, partner, handOffStill('c'), studio};
    job.pairSeconds = 6;
    job.clipDuration = 4;
    job.introAfterShot = 2;
    job.voStartShot = 2;
    job.voSections = {{QStringLiteral("p1.m4a"), std::nullopt, 3}, {QStringLiteral("p2.m4a"), std::nullopt, 9}};
    ASSERT_TRUE(WalkthroughHandOff::needed(job));

    WalkthroughCut cut = WalkthroughCut::of(job, RenderFormat::vertical9x16);
    cut.clips = {{0, QStringLiteral("/cache/pair.mp4")}, {1, QStringLiteral("/cache/broll.mp4")}};
    cut.reuse.insert(1, {QStringLiteral("/cache/broll.mp4"), 0.3, 0.3});
    const RenderJob rewritten = WalkthroughHandOff::rewrite(job, cut);

    // The pair's clip, the video, the b-roll clip and the studio still; the partner is gone.
    ASSERT_EQ(rewritten.photos.size(), 4);
    EXPECT_EQ(rewritten.photos[1], video);
    EXPECT_EQ(rewritten.photos[3], studio);
    const RenderJob::Photo& pair = rewritten.photos[0];
    EXPECT_EQ(pair.path, QStringLiteral("/cache/pair.mp4"));
    EXPECT_EQ(pair.kind, MediaKind::video);
    EXPECT_NE(pair.id, job.photos[0].id);
    EXPECT_EQ(pair.overlayText, QStringLiteral("Kitchen"));  // the lead has none, its partner does
    EXPECT_EQ(pair.clip.trimLength, 6.0);
    EXPECT_EQ(pair.clipSeconds, 6.0);
    EXPECT_FALSE(pair.useGenerator);
    EXPECT_TRUE(pair.aiGenerated);
    EXPECT_FALSE(pair.clip.verticalCropCenterX);
    const RenderJob::Photo& bRoll = rewritten.photos[2];
    EXPECT_EQ(bRoll.path, QStringLiteral("/cache/broll.mp4"));
    EXPECT_EQ(bRoll.clip.trimLength, 4.0);
    EXPECT_EQ(bRoll.clip.verticalCropCenterX, 0.3);
    EXPECT_FALSE(bRoll.clip.verticalCropEndX);  // no pan when both centres are equal

    // Former places 0, 1, 3 and 4: two shots came before the third, the voice starts with the
    // b-roll clip (the first shot from the old third on), a part beyond the end with the last.
    EXPECT_EQ(rewritten.introAfterShot, 2);
    EXPECT_EQ(rewritten.voStartShot, 2);
    EXPECT_EQ(rewritten.voSections[0].startShot, 2);
    EXPECT_EQ(rewritten.voSections[1].startShot, 3);

    RenderJob stillsOnly = job;
    stillsOnly.photos = {handOffStill('a'), handOffStill('b')};
    EXPECT_FALSE(WalkthroughHandOff::needed(stillsOnly));
}

}  // namespace
