/*
 * Checks the fast film made from video clips, first as a plan and then as a rendered file.
 * RushFilm::plan takes the job, the clip lengths and the music, and decides which clips are used,
 * at what speeds and for how long; overlays reads that plan to choose the texts. render does the
 * whole work and falls back to the Ririv film when the job has no clips. The plan tests pass
 * lengths by hand and need no files, while the render tests write small clips and measure the film
 * that comes out.
 */
#include "Services/Composition/Rush/RushFilm.h"

#include "Platform/Media/MediaFrameReader.h"

#include "support/ColourClips.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

RenderJob::Photo rushClip(const QString& path, double trimStart = 0, std::optional<double> trimLength = std::nullopt)
{
    RenderJob::Photo photo;
    photo.id = QUuid::createUuid();
    photo.path = path;
    photo.kind = MediaKind::video;
    photo.clip.trimStart = trimStart;
    photo.clip.trimLength = trimLength;
    return photo;
}

// The built-in rush style is the base, and the parts that a test depends on are set over it. The
// scale of 0.1 keeps renders quick and makes the film 108 × 192 pixels.
RenderJob rushJob(QList<RenderJob::Photo> clips, QList<qint64> holdPattern, QList<RirivModifier> modifiers)
{
    RenderJob job;
    job.photos = std::move(clips);
    job.pacingRecipe = PacingRecipe::ririv;
    RirivStyle style = RirivStyle::builtInRush();
    style.holdPattern = std::move(holdPattern);
    style.modifiers = std::move(modifiers);
    style.stingBeats = 2;
    job.ririvStyle = style;
    job.renderScale = 0.1;
    return job;
}

// The plan must have at least one section, as front has nothing to return from an empty list.
double firstRushRate(const RushMath::Plan& plan) { return plan.sections.front().rate; }

}  // namespace

TEST(RushFilmTest, clipsCrawlAndWhipInTurnByTheirPlaceAmongAllClips)
{
    // Four long clips and no hold pattern: two beats each, one crawling and one whipping.
    RenderJob job = rushJob({rushClip(QStringLiteral("a.mp4")), rushClip(QStringLiteral("b.mp4")), rushClip(QStringLiteral("c.mp4")), rushClip(QStringLiteral("d.mp4"))}, {}, {});
    // The third argument holds the clips' lengths in seconds, in the order of the photos. Without
    // music a beat lasts 0.5 s.
    const RushFilm::Plan plan = RushFilm::plan(job, RenderFormat::ririv9x16, {10, 10, 10, 10}, std::nullopt);
    ASSERT_EQ(plan.plans.size(), 4);
    EXPECT_EQ(plan.beat, 0.5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plan.plans[i].beats, 2);
        EXPECT_EQ(firstRushRate(plan.plans[i]), i % 2 == 0 ? 0.5 : 2.8) << "clip " << i;
    }

    // The second rushClip's window is too short: the others keep their turns.
    job.photos[1].clip.trimLength = 0.05;
    const RushFilm::Plan gap = RushFilm::plan(job, RenderFormat::ririv9x16, {10, 10, 10, 10}, std::nullopt);
    // plans and clips run side by side: entry 1 of both is now the job's clip 2. It still crawls,
    // because turns follow the place in the job; counted over the kept clips alone, it would whip.
    EXPECT_EQ(gap.clips, (QList<int>{0, 2, 3}));
    ASSERT_EQ(gap.plans.size(), 3);
    EXPECT_EQ(firstRushRate(gap.plans[1]), 0.5);
    EXPECT_EQ(firstRushRate(gap.plans[2]), 2.8);

    // Nothing long enough: no plan, so the Ririv film is made instead.
    for (RenderJob::Photo& photo : job.photos)
        photo.clip.trimLength = 0.04;
    EXPECT_TRUE(RushFilm::plan(job, RenderFormat::ririv9x16, {10, 10, 10, 10}, std::nullopt).plans.isEmpty());
}

