/*
 * Exercises RirivFilm in two stages: plan, which turns a job into a timeline of timed segments,
 * and render, which writes the film files. A fixture builds jobs from freshly written grey stills
 * and a pared-down style, so expected lengths can be worked out by hand; tests then change single
 * fields before planning. Three tests stop at the plan, one drives both stages into errors, and
 * the last encodes real files with music and reads them back through FilmProbe. Region finding is
 * passed in as a function, which lets a test fix its answer.
 */
#include "Services/Composition/Ririv/RirivFilm.h"

#include "Services/Composition/Ririv/RirivStyleLimits.h"
#include "support/ClickTrack.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The stills are grey: any colour in a frame is the grade's.
const QColor kRirivGrey(128, 128, 128);

RirivStills::RegionFinder noRirivRegions()
{
    // With no regions offered, the frames planned don't depend on what a detector might see in the
    // stills.
    return [](const QImage&, int) { return QList<QRectF>(); };
}

// GoogleTest builds a new fixture for each test, so each has its own temporary folder, and stills
// or films from one can't be found by another.
class RirivFilmTest : public ::testing::Test {
protected:
    // Calling this twice in one test rewrites the same still files, numbered from 0, which does no
    // harm as their content is the same. Only the path of the output folder is set here; the
    // folder itself isn't created.
    RenderJob job(int stills) const
    {
        RenderJob job;
        for (int i = 0; i < stills; ++i) {
            RenderJob::Photo photo;
            photo.id = QUuid::createUuid();
            photo.path = MediaFixtures::writeJpeg(m_dir.filePath(QStringLiteral("still-%1.jpg").arg(i)), QSize(160, 120), 0,
                                                  kRirivGrey, kRirivGrey);
            photo.kind = MediaKind::still;
            job.photos.append(photo);
        }
        job.address = QStringLiteral("12 Elm Street");
        RenderJob::AgentCard agent;
        agent.name = QStringLiteral("Dana Reyes");
        job.agents = {agent};
        // Three texts give two hits and a closing line: the tests expect the last one back as the
        // call to action, not on a frame.
        job.ririvHits = QList<QString>{QStringLiteral("Pool"), QStringLiteral("Views"), QStringLiteral("Call Dana")};
        job.pacingRecipe = PacingRecipe::ririv;
        job.ririvStyle = style();
        job.outputFolder = m_dir.filePath(QStringLiteral("out"));
        job.renderScale = 0.1;
        return job;
    }

    // One frame a still, a beat a frame, no ramps, intro or hook, a two-beat sting.
    static RirivStyle style()
    {
        // Fields not set below keep their built-in values, so a change to the built-in style can
        // move expectations here, such as the sting's opening zoom.
        RirivStyle s = RirivStyle::builtInRiriv();
        s.maxFramesPerPhoto = 1;
        s.holdPattern = {1};
        s.rampFraction = 0;
        s.hitExtraBeats = 0;
        s.stingBeats = 2;
        s.modifiers = {};
        return s;
    }

    static QList<double> durations(const RirivFilm::Plan& plan)
    {
        // These are the segments' own lengths. Where segments dissolve into each other they
        // include the overlap, so their sum can exceed the film's running time.
        QList<double> list;
        for (const RenderSegment& segment : plan.timeline.segments())
            list.append(segment.duration);
        return list;
    }

    QTemporaryDir m_dir;
};

void expectSegmentLengths(const QList<double>& actual, const QList<double>& expected)
{
    // A failed ASSERT returns from this helper only, which is why it returns void; the calling
    // test carries on. The size check keeps the loop from indexing past the end of the shorter
    // list.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "segment " << i;
}

}  // namespace

