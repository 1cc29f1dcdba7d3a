/*
 * Renders small walkthrough films from start to finish and checks the delivered files, the
 * reported stages, the number of clips metered and the removal of the temporary work folder. Each
 * test takes the fixture's job, changes what its case needs and runs it through RenderPipeline or
 * straight through WalkthroughFilm::render. The direct calls show what the walkthrough does by
 * itself; the pipeline calls show how a cut holding a video is handed over and composed. Frames
 * are judged by their mean colour, which works because each still has a colour of its own.
 */
#include "Services/Composition/Walkthrough/WalkthroughFilm.h"

#include "Services/Composition/KenBurns/StubVideoGenerator.h"
#include "Services/Composition/RenderPipeline.h"
#include "Support/AppPaths.h"
#include "support/FakeVideoGenerator.h"
#include "support/FilmProbe.h"
#include "support/FilmStages.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so the stills, their ids and the root folder are
// not shared between tests.
class WalkthroughFilmTest : public ::testing::Test {
protected:
    // Stills a (the hero still, partnered with b), b and c, each its own colour.
    WalkthroughFilmTest()
    {
        // Plain, distinct colours let a test tell from a blurred or scaled frame which still is on
        // screen.
        const QColor colours[] = {Qt::darkRed, Qt::darkGreen, Qt::darkBlue};
        for (int i = 0; i < 3; ++i) {
            const QString path = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("media/room-%1.jpg").arg(i)),
                                                          QSize(160, 120), 0, colours[i], colours[i]);
            stills.append(RenderJob::Photo::make(QUuid::createUuid(), path, MediaKind::still, {}));
        }
        // Pairing goes by id, so it can be set only once both stills exist. The third still stays
        // without a partner and becomes the b-roll scene.
        stills[0].pairedWithID = stills[1].id;
    }

    // A branded 16:9 walkthrough at a tenth of full size: a pair scene and a b-roll scene of
    // 3 s each, a 1 s intro card first and a 1 s outro card.
    RenderJob job() const
    {
        RenderJob job;
        job.walkthrough = true;
        job.photos = stills;
        job.address = QStringLiteral("9 Glide Lane");
        job.fileTag = QStringLiteral("youtube");
        // With both scenes at 3 s and both cards at 1 s, a branded film lasts 8 s and one without
        // cards 6 s.
        job.pairSeconds = 3;
        job.clipDuration = 3;
        job.cardDuration = 1;
        job.transitionStyle = TransitionStyle::crossfade;
        job.transitionDuration = 0.5;  // a walkthrough cuts whatever the job says
        job.outputFolder = root.filePath(QStringLiteral("out"));
        // A tenth of 1920 x 1080 gives the 192 x 108 frames the first test expects, which keeps
        // encoding quick.
        job.renderScale = 0.1;
        job.disclaimerText = QStringLiteral("AI-generated motion · Quintara");
        return job;
    }

    // The name is derived from the job, so pass the job that was rendered, with its changes, and
    // not a fresh one from job().
    QString outputPath(const RenderJob& of, bool clean) const
    {
        return QDir(of.outputFolder)
            .filePath(FilmRender::outputFileName(of, RenderFormat::horizontal16x9, clean));
    }

    // A missing temporary folder also gives an empty list. The hand-off test finds one match
    // during a render, which shows that the pattern fits the real folder name.
    static QStringList workFolders()
    {
        return QDir(AppPaths::temporaryFolder()).entryList({QStringLiteral("QuintaraWalk-*")}, QDir::Dirs);
    }

    TempAppRoot root;
    QList<RenderJob::Photo> stills;
};

