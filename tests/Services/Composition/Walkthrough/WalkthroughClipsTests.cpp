/*
 * Checks how the clips of a walkthrough film are found or made: which units may reuse a cached
 * horizontal clip, how many requests run at once, what each request contains and what a failure
 * reports. A RenderJob is turned into a WalkthroughCut of scene units. reuseTable looks in the
 * cache for clips to reuse, and provision fills cut.clips by unit index from the cut's reuse
 * entries or from the generator. A fake generator stands in for the real service and records its
 * requests.
 */
#include "Services/Composition/Walkthrough/WalkthroughClips.h"

#include "Services/Composition/RenderPipeline.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "support/FakeVideoGenerator.h"
#include "support/FilmStages.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QFile>
#include <QRandomGenerator>

#include <thread>

#include <gtest/gtest.h>

namespace {

class WalkthroughClipsTest : public ::testing::Test {
protected:
    WalkthroughClipsTest() : cache(ClipCache::open(root.filePath(QStringLiteral("cache"))).value()) {}

    // A real picture (it is sent as a JPEG) whose bytes no other test shares.
    RenderJob::Photo still(const QString& name)
    {
        // Clip keys are made from the picture's bytes, so a random colour keeps one still from
        // finding a clip that was cached for another.
        const QColor colour = QColor::fromRgb(QRandomGenerator::global()->generate());
        const QString path = MediaFixtures::writeJpeg(root.filePath(name + QStringLiteral(".jpg")), QSize(64, 48), 0,
                                                      colour, Qt::black);
        return RenderJob::Photo::make(QUuid::createUuid(), path, MediaKind::still, {});
    }

    // The three lengths differ on purpose: a request or key of 4, 6 or 5 s shows which setting it
    // was taken from.
    RenderJob job(int stills)
    {
        RenderJob job;
        job.walkthrough = true;
        job.clipDuration = 4;
        job.pairSeconds = 6;
        job.horizontalClipDuration = 5;
        for (int i = 0; i < stills; ++i)
            job.photos.append(still(QStringLiteral("s%1").arg(i)));
        return job;
    }