TEST_F(RirivFilmTest, hitsLandOnTheirFramesAndTheStingCloses)
{
    RenderJob branded = job(3);
    const auto plan = RirivFilm::plan(branded, RenderFormat::ririv9x16, {}, noRirivRegions());
    ASSERT_TRUE(plan) << plan.error().description().toStdString();
    EXPECT_EQ(plan->renderSize, QSize(108, 192));
    EXPECT_EQ(plan->frames, 3);
    // Two hits over three frames, each held one beat (0.5 s) longer even with no extra beats
    // asked for; the sting lasts two beats of 0.7 s without music.
    EXPECT_EQ(plan->hitFrames, (QList<int>{0, 2}));
    EXPECT_EQ(plan->callToAction, QStringLiteral("Call Dana"));
    // Without music a frame lasts 0.6 s, so the hit frames 0 and 2 come to 0.6 + 0.5 = 1.1 s, the
    // middle one stays at 0.6 s, and the sting is 2 x 0.7 = 1.4 s.
    expectSegmentLengths(durations(*plan), {1.1, 0.6, 1.1, 1.4});
    const auto& segments = plan->timeline.segments();
    // The number in the key counts hits, not frames: the second hit is number 1 although it sits
    // on frame 2.
    EXPECT_EQ(segments[0].overlayKey, QStringLiteral("ririv-hit-0"));
    EXPECT_FALSE(segments[1].overlayKey);
    EXPECT_EQ(segments[2].overlayKey, QStringLiteral("ririv-hit-1"));
    EXPECT_FALSE(segments[3].image.isNull());  // the sting
    EXPECT_EQ(segments[3].cameraMove->start.zoom, 1.06);

    // Unbranded: no intro, hits or sting, whatever the style says.
    RenderJob plain = job(3);
    plain.variant = RenderVariant::unbranded;
    // The style asks for a two-second intro and the job still carries hits, so their absence below
    // comes from the variant alone.
    RirivStyle opening = style();
    opening.coldOpen = false;
    opening.introSeconds = 2;
    plain.ririvStyle = opening;
    const auto unbranded = RirivFilm::plan(plain, RenderFormat::ririv9x16, {}, noRirivRegions());
    ASSERT_TRUE(unbranded);
    EXPECT_FALSE(unbranded->intro || unbranded->sting);
    EXPECT_TRUE(unbranded->hitFrames.isEmpty());
    expectSegmentLengths(durations(*unbranded), {0.6, 0.6, 0.6});
}

TEST_F(RirivFilmTest, openingsMovesAndFinish)
{
    RenderJob film = job(4);
    RirivStyle s = style();
    s.motion.mode = RirivMotion::Mode::push;
    s.motion.travelPct = 10;
    s.motion.alternate = true;
    s.modifiers = {RirivModifier::preHook};
    s.transition = TransitionStyle::crossfade;
    s.transitionSeconds = 0.4;
    s.grade.grainPct = 20;
    s.grade.letterbox = true;
    film.ririvStyle = s;
    film.ririvHits = QList<QString>{};
    film.discloseAnimatedStills = true;
    film.disclaimerText = QStringLiteral("Animated from supplied photos");
    const auto plan = RirivFilm::plan(film, RenderFormat::ririv9x16, {}, noRirivRegions());
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->hook);
    // Hook 0.5 s, four frames of 0.6 s and the sting, dissolving for 0.4 s centred on each cut.
    expectSegmentLengths(durations(*plan), {0.7, 1.0, 1.0, 1.0, 1.0, 1.8});
    // The film pushes in and pulls out in turn; the hook holds still.
    const auto& segments = plan->timeline.segments();
    EXPECT_EQ(segments[0].cameraMove, CameraMove::still());
    // Segment 0 is the hook, so frame n is segment n + 1. Odd segments zoom in and even ones zoom
    // out: frame 0 in, frame 1 out.
    for (int i = 1; i <= 4; ++i) {
        const CameraMove& move = *segments[i].cameraMove;
        EXPECT_EQ(move.start.zoom < move.end.zoom, i % 2 == 1) << "frame " << i - 1;
    }
    EXPECT_EQ(plan->writer.grainTiles.size(), 3);
    EXPECT_NEAR(plan->writer.grainAlpha, 0.24, 1e-9);
    EXPECT_EQ(plan->writer.letterboxAspect, 2.35);
    EXPECT_EQ(plan->writer.captionStyle, CaptionStyle::sceneCaption);
    EXPECT_FALSE(plan->writer.persistentCaption.isNull());

    // Punch moves never alternate.
    s.motion.mode = RirivMotion::Mode::punch;
    // The alternate flag is still set from above, so the same direction on all four frames shows
    // that punch overrides it.
    s.motion.punchPct = 10;
    film.ririvStyle = s;
    const auto punched = RirivFilm::plan(film, RenderFormat::ririv9x16, {}, noRirivRegions());
    ASSERT_TRUE(punched);
    for (int i = 1; i <= 4; ++i)
        EXPECT_GT(punched->timeline.segments()[i].cameraMove->start.zoom,
                  punched->timeline.segments()[i].cameraMove->end.zoom);
}