TEST(RushFilmTest, theLeadInGoesToTheHookOrTheFirstClip)
{
    const BeatAnalyzer::Analysis music{120, 0.3, 60};
    RenderJob job = rushJob({rushClip(QStringLiteral("a.mp4"), 1), rushClip(QStringLiteral("b.mp4"), 2)}, {2}, {RirivModifier::preHook});
    // Only the last clip has a centre of its own, so finding 0.3 on the hook shows that the whole
    // framing came from that clip.
    job.photos[1].clip.verticalCropCenterX = 0.3;
    const RushFilm::Plan hooked = RushFilm::plan(job, RenderFormat::ririv9x16, {10, 10}, music);
    ASSERT_TRUE(hooked.hook);
    // The hook comes first in sources but has no entry in plans, so with a hook sources[1] belongs
    // to plans[0].
    ASSERT_EQ(hooked.sources.size(), 3);
    // The hook is the last rushClip's first beat and the lead-in, at its own speed.
    const ClipSource& hook = hooked.sources[0];
    EXPECT_EQ(hook.path, QStringLiteral("b.mp4"));
    EXPECT_EQ(hook.inPoint, 2);
    // One beat at 120 a minute is 0.5 s, and the first beat comes at 0.3 s, which makes 0.8 s.
    EXPECT_NEAR(*hook.targetOnScreen, 0.8, 1e-9);
    EXPECT_NEAR(*hook.maxDuration, 0.8, 1e-9);
    EXPECT_FALSE(hook.speedSections);
    EXPECT_EQ(hook.cropCenterX, 0.3);
    EXPECT_NEAR(*hooked.sources[1].targetOnScreen, 1.0, 1e-9);  // no lead-in left
    EXPECT_EQ(hooked.sources[1].inPoint, 1);
    EXPECT_EQ(hooked.sources[1].speedSections, hooked.plans[0].sections);

    job.ririvStyle->modifiers = {};
    const RushFilm::Plan plain = RushFilm::plan(job, RenderFormat::ririv9x16, {10, 10}, music);
    EXPECT_FALSE(plain.hook);
    ASSERT_EQ(plain.sources.size(), 2);
    // With no hook to take it, the lead-in lengthens the first clip: two beats of 0.5 s and 0.3 s
    // make 1.3 s. The second clip keeps its 1.0 s.
    EXPECT_NEAR(*plain.sources[0].targetOnScreen, 1.3, 1e-9);
    EXPECT_NEAR(*plain.sources[1].targetOnScreen, 1.0, 1e-9);
}

TEST(RushFilmTest, onlyClipsAGeneratorMadeAreDisclosed)
{
    RenderJob job = rushJob({rushClip(QStringLiteral("a.mp4")), rushClip(QStringLiteral("b.mp4"))}, {2}, {});
    job.disclaimerText = QStringLiteral("Shot on location");
    // The job is captured by reference and planned anew on each call, so the second round sees the
    // flag that is set in between.
    const auto material = [&] {
        return RushFilm::overlays(job, RushFilm::plan(job, RenderFormat::ririv9x16, {10, 10}, std::nullopt));
    };
    // A disclaimer text in the job is not enough to show it; a clip marked as generated has to be
    // in the film too.
    EXPECT_FALSE(material().disclaimerText);
    EXPECT_EQ(material().captionStyle, CaptionStyle::sceneCaption);
    job.photos[1].aiGenerated = true;
    EXPECT_EQ(material().disclaimerText, QStringLiteral("Shot on location"));
    EXPECT_TRUE(material().showsAIMedia);
}

