/*
 * Plans and renders whole films of stills, from the timing of cards, shots and voices to the
 * finished MP4. Most tests start from the fixture's `job()`, change a few fields and either
 * inspect the plan, which needs no encoding, or render and probe the file. The timing checks share
 * one rule: a segment starts one transition before the segment ahead of it ends. The rendering
 * tests also watch the output folder, the reported stages and the bytes written, so that failures
 * leave nothing behind and a film is written in a single pass.
 */
#include "Services/Composition/Stills/StillsFilm.h"

#include "Platform/Stills/ImageFile.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/Audio/BeatSync.h"
#include "support/AudioFixtures.h"
#include "support/ClickTrack.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// `seconds` of a quiet tone, as a voice-over or music file.
QString writeStillsFilmAudio(const QString& path, double seconds)
{
    return AudioFixtures::writeAac(path, {.seconds = seconds, .shape = AudioFixtures::Tone::Shape::sine, .amplitude = 0.1});
}

// Bytes this process has handed to write calls so far, by the kernel's own count.
qint64 stillsFilmBytesWritten()
{
    // Linux only. The count covers the whole process and every kind of write call, so a caller has
    // to take the difference of two readings with nothing else writing in between.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // The `wchar:` line counts bytes passed to write calls, whether or not they have reached the
    // disk. The 6 skipped below is the length of that label, and -1 stands for no reading at all.
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Each test gets its own temporary folder and stills, so a film or a damaged input of one test
// cannot reach another.
class StillsFilmTest : public ::testing::Test {
protected:
    // Runs after `m_dir` and `m_stills` exist, so the stills can be written into the folder
    // straight away.
    StillsFilmTest()
    {
        for (int i = 0; i < 3; ++i)
            m_stills.append(MediaFixtures::writeJpeg(m_dir.filePath(QStringLiteral("shot-%1.jpg").arg(i)), QSize(120, 80)));
    }

    // The Part's usual film: three stills of 4 s, a 3 s intro card after none of them, one
    // outro card, crossfades of 1 s.
    RenderJob job() const
    {
        RenderJob job;
        for (const QString& still : m_stills) {
            RenderJob::Photo photo;
            // A fresh id per shot, so that two shots stay distinct even where everything but their
            // path is the same.
            photo.id = QUuid::createUuid();
            photo.path = still;
            photo.kind = MediaKind::still;
            photo.overlayText = QStringLiteral("Kitchen");
            job.photos.append(photo);
        }
        job.address = QStringLiteral("12 Elm Street");
        job.clipDuration = 4;
        job.cardDuration = 3;
        job.transitionDuration = 1;
        job.transitionStyle = TransitionStyle::crossfade;
        job.introAfterShot = 0;
        job.variant = RenderVariant::branded;
        // Only named here, not created: making the folder is left to the render, and some tests
        // depend on its absence.
        job.outputFolder = m_dir.filePath(QStringLiteral("out"));
        // A tenth of the full size keeps encoding quick; a horizontal film comes out at 192 × 108.
        job.renderScale = 0.1;
        return job;
    }

    // Start times as the timeline lays them out, with the overlap of transitions already taken
    // off.
    static QList<double> starts(const StillsFilm::Plan& plan)
    {
        QList<double> list;
        for (const RenderSegment& segment : plan.timeline.segments())
            list.append(segment.startTime);
        return list;
    }

    // Full lengths, including the part shared with a neighbour during a transition, so their sum
    // can exceed the film's length.
    static QList<double> durations(const StillsFilm::Plan& plan)
    {
        QList<double> list;
        for (const RenderSegment& segment : plan.timeline.segments())
            list.append(segment.duration);
        return list;
    }

    // Every file in the job's output folder, hidden ones too.
    static QStringList outputFiles(const RenderJob& job)
    {
        return QDir(job.outputFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Declared first, so it is destroyed last and outlives the list of paths into it.
    QTemporaryDir m_dir;
    QStringList m_stills;
};

TEST_F(StillsFilmTest, cardsSitAmongTheShotsOfBrandedFilmsOnly)
{
    const auto branded = StillsFilm::plan(job(), RenderFormat::horizontal16x9);
    ASSERT_TRUE(branded);
    // The card lasts 3 s and the fade 1 s, so shot 0 starts at 3 - 1 = 2. Each 4 s shot moves the
    // next start on by 3, giving 5, 8 and 11, and the outro ends at 11 + 3 = 14.
    EXPECT_EQ(starts(*branded), (QList<double>{0, 2, 5, 8, 11}));
    EXPECT_EQ(branded->timeline.totalDuration(), 14);
    EXPECT_TRUE(branded->timeline.segments()[0].frameSource);
    // Segment 0 is the intro card, so segment 1 is the first shot, and it carries its caption.
    EXPECT_FALSE(branded->timeline.segments()[1].overlay.isNull());
    EXPECT_EQ(branded->renderSize, QSize(192, 108));

    RenderJob plain = job();
    plain.variant = RenderVariant::unbranded;
    const auto unbranded = StillsFilm::plan(plain, RenderFormat::horizontal16x9);
    ASSERT_TRUE(unbranded);
    // Without cards the film is three shots of 4 s less two fades of 1 s. Segment 0 is now a shot,
    // and its caption is gone as well.
    EXPECT_EQ(unbranded->timeline.totalDuration(), 10);
    EXPECT_EQ(unbranded->timeline.segments().size(), 3);
    EXPECT_TRUE(unbranded->timeline.segments()[0].overlay.isNull());
    EXPECT_EQ(unbranded->sound.voiceoverStart, 0);

    const auto ping = StillsFilm::plan(job(), RenderFormat::ping9x16);
    ASSERT_TRUE(ping);
    // This format leaves the cards out even though the job is branded.
    EXPECT_EQ(ping->timeline.segments().size(), 3);
}

TEST_F(StillsFilmTest, anIntroOverTheTitleShotFloatsFromThatShotsStart)
{
    RenderJob over = job();
    over.introPresentation = IntroPresentation::overTitle;
    // Shot 1 and not shot 0, so that an index or start left at zero would be noticed.
    over.introAfterShot = 1;
    const auto scrim = StillsFilm::plan(over, RenderFormat::horizontal16x9);
    ASSERT_TRUE(scrim);
    ASSERT_TRUE(scrim->writer.floatingIntro);
    EXPECT_EQ(scrim->timeline.segments().size(), 4);  // three shots and the outro
    EXPECT_EQ(scrim->writer.floatingIntro->clipIndex, 1);
    // Nothing comes before the shots here, so shot 1 starts at 4 - 1 = 3. The intro floats over
    // that shot and takes no segment of its own.
    EXPECT_EQ(scrim->writer.floatingIntroStart, 3);
    // The voice-over waits for the intro to have been read.
    EXPECT_EQ(scrim->sound.voiceoverStart, 3 + 3);

    over.introBackdrop = IntroBackdrop::blur;
    const auto blur = StillsFilm::plan(over, RenderFormat::horizontal16x9);
    ASSERT_TRUE(blur);
    // The blurred backdrop needs a picture to show. It also hides part of the detail behind the
    // text, and the scrim over it is half as strong.
    EXPECT_FALSE(blur->writer.floatingIntro->blurredSample.isNull());
    EXPECT_DOUBLE_EQ(blur->writer.floatingIntro->scrimAlpha, scrim->writer.floatingIntro->scrimAlpha / 2);
}

TEST_F(StillsFilmTest, voiceOversStartAtTheirShots)
{
    RenderJob voiced = job();
    voiced.voiceoverPath = writeStillsFilmAudio(m_dir.filePath(QStringLiteral("vo.m4a")), 1);
    const auto afterCard = StillsFilm::plan(voiced, RenderFormat::horizontal16x9);
    ASSERT_TRUE(afterCard);
    // The voice waits for the card's full 3 s, although shot 0 already starts fading in at 2 s.
    EXPECT_EQ(afterCard->sound.voiceoverStart, 3);  // the end of the intro card

    voiced.voStartShot = 1;  // the card comes first, so shot 1 is segment 2
    // The section names shot 2, which is segment 3 once the card is counted, and that segment
    // starts at 8 s. A shot number used directly as a segment number would give 5.
    voiced.voSections = {RenderJob::VOTrack{*voiced.voiceoverPath, std::nullopt, 2}};
    const auto atShots = StillsFilm::plan(voiced, RenderFormat::horizontal16x9);
    ASSERT_TRUE(atShots);
    // Here the voice starts with its shot at 5 s, in the middle of no card, so the fade before it
    // is not waited out.
    EXPECT_EQ(atShots->sound.voiceoverStart, 5);
    ASSERT_EQ(atShots->sound.extraVoiceovers.size(), 1);
    EXPECT_EQ(atShots->sound.extraVoiceovers[0].start, 8);
}

TEST_F(StillsFilmTest, theLastOutroCardHoldsForTheLastVoiceOverSection)
{
    // The expected hold is that of the last segment alone.
    struct Case {
        double voiceSeconds;
        int agents;
        double lastHold;
    };
    // Three 4 s shots after a 3 s card; the section starts with shot 2 (segment 3) at 11 s
    // counting whole lengths; the film so far is 15 s and the outro card 3 s more.
    for (const Case& c : {Case{20, 0, 13}, Case{5, 0, 3}, Case{5, 1, 3.5}}) {
        RenderJob voiced = job();
        const QString voice =
            writeStillsFilmAudio(m_dir.filePath(QStringLiteral("section-%1.m4a").arg(c.voiceSeconds)), c.voiceSeconds);
        voiced.voSections = {RenderJob::VOTrack{voice, std::nullopt, 2}};
        for (int i = 0; i < c.agents; ++i) {
            RenderJob::AgentCard agent;
            agent.name = QStringLiteral("Dana Whitfield");
            voiced.agents.append(agent);
        }
        const auto planned = StillsFilm::plan(voiced, RenderFormat::horizontal16x9);
        ASSERT_TRUE(planned);
        // The tolerance allows for an AAC file that does not last exactly the time asked for,
        // since its sound is stored in whole frames.
        EXPECT_NEAR(durations(*planned).back(), c.lastHold, 0.05) << c.voiceSeconds;
    }
}

TEST_F(StillsFilmTest, cutsSnapToTheBeatWithTheOverlapTheFilmReallyHas)
{
    RenderJob beats = job();
    beats.cutOnBeats = true;
    // At 100 beats per minute a click comes every 0.6 s, so the 3 s and 4 s lengths, together with
    // the first click at 0.1 s, do not simply fall on the beat by themselves.
    beats.musicPath = ClickTrack::write(m_dir.filePath(QStringLiteral("clicks.wav")), {.bpm = 100, .seconds = 20, .firstClick = 0.1});
    const auto analysis = BeatAnalyzer::analyze(*beats.musicPath);
    ASSERT_TRUE(analysis);
    // Intro card, three shots and outro card, before any snapping.
    const QList<double> nominal = {3, 4, 4, 4, 3};
    for (TransitionStyle style : {TransitionStyle::crossfade, TransitionStyle::cut, TransitionStyle::flash}) {
        beats.transitionStyle = style;
        // The job still asks for a 1 s transition in every round, but a cut or a flash does not
        // overlap its neighbours. Using 1 s for them would put the snapped cuts off the beat.
        const double overlap = style == TransitionStyle::crossfade ? 1.0 : 0.0;
        const auto planned = StillsFilm::plan(beats, RenderFormat::horizontal16x9);
        ASSERT_TRUE(planned);
        EXPECT_TRUE(planned->snappedToBeats);
        // The intro card opens the film, so its cut may move by half a beat.
        EXPECT_EQ(durations(*planned), BeatSync::snappedDurations(nominal, overlap, style, *analysis,
                                                                  QList<std::optional<double>>(5), true));
    }
}

TEST_F(StillsFilmTest, aMissingStillStopsTheFilmBeforeAnythingIsWritten)
{
    RenderJob broken = job();
    // The second shot, so a check of the first picture alone would not catch it.
    broken.photos[1].path = m_dir.filePath(QStringLiteral("missing.jpg"));
    const auto film = StillsFilm::render(broken, RenderFormat::horizontal16x9, {});
    ASSERT_FALSE(film);
    EXPECT_EQ(film.error().kind, RenderPipelineError::Kind::imageLoadFailed);
    EXPECT_EQ(film.error().name, QStringLiteral("missing.jpg"));
    // A folder that does not exist lists as empty too, so this holds whether or not the folder had
    // been made by then.
    EXPECT_TRUE(QDir(broken.outputFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A listing's folder and its film are named from its address: however long, or begun with dots,
// the film is written where the listing's folder is, under a name the folder can hold, and is
// not hidden.
TEST_F(StillsFilmTest, aLongOrDottedAddressNamesAFolderAndFilmThatHoldIt)
{
    TempAppRoot root;
    // One visible sign made of three 4-byte characters and two 3-byte joiners: 18 bytes in UTF-8,
    // but 8 units in a `QString`.
    const QString family = QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // Each long name breaks a 255-byte limit in its own way: 300 bytes of plain letters, 200
    // letters that take 2 bytes each for 400, and 20 families for 20 × 18 = 360. The last two have
    // fewer than 255 `QString` units, so counting units instead of bytes would let them through.
    // The dotted address tests hiding, not length.
    const QString addresses[] = {QString(300, u'a'), QString(200, u'\u00e9'), family.repeated(20), QStringLiteral("..12 Elm Street")};
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.left(20).toStdString());
        RenderJob film = job();
        film.clipDuration = 0.5;
        film.cardDuration = 0.5;
        film.transitionDuration = 0;
        film.variant = RenderVariant::unbranded;
        film.address = address;
        film.outputFolder = AppPaths::outputFolder(address);
        const auto films = StillsFilm::render(film, RenderFormat::horizontal16x9, {});
        ASSERT_TRUE(films) << films.error().description().toStdString();
        const QFileInfo written(films->front());
        EXPECT_TRUE(written.isFile());
        EXPECT_EQ(written.absolutePath(), film.outputFolder);
        // The folder and the film are named separately, so both names have to meet the limit and
        // start with something other than a dot.
        for (const QString& name : {written.dir().dirName(), written.fileName()}) {
            // Common Linux file systems limit a name to 255 bytes, counted after encoding, not in
            // characters.
            EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
            EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
        }
        EXPECT_EQ(outputFiles(film), QStringList{written.fileName()});
    }
}

// A folder that cannot be made stops the film before anything is drawn, and says why.
TEST_F(StillsFilmTest, aFolderThatCannotBeMadeSaysWhyBeforeAnythingIsDrawn)
{
    // An ordinary file stands where the output path needs a parent folder, so creating the folder
    // fails with ENOTDIR whatever the user's rights are.
    QFile file(m_dir.filePath(QStringLiteral("a file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    RenderJob film = job();
    film.outputFolder = m_dir.filePath(QStringLiteral("a file/12 Elm Street"));
    QList<RenderStage::Kind> stages;
    // Stages are recorded to show how far the render got, not just that it failed.
    const auto films = StillsFilm::render(film, RenderFormat::horizontal16x9,
                                          [&](const RenderStage& stage) { stages.append(stage.kind); });
    ASSERT_FALSE(films);
    EXPECT_EQ(films.error().description(),
              QStringLiteral("The folder \u201C%1\u201D could not be created: %2.")
                  .arg(film.outputFolder, qt_error_string(ENOTDIR)));
    // Frames were never begun: `renderingVideo` would otherwise follow in the list.
    EXPECT_EQ(stages, QList<RenderStage::Kind>{RenderStage::Kind::preparingImages});
}

TEST_F(StillsFilmTest, rendersTheFilmWithItsSoundAndReportsEachStage)
{
    RenderJob film = job();
    film.clipDuration = 1.5;
    film.cardDuration = 1;
    film.transitionDuration = 0.5;
    // Longer than the film, so the length checked below also shows that the music is cut off with
    // the picture.
    film.musicPath = writeStillsFilmAudio(m_dir.filePath(QStringLiteral("music.m4a")), 10);
    QList<RenderStage::Kind> stages;
    const auto films = StillsFilm::render(film, RenderFormat::horizontal16x9, [&](const RenderStage& stage) {
        // A stage is reported repeatedly as its fraction grows, so runs of the same kind are
        // folded into one entry and the order of kinds can be compared.
        if (stages.isEmpty() || stages.back() != stage.kind)
            stages.append(stage.kind);
    });
    ASSERT_TRUE(films) << films.error().description().toStdString();
    ASSERT_EQ(films->size(), 1);
    const QString path = films->front();
    EXPECT_EQ(path, QDir(film.outputFolder).filePath(FilmRender::outputFileName(film, RenderFormat::horizontal16x9, false)));
    // The sound is written with the picture: there is no mixing step of its own.
    EXPECT_EQ(stages, (QList<RenderStage::Kind>{RenderStage::Kind::preparingImages, RenderStage::Kind::renderingVideo,
                                                RenderStage::Kind::done}));

    // Card 1 s, three shots 1.5 s and the outro card 1 s, overlapping by 0.5 s four times.
    const FilmProbe::Facts facts = FilmProbe::read(path);
    EXPECT_TRUE(facts.h264High);
    EXPECT_TRUE(facts.bt709);
    // The index sits ahead of the media data, so a player can start before it has the whole file.
    EXPECT_TRUE(facts.indexFirst);
    EXPECT_EQ(facts.size, QSize(192, 108));
    // 1 + 3 × 1.5 + 1 = 6.5 s, less four overlaps of 0.5 s, is 4.5 s, or 135 frames at 30 per
    // second.
    EXPECT_EQ(facts.frames, 135);
    EXPECT_TRUE(facts.hasAudio);
    EXPECT_EQ(facts.audioCodec, QStringLiteral("aac"));
    EXPECT_EQ(facts.audioRate, 48000);
    EXPECT_EQ(facts.audioChannels, 2);
    // The container's length follows its longest track, and sound comes in whole frames, so it
    // need not match the picture exactly.
    EXPECT_NEAR(facts.duration, 4.5, 0.1);
    // Only the film is left: the picture-only step is gone.
    EXPECT_EQ(QDir(film.outputFolder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(StillsFilmTest, aTaggedFilmIsWrittenOnceWithItsTagsAndSound)
{
    RenderJob film = job();
    film.clipDuration = 1.5;
    film.cardDuration = 1;
    film.transitionDuration = 0.5;
    film.musicPath = writeStillsFilmAudio(m_dir.filePath(QStringLiteral("music.m4a")), 10);
    // `encoding_tool` is the name under which the tag is set; it reads back as `encoder` below.
    film.filmTags = {{QStringLiteral("title"), QStringLiteral("Tour – 12 Elm Street")},
                     {QStringLiteral("comment"), QStringLiteral("Keywords: 12 Elm Street, Tour")},
                     {QStringLiteral("artist"), QStringLiteral("Pat Lee")},
                     {QStringLiteral("encoding_tool"), QStringLiteral("Quintara")}};

    // The stills read first: what their reader writes to the program counts as this process's.
    for (const RenderJob::Photo& photo : film.photos) {
        ASSERT_TRUE(ImageFile::readHeader(photo.path));
        ASSERT_TRUE(ImageFile::load(photo.path, 2400));
    }
    // Taken right before the render and again right after it; any other write by the process in
    // between would be counted as the film's.
    const qint64 before = stillsFilmBytesWritten();
    ASSERT_GE(before, 0) << "no write count for this process";
    const auto films = StillsFilm::render(film, RenderFormat::horizontal16x9, {});
    const qint64 written = stillsFilmBytesWritten() - before;
    ASSERT_TRUE(films) << films.error().description().toStdString();
    const QString path = films->front();

    // Picture, sound and tags in one file, written once: no picture-only file, no copy to add the
    // sound, none to add the tags, no second pass to move the index to the front.
    const qint64 size = QFileInfo(path).size();
    // At least the file's own size must show up, otherwise the counter has missed the writes and
    // the upper bound would prove nothing.
    EXPECT_GE(written, size);
    // The 16 KiB leave room for small rewrites such as header fields. A second pass over the media
    // data would add about another `size` bytes.
    EXPECT_LE(written, size + 16 * 1024) << "film " << size << " bytes, written " << written;
    EXPECT_EQ(outputFiles(film), QStringList{QFileInfo(path).fileName()});

    const FilmProbe::Facts facts = FilmProbe::read(path);
    EXPECT_TRUE(facts.indexFirst);
    EXPECT_EQ(facts.frames, 135);
    EXPECT_TRUE(facts.hasAudio);
    EXPECT_EQ(facts.audioCodec, QStringLiteral("aac"));
    EXPECT_EQ(facts.tags.value(QStringLiteral("title")), QStringLiteral("Tour – 12 Elm Street"));
    EXPECT_EQ(facts.tags.value(QStringLiteral("comment")), QStringLiteral("Keywords: 12 Elm Street, Tour"));
    EXPECT_EQ(facts.tags.value(QStringLiteral("artist")), QStringLiteral("Pat Lee"));
    EXPECT_EQ(facts.tags.value(QStringLiteral("encoder")), QStringLiteral("Quintara"));
    EXPECT_EQ(facts.tags.value(QStringLiteral("major_brand")).trimmed(), QStringLiteral("M4V"));
}

TEST_F(StillsFilmTest, aStoppedOrFailedRenderLeavesTheFilmOfTheLastOne)
{
    RenderJob film = job();
    // The film lasts 3 + 3 × 3 + 3 - 4 = 11 s, enough frames to be stopped part-way.
    film.clipDuration = 3;
    ASSERT_TRUE(QDir().mkpath(film.outputFolder));
    const QString deliverable =
        QDir(film.outputFolder).filePath(FilmRender::outputFileName(film, RenderFormat::horizontal16x9, false));
    // Placed under the exact name the render will deliver to, so writing directly to that name
    // would destroy it.
    QFile old(deliverable);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the film of the last render");
    old.close();
    // Run after each broken render. It checks the old content and also that no partial or hidden
    // file stands beside it. An ASSERT in here leaves the lambda only, not the test.
    const auto oldFilmStands = [&](const char* how) {
        ASSERT_TRUE(old.open(QIODevice::ReadOnly)) << how;
        EXPECT_EQ(old.readAll(), QByteArray("the film of the last render")) << how;
        old.close();
        EXPECT_EQ(outputFiles(film), QStringList{QFileInfo(deliverable).fileName()}) << how;
    };

    // Stopped half-way through the frames.
    std::stop_source stop;
    const auto stopped = StillsFilm::render(
        film, RenderFormat::horizontal16x9,
        [&](const RenderStage& stage) {
            // The request comes from within the progress callback, so the stop arrives while
            // frames are being written and not before the render starts.
            if (stage.kind == RenderStage::Kind::renderingVideo && stage.fraction >= 0.5)
                stop.request_stop();
        },
        stop.get_token());
    ASSERT_FALSE(stopped);
    // A stop has to be told apart from a failure, and the disk case below checks the opposite.
    EXPECT_TRUE(stopped.error().isCancelled());
    oldFilmStands("stopped");

    // A disk that fills up as the film is written (the limit binds the superuser too).
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Only the soft limit is lowered. The hard one stays, which is what lets the process raise the
    // limit again afterwards.
    rlimit full = before;
    full.rlim_cur = 16 * 1024;
    // Has to come before the limit is set: by default the signal sent on passing it ends the
    // process. When it is ignored, the write call fails with an error the render can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    const auto failed = StillsFilm::render(film, RenderFormat::horizontal16x9, {});
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Limit and handler are put back before the assertions, so that an early return does not leave
    // later tests with a 16 KiB limit.
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().isCancelled());
    oldFilmStands("disk full");
}

TEST_F(StillsFilmTest, aMusicTrackThatCannotBeReadLeavesTheFilmWithoutMusicAndSaysSo)
{
    const QString spoiled = m_dir.filePath(QStringLiteral("spoiled.m4a"));
    QFile garbage(spoiled);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    // Two ways for music to fail: the file is absent, or it is present but holds no sound data.
    const struct {
        const char* name;
        QString music;
    } cases[] = {
        {"missing", m_dir.filePath(QStringLiteral("gone.m4a"))},
        {"not a sound file", spoiled},
    };
    for (const auto& c : cases) {
        RenderJob film = job();
        film.clipDuration = 1;
        film.cardDuration = 1;
        film.musicPath = c.music;
        // Cutting on beats needs the music as well, so the film must also get past a beat analysis
        // that has nothing to read.
        film.cutOnBeats = true;
        QList<RenderStage> stages;
        // Whole stages are kept here, not just their kinds, because the text of the last one is
        // checked.
        const auto films = StillsFilm::render(film, RenderFormat::horizontal16x9,
                                              [&](const RenderStage& stage) { stages.append(stage); });
        ASSERT_TRUE(films) << c.name << ": " << films.error().description().toStdString();
        // The render succeeds without a sound track, instead of failing over music it can do
        // without.
        EXPECT_FALSE(FilmProbe::read(films->front()).hasAudio) << c.name;
        // Told after the film is done, naming the file.
        ASSERT_GE(stages.size(), 2) << c.name;
        // `done` comes second to last and the message about the music last, so the message is what
        // remains for a caller that shows the latest stage. The ASSERT above keeps this index from
        // going below zero.
        EXPECT_EQ(stages[stages.size() - 2].kind, RenderStage::Kind::done) << c.name;
        EXPECT_EQ(stages.back(), RenderStage::musicLeftOut(QStringLiteral("The music \u201c%1\u201d could not be read, so "
                                                                          "the film has no music.")
                                                               .arg(QFileInfo(c.music).fileName())))
            << c.name;
        EXPECT_EQ(stages.back().coordinatorText(), QStringLiteral("Done. ") + stages.back().failure) << c.name;
    }
}

TEST_F(StillsFilmTest, aSizeLimitTheLengthAlreadyBreaksIsKeptInTheOnePass)
{
    // Noise costs every bit the encoder is given, so the usual rate shows in the file's size.
    RenderJob film = job();
    // A fixed seed gives the same noise in every run, so the file sizes compared below do not
    // depend on chance pictures.
    QRandomGenerator random(7);
    for (RenderJob::Photo& photo : film.photos) {
        QImage noise(640, 360, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            // In this format a pixel is one 32-bit value, so a row can be filled directly. The top
            // byte is set to 0xff below, as the format expects.
            auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = random.generate() | 0xff000000u;
        }
        // PNG keeps every noisy pixel, where a JPEG would smooth some of the detail away. The new
        // name leaves the fixture's own still as it was.
        photo.path = m_dir.filePath(QFileInfo(photo.path).completeBaseName() + QStringLiteral("-noise.png"));
        ASSERT_TRUE(noise.save(photo.path));
    }
    film.variant = RenderVariant::unbranded;
    // x264's rate control on several threads swings from run to run by more the shorter the film:
    // at eight seconds the swing stays well inside the share of the limit kept for it.
    film.clipDuration = 3;
    film.transitionDuration = 0.5;
    film.renderScale = 0.25;
    constexpr double kLimitMB = 3;
    // Megabytes of 1024 × 1024 bytes: 3 MB is 3,145,728 bytes.
    const qint64 limit = qint64(kLimitMB * 1048576);

    const auto usual = StillsFilm::render(film, RenderFormat::horizontal16x9, {});
    ASSERT_TRUE(usual) << usual.error().description().toStdString();
    // Guards the point of the test: if the film fitted without a cap, the capped render would show
    // nothing.
    ASSERT_GT(QFileInfo(usual->front()).size(), limit) << "the usual rate keeps the limit: nothing to show";

    film.fileSizeCapMB = kLimitMB;
    // Same job and format, so this may replace the first film; its size has already been checked.
    const auto capped = StillsFilm::render(film, RenderFormat::horizontal16x9, {});
    ASSERT_TRUE(capped) << capped.error().description().toStdString();
    EXPECT_LE(QFileInfo(capped->front()).size(), limit);
    // Three shots of 3 s less two fades of 0.5 s are 8 s, or 240 frames. The limit is met by
    // spending fewer bits, not by dropping frames.
    EXPECT_EQ(FilmProbe::read(capped->front()).frames, 240);
}

}  // namespace