    // An empty file is enough, because the reuse lookup goes by the clip's path and not its
    // content.
    void cacheClip(const QString& key) const
    {
        QFile file(cache.clipPath(key));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Must stay ahead of cache, which is opened in a folder below it: members are initialised in
    // the order of declaration.
    TempAppRoot root;
    ClipCache cache;
    FakeVideoGenerator generator;
};

TEST_F(WalkthroughClipsTest, aVerticalUnitReusesTheCachedHorizontalClipAsItsLeadStillAllows)
{
    struct Case {
        const char* name;
        RenderFormat format;
        std::optional<bool> reframe;
        bool verticalCached;
        bool reuses;
    };
    const auto v = RenderFormat::vertical9x16;
    // With the choice left open, a vertical clip of the unit's own wins over reframing. An
    // explicit yes reframes even then, an explicit no never does, and a horizontal film has
    // nothing to reframe.
    const Case cases[] = {
        {"left open", v, std::nullopt, false, true},
        {"left open, a vertical clip of its own", v, std::nullopt, true, false},
        {"refused", v, false, false, false},
        {"asked for, a vertical clip of its own", v, true, true, true},
        {"a 16:9 film", RenderFormat::horizontal16x9, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new job per case means a new picture and new keys, so files cached by earlier cases do
        // not count here.
        RenderJob bRoll = job(1);
        bRoll.photos[0].reframeFromHorizontal = c.reframe;
        // Two different crop positions, so that a mix-up of start and end would show in the entry
        // compared below.
        bRoll.photos[0].clip.verticalCropCenterX = 0.3;
        bRoll.photos[0].clip.verticalCropEndX = 0.7;
        WalkthroughCut cut = WalkthroughCut::of(bRoll, c.format);
        const SceneUnit& scene = cut.scenes.units[0];
        const QByteArray bytes = scene.imageBytes().value();
        // The horizontal twin is 5 s long, the vertical clip 4 s.
        const QString horizontal = scene.clipKey(bytes, false, 5, generator);
        // The horizontal clip is there in every case, so the outcome depends only on the format,
        // the still's choice and the vertical clip.
        cacheClip(horizontal);
        if (c.verticalCached)
            cacheClip(scene.clipKey(bytes, true, 4, generator));

        const auto table = WalkthroughClips::reuseTable(cut, bRoll, generator, cache);
        if (!c.reuses) {
            EXPECT_TRUE(table.isEmpty());
            continue;
        }
        ASSERT_EQ(table.size(), 1);
        EXPECT_EQ(table.value(0), (WalkthroughCut::Reuse{cache.clipPath(horizontal), 0.3, 0.7}));
    }
}

TEST_F(WalkthroughClipsTest, atMostSixClipsAreMadeAtOnceAndEachIsCountedAsItArrives)
{
    // One number of units below the limit of six and one above it.
    for (const int units : {3, 8}) {
        SCOPED_TRACE(units);
        RenderJob film = job(units);
        FilmStages log;
        film.meterAIClip = log.meter();
        WalkthroughCut cut = WalkthroughCut::of(film, RenderFormat::horizontal16x9);
        FakeVideoGenerator gated;
        // While the gate is closed no clip finishes, so the calls that have started pile up and
        // can be counted.
        gated.closeGate();

        std::expected<void, RenderPipelineError> result;
        // provision returns only when its clips are done, so it needs a thread of its own while
        // the test holds the gate shut.
        std::thread provisioning([&] {
            result = WalkthroughClips::provision(cut, film, gated, cache, log.callback());
        });
        ASSERT_TRUE(gated.waitForCalls(std::min(units, 6)));
        EXPECT_EQ(gated.calls(), std::min(units, 6));
        gated.openGate();
        // The thread writes result, cut and the log, so they are read only after the join.
        provisioning.join();

        ASSERT_TRUE(result) << result.error().description().toStdString();
        // For eight units, the two held back by the limit follow once the gate is open.
        EXPECT_EQ(gated.calls(), units);
        EXPECT_EQ(cut.clips.size(), units);
        for (int i = 0; i < units; ++i)
            EXPECT_TRUE(QFile::exists(cut.clips.value(i)));
        // One stage is reported before any clip has arrived and one after each: three units give
        // 0, 1, 2 and 3 of 3, in rising order.
        ASSERT_EQ(log.stages.size(), units + 1);
        for (int i = 0; i <= units; ++i)
            EXPECT_EQ(log.stages[i], RenderStage::generatingClips(i, units));
        EXPECT_EQ(log.metered.size(), units);
        // B-roll clips of 4 s, portrait false: every request is one still with its move.
        for (const ClipRequest& request : gated.requests()) {
            EXPECT_EQ(request.duration, 4);
            EXPECT_EQ(request.ratio, QStringLiteral("16:9"));
            EXPECT_FALSE(request.endImageJPEGData.has_value());
        }
    }
}

TEST_F(WalkthroughClipsTest, aPairTravelsBetweenItsStillsAndAReusedUnitCostsNothing)
{
    RenderJob film = job(3);
    film.photos[0].pairedWithID = film.photos[1].id;
    FilmStages log;
    film.meterAIClip = log.meter();
    WalkthroughCut cut = WalkthroughCut::of(film, RenderFormat::vertical9x16);
    // Three stills make two units: the pair is unit 0 and the remaining still is unit 1.
    ASSERT_EQ(cut.unitCount(), 2);
    const QString horizontal = root.writeFile(QStringLiteral("cache/wide.mp4"), "clip");
    // The entry is put in by hand, so provision is tested without the lookup in reuseTable.
    cut.reuse.insert(1, {horizontal, 0.5, 0.5});

    ASSERT_TRUE(WalkthroughClips::provision(cut, film, generator, cache, log.callback()));
    EXPECT_EQ(cut.clips.value(1), horizontal);
    ASSERT_EQ(generator.calls(), 1);
    const ClipRequest request = generator.requests().first();
    // A pair takes its length from pairSeconds, not from the 4 s of a single still.
    EXPECT_EQ(request.duration, 6);
    EXPECT_EQ(request.ratio, QStringLiteral("9:16"));
    EXPECT_TRUE(request.prompt.isEmpty());  // the back end sends its own pair prompt
    EXPECT_TRUE(request.endImageJPEGData.has_value());
    EXPECT_EQ(log.metered.size(), 1);
    // Progress counts the reused unit as well, although only the generated one was metered.
    EXPECT_EQ(log.stages.last(), RenderStage::generatingClips(2, 2));
}

TEST_F(WalkthroughClipsTest, aFailedClipStopsTheRestAndSaysWhichSceneFailed)
{
    struct Case {
        const char* name;
        VideoGeneratorError error;
        RenderPipelineError::Kind kind;
    };
    const Case cases[] = {
        {"network", VideoGeneratorError::of(VideoGeneratorError::Kind::network),
         RenderPipelineError::Kind::clipGenerationFailed},
        {"out of credits", VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits),
         RenderPipelineError::Kind::outOfCredits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderJob film = job(2);
        // Pairing the two stills leaves one unit, and the error names it after its first still,
        // s0.jpg.
        film.photos[0].pairedWithID = film.photos[1].id;
        WalkthroughCut cut = WalkthroughCut::of(film, RenderFormat::horizontal16x9);
        FakeVideoGenerator failing;
        failing.failWith(c.error);
        // The empty callback shows that provision can run without anyone listening for progress.
        const auto result = WalkthroughClips::provision(cut, film, failing, cache, {});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, c.kind);
        // Running out of credits has a kind of its own; the scene's name is expected only for the
        // general failure.
        if (c.kind == RenderPipelineError::Kind::clipGenerationFailed) {
            EXPECT_EQ(result.error().name, QStringLiteral("s0.jpg"));
        }
        EXPECT_TRUE(cut.clips.isEmpty());
    }
}

}  // namespace
