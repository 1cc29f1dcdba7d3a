#include "Services/Composition/Composited/CompositedFilm.h"

#include <algorithm>

#include "Services/Composition/RenderPipeline.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/Composited/CompositedTimeline.h"
#include "Services/Composition/KenBurns/StubVideoGenerator.h"
#include "Support/AppPaths.h"
#include "support/AudioFixtures.h"
#include "support/ClickTrack.h"
#include "support/ColourClips.h"
#include "support/FilmProbe.h"
#include "support/FilmStages.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <functional>
#include <mutex>

#include <gtest/gtest.h>

namespace {

class CompositedFilmTest : public ::testing::Test {
protected:
    CompositedFilmTest()
    {
        for (int i = 0; i < 2; ++i)
            m_stills.append(MediaFixtures::writeJpeg(m_root.filePath(QStringLiteral("media/shot-%1.jpg").arg(i)),
                                                     QSize(160, 120)));
    }

    // Two stills of 1.5 s, a 1 s intro card first, crossfades of 0.3 s, drawn at a tenth of
    // 1920 × 1080.
    RenderJob job() const
    {
        RenderJob job;
        for (const QString& still : m_stills) {
            RenderJob::Photo photo = RenderJob::Photo::make(QUuid::createUuid(), still, MediaKind::still, {});
            photo.useGenerator = false;
            job.photos.append(photo);
        }
        job.address = QStringLiteral("4 Film Row");
        job.fileTag = QStringLiteral("youtube");
        job.clipDuration = 1.5;
        job.cardDuration = 1;
        job.transitionDuration = 0.3;
        job.transitionStyle = TransitionStyle::crossfade;
        job.outputFolder = m_root.filePath(QStringLiteral("out"));
        job.renderScale = 0.1;
        job.disclaimerText = QStringLiteral("Animated from supplied photos · Quintara");
        return job;
    }

    QStringList workFolders() const
    {
        return QDir(AppPaths::temporaryFolder()).entryList({QStringLiteral("QuintaraRender-*")}, QDir::Dirs);
    }

    QString outputPath(const RenderJob& job, bool clean, RenderFormat format = RenderFormat::horizontal16x9) const
    {
        return QDir(job.outputFolder).filePath(FilmRender::outputFileName(job, format, clean));
    }

    TempAppRoot m_root;
    QStringList m_stills;
};

TEST_F(CompositedFilmTest, aFilmIsComposedAtItsScaledSizeReportedAndLeavesNoWorkFolder)
{
    RenderJob film = job();
    film.alsoCleanCopy = true;  // nothing to disclose: no clean copy
    FilmStages stages;
    const auto result = CompositedFilm::render(film, RenderFormat::horizontal16x9, nullptr, stages.callback());
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_EQ(*result, QList<QString>{outputPath(film, false)});
    QList<RenderStage::Kind> kinds;
    for (const RenderStage& stage : stages.milestones())
        kinds.append(stage.kind);
    EXPECT_EQ(kinds, (QList<RenderStage::Kind>{RenderStage::Kind::preparingImages, RenderStage::Kind::compositing,
                                               RenderStage::Kind::done}));
    EXPECT_EQ(stages.stages.last().outputPath, outputPath(film, false));

    const FilmProbe::Facts facts = FilmProbe::read(result->first());
    ASSERT_TRUE(facts.opened);
    EXPECT_EQ(facts.size, QSize(192, 108));
    EXPECT_GT(facts.duration, 0.5);
    EXPECT_TRUE(workFolders().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outputPath(film, true)));
}