// The whole way through the render entry, with clips made by the offline generator.
TEST_F(WalkthroughFilmTest, aWalkthroughOfAPairAndABRollIsDeliveredWithItsCleanCopy)
{
    RenderJob film = job();
    film.alsoCleanCopy = true;
    FilmStages stages;
    // The meter travels with the job into the second render below, so its count covers both.
    film.meterAIClip = stages.meter();
    StubVideoGenerator generator(QStringLiteral("kling"), QStringLiteral("stub-walk"));
    const auto result = RenderPipeline().render(film, RenderFormat::horizontal16x9, &generator, stages.callback());
    ASSERT_TRUE(result) << result.error().description().toStdString();
    ASSERT_EQ(*result, (QList<QString>{outputPath(film, false), outputPath(film, true)}));

    // Progress counts finished clips, from 0 of 2 before the first to 2 of 2 after the last. The
    // done stage names the branded film alone, although two files are delivered.
    const QList<RenderStage> expected = {RenderStage::preparingImages(), RenderStage::generatingClips(0, 2),
                                         RenderStage::generatingClips(1, 2), RenderStage::generatingClips(2, 2),
                                         RenderStage::compositing(), RenderStage::done(outputPath(film, false))};
    EXPECT_EQ(stages.milestones(), expected);

    // Intro card, two scenes and the outro card, joined by cuts.
    for (const QString& path : *result) {
        SCOPED_TRACE(path.toStdString());
        const FilmProbe::Facts facts = FilmProbe::read(path);
        ASSERT_TRUE(facts.opened);
        EXPECT_TRUE(facts.h264High);
        EXPECT_EQ(facts.size, QSize(192, 108));
        // Cuts take no time from the scenes. If the job's 0.5 s transitions overlapped at the
        // three joins, the film would last 6.5 s, far outside the tolerance.
        EXPECT_NEAR(facts.duration, 1 + 3 + 3 + 1, 0.15);
    }
    // The pair glides out of the red room; the b-roll scene shows the blue one.
    const QColor pair = FilmProbe::meanColor(FilmProbe::frameAt(result->first(), 1.3), QRect(40, 20, 60, 40));
    // The b-roll scene runs from 4 s to 7 s, so 5.5 s is its middle. The pair was read at 1.3 s,
    // only 0.3 s into its scene, before the glide has left the first still.
    const QColor bRoll = FilmProbe::meanColor(FilmProbe::frameAt(result->first(), 5.5), QRect(40, 20, 60, 40));
    EXPECT_GT(pair.red(), pair.blue() + 40);
    EXPECT_GT(bRoll.blue(), bRoll.red() + 40);

    // The branded film and its clean copy share their clips, so two scenes are metered twice in
    // all, not four times.
    EXPECT_EQ(stages.metered.size(), 2);
    EXPECT_EQ(QDir(AppPaths::renderCache()).entryList({QStringLiteral("*.mp4")}, QDir::Files).size(), 2);
    EXPECT_TRUE(workFolders().isEmpty());

    // Rendered again, unbranded and without a copy: both clips come from the cache, unpaid.
    film.variant = RenderVariant::unbranded;
    film.alsoCleanCopy = false;
    const auto again = WalkthroughFilm::render(film, RenderFormat::horizontal16x9, generator, {});
    ASSERT_TRUE(again) << again.error().description().toStdString();
    EXPECT_EQ(again->size(), 1);
    // Without branding both cards are gone and only the two scenes remain.
    EXPECT_NEAR(FilmProbe::read(again->first()).duration, 3 + 3, 0.15);
    EXPECT_EQ(stages.metered.size(), 2);
}

// When a video stands among the stills, the walkthrough makes the scene clips, passes a rewritten
// job to the hand-off and returns the hand-off's result as its own.
TEST_F(WalkthroughFilmTest, aCutWithAVideoIsHandedBackOnceItsClipsExist)
{
    RenderJob film = job();
    // The video lands between the two partners. They still form one scene, because they are
    // matched by id and not by being neighbours.
    film.photos.insert(1, RenderJob::Photo::make(QUuid::createUuid(), root.filePath(QStringLiteral("media/hall.mp4")),
                                                 MediaKind::video, {}));
    FakeVideoGenerator generator;
    RenderJob handedOver;
    const auto handOff = [&](const RenderJob& rewritten, RenderFormat, const FilmRender::Progress&,
                             std::stop_token) -> FilmRender::Result {
        handedOver = rewritten;
        EXPECT_EQ(workFolders().size(), 1);  // the clips' work folder lives through the hand-off
        return QList<QString>{QStringLiteral("composited.mp4")};
    };
    FilmStages stages;
    const auto result =
        WalkthroughFilm::render(film, RenderFormat::horizontal16x9, generator, stages.callback(), {}, handOff);
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_EQ(*result, QList<QString>{QStringLiteral("composited.mp4")});
    // One call for the pair and one for the b-roll; the video needs none.
    EXPECT_EQ(generator.calls(), 2);
    ASSERT_EQ(handedOver.photos.size(), 3);  // the pair's clip, the video, the b-roll clip
    EXPECT_EQ(handedOver.photos[1].kind, MediaKind::video);
    // The clip lies in the render cache, outside the work folder, so removing that folder does not
    // take it away.
    EXPECT_TRUE(handedOver.photos[0].path.startsWith(AppPaths::renderCache()));
    EXPECT_FALSE(stages.stages.contains(RenderStage::compositing()));
    EXPECT_TRUE(workFolders().isEmpty());
}