TEST(RushFilmTest, rendersTheClipsAndTheStingOrTheRirivFilmWithoutClips)
{
    QTemporaryDir dir;
    const ColourClips::Options twoSeconds{.size = QSize(160, 90), .seconds = 2};
    RenderJob job = rushJob({rushClip(ColourClips::write(dir.filePath(QStringLiteral("red.mp4")), Qt::red, twoSeconds)),
                             rushClip(ColourClips::write(dir.filePath(QStringLiteral("blue.mp4")), Qt::blue, twoSeconds))},
                            {2}, {});
    // The agent and address give the closing card something to show. The job in the last test has
    // neither, and its film ends without a sting.
    RenderJob::AgentCard agent;
    agent.name = QStringLiteral("Dana Reyes");
    job.agents = {agent};
    job.address = QStringLiteral("12 Elm Street");
    job.outputFolder = dir.filePath(QStringLiteral("out"));

    QList<RenderStage> stages;
    const auto films = RushFilm::render(job, RenderFormat::ririv9x16, [&](const RenderStage& stage) { stages.append(stage); });
    // The message after the assertion is evaluated only when it fails, so error is not called on a
    // result that holds films.
    ASSERT_TRUE(films) << films.error().description().toStdString();
    ASSERT_EQ(films->size(), 1);
    // The whole list is compared, so a repeated, missing or reordered stage fails the test.
    EXPECT_EQ(stages, (QList<RenderStage>{RenderStage::preparingImages(), RenderStage::renderingVideo(0.2),
                                          RenderStage::done(films->front())}));
    // Two clips of two beats of 0.5 s, then the sting of two beats of 0.7 s.
    const FilmProbe::Facts facts = FilmProbe::read(films->front());
    EXPECT_EQ(facts.size, QSize(108, 192));
    EXPECT_NEAR(facts.duration, 3.4, 0.1);
    // The times fall well inside each part: the clips run from 0 to 1 and from 1 to 2 s, and the
    // sting from 2 to 3.4 s.
    const QColor first = FilmProbe::meanColor(FilmProbe::frameAt(films->front(), 0.4));
    const QColor second = FilmProbe::meanColor(FilmProbe::frameAt(films->front(), 1.5));
    const QColor sting = FilmProbe::meanColor(FilmProbe::frameAt(films->front(), 3.1));
    EXPECT_GT(first.red(), 200);
    EXPECT_GT(second.blue(), 200);
    EXPECT_LT(sting.lightness(), 60);
    // The sting's rushClip was only a step on the way.
    EXPECT_EQ(QDir(job.outputFolder).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Only stills: the Ririv film.
    RenderJob stills = job;
    RenderJob::Photo still;
    still.path = MediaFixtures::writeJpeg(dir.filePath(QStringLiteral("still.jpg")), QSize(160, 120));
    still.kind = MediaKind::still;
    stills.photos = {still};
    // An empty list is not the same as no list: it asks for no texts at all, where an unset one
    // would have them composed from the job.
    stills.ririvHits = QList<QString>{};
    stills.outputFolder = dir.filePath(QStringLiteral("ririv"));
    // The progress callback is empty here, so render has to work with nobody listening.
    const auto ririv = RushFilm::render(stills, RenderFormat::ririv9x16, {});
    ASSERT_TRUE(ririv) << ririv.error().description().toStdString();
    ASSERT_EQ(ririv->size(), 1);
    // One frame of 0.6 s and the sting.
    EXPECT_NEAR(FilmProbe::read(ririv->front()).duration, 2.0, 0.1);
}

// The fast-cut film lets a clip fail alone: one with no good picture is left out as one too
// short is, the film is cut from the others, and the render's damage notes name it.
TEST(RushFilmTest, aClipWithNoGoodPictureIsLeftOutAndNamed)
{
    QTemporaryDir dir;
    const QString damaged = MediaShapes::writeDamagedThroughout(dir.filePath(QStringLiteral("hall.mov")));
    // An empty path means that the damaged clip could not be written, and the test stops rather
    // than go on with a missing file.
    ASSERT_FALSE(damaged.isEmpty());
    const ColourClips::Options twoSeconds{.size = QSize(160, 90), .seconds = 2};
    RenderJob job = rushJob({rushClip(damaged),
                             rushClip(ColourClips::write(dir.filePath(QStringLiteral("red.mp4")), Qt::red, twoSeconds))},
                            {2}, {});
    job.outputFolder = dir.filePath(QStringLiteral("out"));

    std::stop_source render;
    const auto heard = std::make_shared<MediaDamageNotes::Collector>();
    // The listener must exist before the render starts and stay alive while it runs. It gets the
    // same stop token as the render, which ties the notes to this one.
    const MediaDamageNotes::Listening listening(heard, render.get_token());
    const auto films = RushFilm::render(job, RenderFormat::ririv9x16, {}, render.get_token());
    ASSERT_TRUE(films) << films.error().description().toStdString();
    ASSERT_EQ(films->size(), 1);
    // The red clip's two beats of 0.5 s alone.
    EXPECT_NEAR(FilmProbe::read(films->front()).duration, 1.0, 0.1);
    EXPECT_GT(FilmProbe::meanColor(FilmProbe::frameAt(films->front(), 0.4)).red(), 200);
    // Exactly one note is expected, and it names the clip by its file name without the folder.
    EXPECT_EQ(heard->texts(),
              QStringList{QStringLiteral("“hall.mov” has no good picture to show: its pictures are damaged from 0.0 s on")});

    // Its window is left out of the plan, and the clips after it keep their turns.
    const RushFilm::Plan plan = RushFilm::plan(job, RenderFormat::ririv9x16, {1, 2}, std::nullopt, {true, false});
    EXPECT_EQ(plan.clips, QList<int>{1});
}