TEST_F(RirivFilmTest, anAbsurdPackStillMakesAFilmOfSensibleLength)
{
    // The values are far outside any sensible range, some beyond 32 bits and one negative, yet the
    // text is valid JSON. Text that doesn't parse would yield an empty object here, and the limits
    // would go untested.
    const QByteArray pack = R"({"id": "absurd", "name": "Absurd", "maxFramesPerPhoto": 1000000000,
        "holdPattern": [1000000000000, -5], "rampHoldBeats": 1000000000000000, "rampFraction": 50,
        "coldOpen": false, "introSeconds": 1e9, "stingBeats": 1000000000000, "hitExtraBeats": 1000000000000,
        "transition": "crossfade", "transitionSeconds": 1e9,
        "motion": {"mode": "punch", "travelPct": 1e300, "alternate": true, "punchPct": 1e300, "punchReleaseFrames": 7}})";
    const auto absurd = RirivStyle::fromJson(QJsonDocument::fromJson(pack).object());
    ASSERT_TRUE(absurd);

    const RirivStyle used = RirivStyleLimits::usable(*absurd);
    // At 120 beats a minute a beat is 0.5 s, so the cap of sixteen beats is 8.0 s.
    const RirivTiming::Lengths timed =
        RirivTiming::lengths(4, BeatAnalyzer::Analysis{120, 0, 60}, used, true);
    ASSERT_EQ(timed.frames.size(), 4);
    for (double frame : timed.frames)
        EXPECT_LE(frame, 8.0);  // sixteen beats at most
    EXPECT_LE(timed.intro, 10.5);

    RenderJob film = job(2);
    // The raw style goes into the job, not the limited one, so this part passes only if planning
    // applies limits itself.
    film.ririvStyle = *absurd;
    const auto plan = RirivFilm::plan(film, RenderFormat::ririv9x16, {},
                                      [](const QImage&, int max) {
                                          // This check runs only when the planner asks for
                                          // regions. Six per still is also what bounds the plan
                                          // below: 2 x 6 = 12 frames.
                                          EXPECT_LE(max, 6);
                                          return QList<QRectF>{QRectF(0.1, 0.1, 0.1, 0.1), QRectF(0.7, 0.7, 0.1, 0.1)};
                                      });
    ASSERT_TRUE(plan);
    EXPECT_LE(plan->frames, 12);
    EXPECT_GT(plan->timeline.totalDuration(), 0);
    EXPECT_LT(plan->timeline.totalDuration(), 120);
}

TEST_F(RirivFilmTest, stillsThatAreMissingOrAbsentStopTheFilm)
{
    RenderJob broken = job(2);
    // One unreadable still fails the whole render instead of being left out, and the error carries
    // the bare file name, not the full path.
    broken.photos[1].path = m_dir.filePath(QStringLiteral("missing.jpg"));
    const auto film = RirivFilm::render(broken, RenderFormat::ririv9x16, {});
    ASSERT_FALSE(film);
    EXPECT_EQ(film.error().kind, RenderPipelineError::Kind::imageLoadFailed);
    EXPECT_EQ(film.error().name, QStringLiteral("missing.jpg"));

    RenderJob clipsOnly = job(1);
    // The file is still a JPEG; only its kind changes, so stills are picked by kind and not by
    // content.
    clipsOnly.photos[0].kind = MediaKind::video;
    EXPECT_EQ(RirivFilm::plan(clipsOnly, RenderFormat::ririv9x16, {}, noRirivRegions()).error(),
              RenderPipelineError::noPhotos());
}