TEST_F(CompositedFilmTest, aFilmThatDisclosesAIGetsACleanCopyAndOneThatCannotBeMadeLeavesTheFilm)
{
    RenderJob film = job();
    film.discloseAnimatedStills = true;
    film.alsoCleanCopy = true;
    const auto both = CompositedFilm::render(film, RenderFormat::horizontal16x9, nullptr, {});
    ASSERT_TRUE(both) << both.error().description().toStdString();
    ASSERT_EQ(*both, (QList<QString>{outputPath(film, false), outputPath(film, true)}));
    EXPECT_TRUE(both->last().contains(QStringLiteral("(No Disclosure)")));
    EXPECT_NEAR(FilmProbe::read(both->last()).duration, FilmProbe::read(both->first()).duration, 0.05);

    // Something in the clean copy's place: the film is still delivered, the copy's failure told
    // on its own after the film was reported done.
    ASSERT_TRUE(QFile::remove(outputPath(film, true)));
    ASSERT_TRUE(QDir().mkpath(QDir(outputPath(film, true)).filePath(QStringLiteral("blocker"))));
    FilmStages stages;
    const auto filmOnly = CompositedFilm::render(film, RenderFormat::horizontal16x9, nullptr, stages.callback());
    ASSERT_TRUE(filmOnly) << filmOnly.error().description().toStdString();
    EXPECT_EQ(*filmOnly, QList<QString>{outputPath(film, false)});
    const QList<RenderStage::Kind> kinds = stages.kinds();
    ASSERT_GE(kinds.size(), 2);
    EXPECT_EQ(kinds[kinds.size() - 2], RenderStage::Kind::done);
    const RenderStage failed = stages.stages.last();
    ASSERT_EQ(failed.kind, RenderStage::Kind::cleanCopyFailed);
    EXPECT_FALSE(failed.failure.isEmpty());
    EXPECT_EQ(failed.coordinatorText(), QStringLiteral("Done, but the clean copy failed: ") + failed.failure);
    EXPECT_EQ(failed.draftText(), QStringLiteral("Draft done, but the clean copy failed: ") + failed.failure);
    EXPECT_DOUBLE_EQ(failed.coordinatorFraction(), 1.0);
    EXPECT_TRUE(workFolders().isEmpty());
}

TEST_F(CompositedFilmTest, aFailedOrCancelledRenderRemovesItsWorkFolder)
{
    RenderJob blocked = job();
    const QString file = m_root.writeFile(QStringLiteral("plain-file"), "x");
    blocked.outputFolder = QDir(file).filePath(QStringLiteral("out"));
    const auto failed = CompositedFilm::render(blocked, RenderFormat::horizontal16x9, nullptr, {});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, RenderPipelineError::Kind::failed);
    EXPECT_TRUE(workFolders().isEmpty());

    std::stop_source stop;
    stop.request_stop();
    FilmStages stages;
    const auto cancelled =
        CompositedFilm::render(job(), RenderFormat::horizontal16x9, nullptr, stages.callback(), stop.get_token());
    ASSERT_FALSE(cancelled);
    EXPECT_TRUE(cancelled.error().isCancelled());
    EXPECT_FALSE(stages.kinds().contains(RenderStage::Kind::compositing));
    EXPECT_TRUE(workFolders().isEmpty());
}

// Where the cards fall decides the film's length: the intro card fitted to the beat and the cuts
// snapped, no card at all for an intro laid over the first shot, and the last outro card held
// until the last voice part has finished.
TEST_F(CompositedFilmTest, theFilmsLengthFollowsItsIntroTheBeatAndTheLastVoicePart)
{
    const QString clicks = ClickTrack::write(m_root.filePath(QStringLiteral("media/clicks.wav")),
                                             {.bpm = 100, .seconds = 20, .firstClick = 0.1});
    const auto analysis = BeatAnalyzer::analyze(clicks);
    ASSERT_TRUE(analysis);
    const QString voice = AudioFixtures::writeAac(m_root.filePath(QStringLiteral("media/part.m4a")),
                                                  {.seconds = 6, .shape = AudioFixtures::Tone::Shape::sine, .amplitude = 0.2});
    const double part = ClipAnalyzer::duration(voice);
    ASSERT_GT(part, 5.9);

    struct Case {
        const char* name;
        std::function<void(RenderJob&)> setUp;
        double expected;
    };
    // Plain: the intro card, shots of 1.5 s, the outro card, three crossfades of 0.3 s.
    const double card = 1.1;
    const double plain = card + 1.5 + 1.5 + card - 3 * 0.3;
    const double fittedIntro = CompositedTimeline::fittedIntroLength(card, TransitionStyle::crossfade, 0.3, *analysis);
    const QList<double> snapped = CompositedTimeline::beatSnapped({1.5, 1.5}, {7.5, 7.5}, 0.3, *analysis);
    const Case cases[] = {
        {"plain", [](RenderJob&) {}, plain},
        {"on the beat",
         [&](RenderJob& job) {
             job.cutOnBeats = true;
             job.musicPath = clicks;
         },
         fittedIntro + snapped[0] + snapped[1] + card - 3 * 0.3},
        {"intro over the first shot", [](RenderJob& job) { job.introPresentation = IntroPresentation::overTitle; },
         1.5 + 1.5 + card - 2 * 0.3},
        // The part starts with the second shot, after the card and the first shot.
        {"a long last voice part",
         [&](RenderJob& job) { job.voSections = {{voice, std::nullopt, 1}}; },
         card + 1.5 - 2 * 0.3 + part + 0.4},
    };
    // The beat must make a difference for the case to show anything.
    ASSERT_GT(std::abs(cases[1].expected - plain), 0.2)
        << "bpm " << analysis->bpm << ", intro " << fittedIntro << ", first shot " << snapped[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderJob film = job();
        film.cardDuration = card;
        c.setUp(film);
        const auto result = CompositedFilm::render(film, RenderFormat::horizontal16x9, nullptr, {});
        ASSERT_TRUE(result) << result.error().description().toStdString();
        EXPECT_NEAR(FilmProbe::read(result->first()).duration, c.expected, 0.08);
    }
}