// Through the render entry, a cut that also holds a video comes back to it once its AI clips
// exist and is composed there; the walkthrough alone cannot finish it.
TEST_F(WalkthroughFilmTest, theRenderEntryComposesAMixedCutOnceItsClipsExist)
{
    RenderJob film = job();
    MediaFixtures::ClipOptions hall;
    hall.size = QSize(160, 120);
    hall.seconds = 2;
    // A real clip is written here because the pipeline composes it into the film.
    film.photos.insert(1, RenderJob::Photo::make(QUuid::createUuid(),
                                                 MediaFixtures::writeClip(root.filePath(QStringLiteral("media/hall.mp4")), hall),
                                                 MediaKind::video, {}));
    StubVideoGenerator generator(QStringLiteral("kling"), QStringLiteral("stub-walk"));

    // Without a hand-off the mixed cut ends in an error, and the work folder must be gone on that
    // path too.
    const auto alone = WalkthroughFilm::render(film, RenderFormat::horizontal16x9, generator, {});
    ASSERT_FALSE(alone);
    EXPECT_TRUE(workFolders().isEmpty());

    FilmStages stages;
    const auto result = RenderPipeline().render(film, RenderFormat::horizontal16x9, &generator, stages.callback());
    ASSERT_TRUE(result) << result.error().description().toStdString();
    ASSERT_EQ(*result, QList<QString>{outputPath(film, false)});
    EXPECT_TRUE(stages.stages.contains(RenderStage::compositing()));
    EXPECT_TRUE(FilmProbe::read(result->first()).opened);
    EXPECT_TRUE(workFolders().isEmpty());
}

TEST_F(WalkthroughFilmTest, aFilmThatCannotBeMadeLeavesNoWorkFolder)
{
    FakeVideoGenerator generator;
    RenderJob studio = job();
    // Stills marked studioLocal make no walkthrough scenes, so with all three marked nothing is
    // left to film.
    for (RenderJob::Photo& photo : studio.photos)
        photo.studioLocal = true;
    const auto noStills = WalkthroughFilm::render(studio, RenderFormat::horizontal16x9, generator, {});
    ASSERT_FALSE(noStills);
    EXPECT_EQ(noStills.error().kind, RenderPipelineError::Kind::noPhotos);

    FakeVideoGenerator failing;
    failing.failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::network));
    const auto failed = WalkthroughFilm::render(job(), RenderFormat::horizontal16x9, failing, {});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, RenderPipelineError::Kind::clipGenerationFailed);

    std::stop_source stop;
    // The stop is requested before the render starts, so the token is already set on entry and
    // compositing must not be reached.
    stop.request_stop();
    FilmStages stages;
    const auto cancelled =
        WalkthroughFilm::render(job(), RenderFormat::horizontal16x9, generator, stages.callback(), stop.get_token());
    ASSERT_FALSE(cancelled);
    EXPECT_TRUE(cancelled.error().isCancelled());
    EXPECT_FALSE(stages.stages.contains(RenderStage::compositing()));
    EXPECT_TRUE(workFolders().isEmpty());
    // None of the three failures may even create the output folder.
    EXPECT_FALSE(QDir(job().outputFolder).exists());
}

}  // namespace