TEST_F(RirivFilmTest, rendersTheGradedBeatCutFilmAndItsCleanCopy)
{
    RenderJob film = job(2);
    RirivStyle s = style();
    s.grade.warmth = 0.8;
    s.grade.grainPct = 10;
    film.ririvStyle = s;
    // Music at 120 beats a minute gives the planner real beats to cut on, unlike the jobs above,
    // which fall back on fixed lengths.
    film.musicPath = ClickTrack::write(m_dir.filePath(QStringLiteral("music.wav")), {.bpm = 120, .seconds = 8});
    film.discloseAnimatedStills = true;
    film.disclaimerText = QStringLiteral("Animated from supplied photos");
    film.alsoCleanCopy = true;

    const auto plan = RirivFilm::plan(film, RenderFormat::ririv9x16, {}, noRirivRegions());
    ASSERT_TRUE(plan);
    // Two frames of a beat, each one beat longer for its hit, and a sting of two beats.
    ASSERT_TRUE(plan->lengths.onBeats);
    const double total = plan->timeline.totalDuration();
    const double beat = plan->lengths.beat;
    // The first frame's length is read from the plan, not assumed to be one beat. The three
    // further beats are its hit, the second frame and that frame's hit.
    EXPECT_NEAR(total, plan->lengths.frames[0] + 3 * beat + RirivTiming::stingSeconds(2, beat), 1e-6);

    QList<RenderStage::Kind> stages;
    const auto films = RirivFilm::render(film, RenderFormat::ririv9x16, [&](const RenderStage& stage) {
        // Repeated reports of one stage collapse into a single entry, but a return to an earlier
        // stage would still show. The list below therefore also says that the second film doesn't
        // go back to preparing images.
        if (stages.isEmpty() || stages.back() != stage.kind)
            stages.append(stage.kind);
    });
    ASSERT_TRUE(films) << films.error().description().toStdString();
    ASSERT_EQ(films->size(), 2);
    const QDir out(film.outputFolder);
    EXPECT_EQ(films->at(0), out.filePath(FilmRender::outputFileName(film, RenderFormat::ririv9x16, false)));
    EXPECT_EQ(films->at(1), out.filePath(FilmRender::outputFileName(film, RenderFormat::ririv9x16, true)));
    using Kind = RenderStage::Kind;
    // Each film is drawn with its sound in one pass: no mixing step of its own.
    EXPECT_EQ(stages, (QList<Kind>{Kind::preparingImages, Kind::renderingVideo, Kind::done}));

    for (const QString& path : *films) {
        const FilmProbe::Facts facts = FilmProbe::read(path);
        EXPECT_TRUE(facts.h264High);
        EXPECT_EQ(facts.size, QSize(108, 192));
        // The cast truncates: at 30 frames a second, 3.99 s counts as 119 frames, not 120.
        EXPECT_EQ(facts.frames, qint64(total * 30));
        EXPECT_TRUE(facts.hasAudio);
        EXPECT_NEAR(facts.duration, total, 0.1);
    }
    // The grey still is graded warm; the sting is the dark card.
    const QImage frame = FilmProbe::frameAt(films->at(0), 0.1);
    ASSERT_FALSE(frame.isNull());
    const QColor still = FilmProbe::meanColor(frame, QRect(0, 0, 108, 24));
    // The source grey has equal red and blue, so a gap of more than 20 has to come from the grade.
    EXPECT_GT(still.red(), still.blue() + 20);
    const QColor sting = FilmProbe::meanColor(FilmProbe::frameAt(films->at(0), total - 0.2), QRect(0, 0, 108, 24));
    EXPECT_LT(sting.lightness(), 40);
    // The disclaimer is drawn over the film, not over its clean copy.
    const QImage disclosed = FilmProbe::frameAt(films->at(0), total - 0.2).convertToFormat(QImage::Format_RGB32);
    const QImage clean = FilmProbe::frameAt(films->at(1), total - 0.2).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(disclosed.size(), clean.size());
    int differing = 0;
    // A pixel counts only when its grey level differs by more than 40, which leaves out small
    // differences from encoding. More than five such pixels are needed.
    for (int y = 0; y < clean.height(); ++y)
        for (int x = 0; x < clean.width(); ++x)
            differing += std::abs(qGray(disclosed.pixel(x, y)) - qGray(clean.pixel(x, y))) > 40 ? 1 : 0;
    EXPECT_GT(differing, 5);
    // Only the films are left: the picture-only steps are gone.
    EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden).size(), 2);
}