// The whole way through the render entry: a Cinema film of a still animated by the offline
// generator, a trimmed colour clip and a plain still, with the intro card after the first shot,
// the outro card, a shot caption, spoken captions, music and voice-over, and its clean copy.
TEST_F(CompositedFilmTest, aCinemaFilmWithAnAIClipAVideoAndItsSoundIsDeliveredWithItsCleanCopy)
{
    RenderJob film = job();
    film.renderScale = 0.25;
    film.clipDuration = 2;
    film.cardDuration = 1.5;
    film.transitionDuration = 0.5;
    film.introAfterShot = 1;
    film.photos[0].useGenerator = true;
    film.photos[0].prompt = QStringLiteral("A slow push-in across the kitchen.");
    film.photos[0].overlayText = QStringLiteral("Kitchen");
    const QString hall = ColourClips::write(m_root.filePath(QStringLiteral("media/hall.mp4")), Qt::darkCyan,
                                            {.size = QSize(160, 90), .seconds = 2});
    ASSERT_FALSE(hall.isEmpty());
    RenderJob::Photo video = RenderJob::Photo::make(QUuid::createUuid(), hall, MediaKind::video, {});
    video.useGenerator = false;
    video.clip.trimStart = 0.25;
    video.clip.trimLength = 1.5;
    film.photos.insert(1, video);
    film.musicPath = AudioFixtures::writeAac(m_root.filePath(QStringLiteral("media/music.m4a")),
                                             {.seconds = 10, .shape = AudioFixtures::Tone::Shape::sine, .amplitude = 0.2});
    film.voiceoverPath = AudioFixtures::writeAac(m_root.filePath(QStringLiteral("media/voice.m4a")),
                                                 {.seconds = 3, .shape = AudioFixtures::Tone::Shape::sine, .amplitude = 0.3});
    film.voiceWords = QList<WordTiming>{{QStringLiteral("Welcome"), 0.2, 0.8}, {QStringLiteral("home."), 0.8, 1.4}};
    film.alsoCleanCopy = true;
    std::mutex meterLock;
    QList<double> metered;
    film.meterAIClip = [&](double dollars) {
        const std::lock_guard guard(meterLock);
        metered.append(dollars);
    };

    StubVideoGenerator generator(QStringLiteral("kling"), QStringLiteral("stub-film"));
    FilmStages stages;
    const auto result = RenderPipeline().render(film, RenderFormat::horizontal16x9, &generator, stages.callback());
    ASSERT_TRUE(result) << result.error().description().toStdString();
    ASSERT_EQ(*result, (QList<QString>{outputPath(film, false), outputPath(film, true)}));
    EXPECT_TRUE(result->last().endsWith(QStringLiteral("youtube (No Disclosure) – 4 Film Row.mp4")));

    const QList<RenderStage> expectedStages = {RenderStage::preparingImages(), RenderStage::generatingClips(0, 1),
                                               RenderStage::generatingClips(1, 1), RenderStage::compositing(),
                                               RenderStage::done(outputPath(film, false))};
    EXPECT_EQ(stages.milestones(), expectedStages);
    // The composition tells its frames as it writes them, up to all of them, before done.
    const QList<double> written = stages.framesWritten();
    EXPECT_GT(written.size(), 2);
    EXPECT_TRUE(std::ranges::is_sorted(written));
    EXPECT_DOUBLE_EQ(written.last(), 1.0);

    // Shots of 2, 1.5 and 2 s, the 1.5 s intro card and one 1.5 s outro card, joined by four
    // crossfades of 0.5 s.
    const double expected = 2 + 1.5 + 1.5 + 2 + 1.5 - 4 * 0.5;
    for (const QString& path : *result) {
        SCOPED_TRACE(path.toStdString());
        const FilmProbe::Facts facts = FilmProbe::read(path);
        ASSERT_TRUE(facts.opened);
        EXPECT_TRUE(facts.h264High);
        EXPECT_EQ(facts.size, QSize(480, 270));
        EXPECT_NEAR(facts.duration, expected, 0.15);
        EXPECT_TRUE(facts.hasAudio);
        EXPECT_EQ(facts.audioCodec, QStringLiteral("aac"));
    }
    // The same picture in both: the seal in the bottom right corner is the only difference.
    const QImage sealed = FilmProbe::frameAt(result->first(), 2.5);
    const QImage clean = FilmProbe::frameAt(result->last(), 2.5);
    const auto difference = [&](const QRect& area) {
        const QColor a = FilmProbe::meanColor(sealed, area);
        const QColor b = FilmProbe::meanColor(clean, area);
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    EXPECT_LE(difference(QRect(120, 60, 160, 90)), 6);
    EXPECT_GE(difference(QRect(400, 220, 80, 50)), 10);

    // The clip was paid for once and stays in the render cache for the next render.
    EXPECT_EQ(metered.size(), 1);
    EXPECT_GT(metered.value(0), 0.0);
    EXPECT_EQ(QDir(AppPaths::renderCache()).entryList({QStringLiteral("*.mp4")}, QDir::Files).size(), 1);
    EXPECT_TRUE(workFolders().isEmpty());

    // Rendered again, the clip comes from the cache and is not booked a second time.
    film.alsoCleanCopy = false;
    const auto again = CompositedFilm::render(film, RenderFormat::horizontal16x9, &generator, {});
    ASSERT_TRUE(again) << again.error().description().toStdString();
    EXPECT_EQ(metered.size(), 1);
}

// The Reel film end to end at a quarter of 1080 × 1920: the intro card, a colour clip and a
// still, read back as a player would and probed where the clip and the card are shown.
TEST_F(CompositedFilmTest, aReelFilmWithAClipIsComposedUprightAndReadsBackWithItsClipAndItsCard)
{
    RenderJob film = job();
    film.renderScale = 0.25;
    const QString hall = ColourClips::write(m_root.filePath(QStringLiteral("media/hall.mp4")), Qt::darkCyan,
                                            {.size = QSize(160, 90), .seconds = 2});
    ASSERT_FALSE(hall.isEmpty());
    RenderJob::Photo video = RenderJob::Photo::make(QUuid::createUuid(), hall, MediaKind::video, {});
    video.useGenerator = false;
    video.clip.trimLength = 1.5;
    film.photos.replace(0, video);

    FilmStages stages;
    const auto result = CompositedFilm::render(film, RenderFormat::vertical9x16, nullptr, stages.callback());
    ASSERT_TRUE(result) << result.error().description().toStdString();
    ASSERT_EQ(*result, QList<QString>{outputPath(film, false, RenderFormat::vertical9x16)});
    EXPECT_EQ(stages.kinds().last(), RenderStage::Kind::done);

    const FilmProbe::Facts facts = FilmProbe::read(result->first());
    ASSERT_TRUE(facts.opened);
    EXPECT_TRUE(facts.h264High);
    EXPECT_TRUE(facts.yuv420p);
    EXPECT_EQ(facts.size, QSize(270, 480));
    EXPECT_NEAR(facts.frameRate, 30, 0.01);
    // The 1 s intro card, shots of 1.5 s each and the 1 s outro card, joined by three crossfades
    // of 0.3 s.
    const double expected = 1 + 1.5 + 1.5 + 1 - 3 * 0.3;
    EXPECT_NEAR(facts.duration, expected, 0.15);
    EXPECT_NEAR(double(facts.frames), expected * 30, 5);

    // The clip fills the upright frame in the middle of its shot, the card holds none of it.
    const QColor cyan(Qt::darkCyan);
    const auto distance = [&cyan](const QColor& c) {
        return std::abs(c.red() - cyan.red()) + std::abs(c.green() - cyan.green()) + std::abs(c.blue() - cyan.blue());
    };
    const QImage clip = FilmProbe::frameAt(result->first(), 1 + 0.75);
    ASSERT_FALSE(clip.isNull());
    EXPECT_LE(distance(FilmProbe::meanColor(clip, QRect(100, 200, 70, 80))), 30);
    EXPECT_LE(distance(FilmProbe::meanColor(clip, QRect(10, 20, 40, 40))), 30) << "cropped to fill, not letterboxed";
    const QImage card = FilmProbe::frameAt(result->first(), 0.3);
    ASSERT_FALSE(card.isNull());
    EXPECT_GE(distance(FilmProbe::meanColor(card, QRect(10, 20, 250, 100))), 90);
    EXPECT_TRUE(workFolders().isEmpty());
}

}  // namespace
