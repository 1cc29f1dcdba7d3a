/*
 * Runs the self-test routines inside the test process and judges them by exit status, printed
 * lines and the files they leave. Standard output is captured around each routine and split into
 * lines, which makes the printed wording part of what is pinned. Temporary scopes for the app root
 * and the temp folder are set up before a run, because the routines derive their output paths from
 * them. The job and listing builders are also checked directly, without rendering, before the
 * slower tests that make real films.
 */
#include "SelfTest/EndToEndRender.h"
#include "SelfTest/LedgerBoardPins.h"
#include "SelfTest/SelfTestFrame.h"
#include "SelfTest/VisionWriterPins.h"
#include "Services/VideoGenerator/VideoGeneratorError.h"
#include "Support/AppPaths.h"

#include "support/FakeVideoGenerator.h"
#include "support/FilmProbe.h"
#include "support/TempAppRoot.h"
#include "support/TempDirScope.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The initial status of -1 differs from both the 0 of a passing routine and the 1 of a failing
// one.
struct RoutineOutput {
    int status = -1;
    QStringList lines;
};

// Runs the routine between the start and the end of a stdout capture. GoogleTest allows one such
// capture at a time, so a routine passed here must not start its own. Empty pieces are dropped,
// which also removes the one after the final newline, so line counts are counts of lines with
// text.
template <class Routine>
RoutineOutput captureRoutine(Routine routine)
{
    testing::internal::CaptureStdout();
    RoutineOutput run;
    run.status = routine();
    run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    return run;
}

// Joins the captured lines again for failure messages, since the capture keeps them off the
// console.
std::string shownRoutine(const RoutineOutput& run)
{
    return run.lines.join('\n').toStdString();
}

// Renders in these tests are a tenth of the films' size, one still, one format: the run's own
// six stills in two formats at full size take minutes under the sanitizers.
constexpr double kTinyScale = 0.1;

}  // namespace

TEST(SelfTestFrameTest, checksPrintTheirVerdictAndTheWaitHandsBackTheWorkersAnswer)
{
    const RoutineOutput run = captureRoutine([] {
        const bool passed = SelfTest::check(true, QStringLiteral("one holds"));
        const bool failed = SelfTest::check(false, QStringLiteral("two does not"));
        // The routine returns the result of fail only if check handed back both verdicts
        // unchanged. A status of 1 therefore proves the return values of check and fail together.
        return (passed && !failed) ? SelfTest::fail(QStringLiteral("the end")) : 0;
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines, (QStringList{"OK: one holds", "FAILED: two does not", "FAILED: the end"}));

    const Qt::HANDLE caller = QThread::currentThreadId();
    // The callable returns the id of the thread it runs on, so a different id shows that the work
    // left the calling thread.
    EXPECT_NE(SelfTest::awaitValue([] { return QThread::currentThreadId(); }), caller) << "the work ran on a worker";
    // An expected that holds an error has to come back from the worker as it is, neither unwrapped
    // nor turned into a value.
    const std::expected<int, QString> error = SelfTest::awaitValue(
        [] { return std::expected<int, QString>(std::unexpected(QStringLiteral("no"))); });
    EXPECT_EQ(error, std::unexpected(QStringLiteral("no")));
}

TEST(SelfTestFrameTest, aFreshFolderReplacesTheLastRunsFolder)
{
    // The scope comes first because freshFolder puts its folder below the temp path that this
    // object sets.
    TempDirScope temp;
    const QString first = SelfTest::freshFolder(QStringLiteral("Demo"));
    EXPECT_EQ(first, temp.filePath(QStringLiteral("QuintaraDemoTest")));
    QFile stale(QDir(first).filePath(QStringLiteral("stale.txt")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    // The second call gives the same path, so the empty listing below shows that the folder was
    // cleared and not that a new one was chosen.
    EXPECT_EQ(SelfTest::freshFolder(QStringLiteral("Demo")), first);
    EXPECT_EQ(QDir(first).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

TEST(SelfTestPinsTest, theLedgerBoardAndVisionWriterPinsPass)
{
    TempAppRoot root;
    // The listing is taken before either routine runs and compared after both, hidden entries
    // included, so a file added to the root by either would show.
    const QStringList before = QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    const RoutineOutput ledger = captureRoutine(SelfTest::runLedgerBoardPins);
    EXPECT_EQ(ledger.status, 0);
    EXPECT_EQ(ledger.lines, QStringList{QString::fromUtf8("OK: Ledger Board — rollup, name ladder, economics math pinned")});
    const RoutineOutput vision = captureRoutine(SelfTest::runVisionT2Pins);
    EXPECT_EQ(vision.status, 0);
    EXPECT_EQ(vision.lines,
              QStringList{QString::fromUtf8("OK: Vision Writer T2 — smart-pick order + authored-tag protection pinned")});
    EXPECT_EQ(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), before)
        << "the pins touch no file";
}

TEST(EndToEndRenderTest, theSampleJobFollowsThePhotoCountAndTheSuffix)
{
    TempAppRoot root;
    struct Case {
        int photoCount;
        qsizetype photos;
        bool cropPan;   // on the second photo
        bool priceCard; // on the third photo
    };
    // The row with 9 asks for more photos than there are labels and gets 6. The smaller rows show
    // that the crop pan needs a second photo and the price card a third.
    const Case cases[] = {{1, 1, false, false}, {2, 2, true, false}, {3, 3, true, true}, {9, 6, true, true}};
    for (const Case& c : cases) {
        SelfTest::SampleInputs inputs;
        // The paths are counted from the labels, not from photoCount, so the inputs stop at the
        // same limit as the job: six paths for a count of 9.
        for (int i = 0; i < SelfTest::samplePhotoLabels(c.photoCount).size(); ++i)
            inputs.photoPaths.append(QStringLiteral("/tmp/photo-%1.jpg").arg(i + 1));
        const RenderJob job = SelfTest::sampleJob(inputs, {nullptr, std::nullopt, c.photoCount, {}, TransitionStyle::cut});
        ASSERT_EQ(job.photos.size(), c.photos) << c.photoCount;
        EXPECT_EQ(job.photos[0].overlayText, QStringLiteral("Just Listed"));
        // The size is tested first, so photos[1] is not touched in the row with a single photo.
        // The price card check below guards photos[2] in the same way.
        EXPECT_EQ(job.photos.size() > 1 && job.photos[1].clip.verticalCropCenterX == 0.2
                      && job.photos[1].clip.verticalCropEndX == 0.8,
                  c.cropPan);
        EXPECT_EQ(job.photos.size() > 2 && job.photos[2].overlayText == QStringLiteral("$1,250,000"), c.priceCard);
        // The flag is set on the photos even though this run has no generator. Whether AI clips
        // are used is decided elsewhere, in the listing.
        EXPECT_TRUE(std::all_of(job.photos.begin(), job.photos.end(), [](const auto& p) { return p.useGenerator; }));
        EXPECT_EQ(job.agents.size(), 2);
        EXPECT_EQ(job.agents[1].photoPath, inputs.photoPaths.last());
        EXPECT_EQ(job.transitionStyle, TransitionStyle::cut);
    }
    // The inputs are empty here, so the builder must also cope with having no photo paths. Only
    // the address and folder are looked at.
    const RenderJob plain = SelfTest::sampleJob({}, {});
    SelfTest::RenderRun aiRun;
    aiRun.suffix = QStringLiteral("AI");
    const RenderJob ai = SelfTest::sampleJob({}, aiRun);
    EXPECT_EQ(plain.address, QStringLiteral("123 Sample Street"));
    // The suffix is joined to the address with a space, and the output folder follows the address.
    // Runs with and without a suffix thus write to different folders.
    EXPECT_EQ(ai.address, QStringLiteral("123 Sample Street AI"));
    EXPECT_EQ(ai.outputFolder, AppPaths::outputFolder(QStringLiteral("123 Sample Street AI")));
    EXPECT_TRUE(ai.outputFolder.startsWith(root.path())) << "films go to the output folder, here below the test's home";
}

TEST(EndToEndRenderTest, theSampleListingHoldsTheJobsStillsAndAsksForAIClipsOnlyWithAGenerator)
{
    TempAppRoot root;
    SelfTest::SampleInputs inputs;
    inputs.photoPaths = {QStringLiteral("/tmp/photo-1.jpg"), QStringLiteral("/tmp/photo-2.jpg")};
    FakeVideoGenerator generator;
    // Both pointers are cast to the base type because the braced list needs a single element type.
    for (VideoGenerator* given : {static_cast<VideoGenerator*>(nullptr), static_cast<VideoGenerator*>(&generator)}) {
        SelfTest::RenderRun run;
        run.generator = given;
        const RenderJob job = SelfTest::sampleJob(inputs, run);
        const Project listing = SelfTest::sampleListing(job, run);
        QList<QUuid> shots;
        for (const RenderJob::Photo& photo : job.photos)
            shots.append(photo.id);
        for (RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16}) {
            // The coordinator hands the generator only to a film whose cut uses AI clips.
            EXPECT_EQ(listing.cutUsesAI(format), given != nullptr) << enumStored(format).toStdString();
            // The listing must carry the job's photo ids, in the job's order, for both formats.
            EXPECT_EQ(ProjectPhoto::ids(listing.media(format)), shots);
        }
        EXPECT_EQ(listing.address, job.address);
    }
}

TEST(EndToEndRenderTest, theLocalRoadWritesTheSampleMediaAndEachFilm)
{
    TempAppRoot root;
    TempDirScope temp;
    const RoutineOutput run = captureRoutine([] {
        // One photo, one format and the tiny scale keep this run short. The null generator selects
        // the road without AI clips.
        return SelfTest::run({nullptr, std::nullopt, 1, {RenderFormat::horizontal16x9}, TransitionStyle::crossfade,
                              kTinyScale});
    });
    ASSERT_EQ(run.status, 0) << shownRoutine(run);
    // Asking a list for more leading items than it holds is not allowed, so the count is capped at
    // the real size. A run that stops early then fails on the next assertion, with its output
    // shown.
    const QStringList head = run.lines.first(std::min<qsizetype>(5, run.lines.size()));
    ASSERT_EQ(head.size(), 5) << shownRoutine(run);
    EXPECT_EQ(head[0], QString::fromUtf8("Generating sample photos…"));
    EXPECT_EQ(head[1], QString::fromUtf8("Generating sample music bed (stub generator)…"));
    // The tempo is captured as a number and compared with a tolerance, because it is measured from
    // the audio. The first beat's time is checked for its form only.
    const QRegularExpression beat(QStringLiteral(R"(^Beat analysis: (\d+\.\d) BPM, first beat \d+\.\d\ds \(expected 120 BPM\)$)"));
    const auto match = beat.match(head[2]);
    ASSERT_TRUE(match.hasMatch()) << head[2].toStdString();
    EXPECT_NEAR(match.captured(1).toDouble(), 120, 1.5);
    EXPECT_EQ(head[3], QString::fromUtf8("Generating sample logo…"));
    EXPECT_EQ(head[4], QString::fromUtf8("Generating sample voiceover (stub, with word timings)…"));

    // One branded film, then the unbranded one of the first format.
    const QStringList renders = run.lines.filter(QStringLiteral("Rendering "));
    EXPECT_EQ(renders, (QStringList{QString::fromUtf8("Rendering 16x9-branded…"),
                                    QString::fromUtf8("Rendering 16x9-unbranded…")}));
    // The pattern is anchored because filtering by plain text would also accept lines with OK:
    // further in.
    const QStringList films = run.lines.filter(QRegularExpression(QStringLiteral("^OK: ")));
    ASSERT_EQ(films.size(), 2) << shownRoutine(run);
    EXPECT_TRUE(run.lines.last().startsWith(QStringLiteral("OK: "))) << "no closing line";
    EXPECT_TRUE(run.lines.contains(QStringLiteral("  video 100%"))) << shownRoutine(run);
    const QRegularExpression filmLine(QStringLiteral(R"(^OK: (.+\.mp4) \((\d+) KB\)$)"));
    for (const QString& line : films) {
        const auto film = filmLine.match(line);
        ASSERT_TRUE(film.hasMatch()) << line.toStdString();
        EXPECT_TRUE(film.captured(1).startsWith(AppPaths::outputFolder(QStringLiteral("123 Sample Street"))));
        // The printed size is in whole units of 1024 bytes, rounded down, so the same integer
        // division is applied to the file's real size.
        EXPECT_EQ(film.captured(2).toLongLong(), QFileInfo(film.captured(1)).size() / 1024);
        // A tenth of 1920 × 1080 is 192 × 108.
        EXPECT_EQ(FilmProbe::read(film.captured(1)).size, QSize(192, 108)) << line.toStdString();
    }
    // Tagged on the way out as the render sheet's films are; the agent only on the branded one.
    const FilmProbe::Facts branded = FilmProbe::read(filmLine.match(films[0]).captured(1));
    const FilmProbe::Facts unbranded = FilmProbe::read(filmLine.match(films[1]).captured(1));
    for (const FilmProbe::Facts* facts : {&branded, &unbranded}) {
        EXPECT_TRUE(facts->tags.value(QStringLiteral("title")).contains(QStringLiteral("123 Sample Street")));
        EXPECT_TRUE(facts->tags.value(QStringLiteral("comment")).startsWith(QStringLiteral("Keywords: ")));
    }
    EXPECT_EQ(branded.tags.value(QStringLiteral("artist")), QStringLiteral("Sample Agent"));
    EXPECT_TRUE(branded.tags.value(QStringLiteral("copyright")).endsWith(QStringLiteral("Sample Realty")));
    EXPECT_FALSE(unbranded.tags.contains(QStringLiteral("artist")));
    // The sample media go to the temp folder and the films to the output folder, so exactly four
    // files are expected here. A photo count of 1 gives the single photo.
    const QDir folder(temp.filePath(QStringLiteral("QuintaraSelfTest")));
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{"photo-1.jpg", "sample-logo.png", "sample-music.wav", "sample-vo.wav"}));
}

TEST(EndToEndRenderTest, theAIRoadReportsItsClipsAndAFailedClipEndsTheRun)
{
    TempAppRoot root;
    TempDirScope temp;
    FakeVideoGenerator generator;
    const RoutineOutput run = captureRoutine([&] {
        return SelfTest::run({&generator, QStringLiteral("AI"), 1, {RenderFormat::horizontal16x9},
                              TransitionStyle::dipToBlack, kTinyScale});
    });
    ASSERT_EQ(run.status, 0) << shownRoutine(run);
    // One photo, one format, nothing cached: one clip of the shortest request length.
    EXPECT_EQ(run.lines.filter(QStringLiteral("Estimate: ")),
              QStringList{QStringLiteral("Estimate: 1 clips, 0 cached, would bill 5s")})
        << shownRoutine(run);
    EXPECT_TRUE(run.lines.contains(QStringLiteral("  clips 1/1"))) << shownRoutine(run);
    // The fake counts its calls, which proves that the clip came from the generator and not from a
    // fallback.
    EXPECT_GE(generator.calls(), 1);
    // Both the branded and the unbranded film are reported, each with the suffixed address in its
    // path.
    EXPECT_EQ(run.lines.filter(QRegularExpression(QStringLiteral("^OK: .*123 Sample Street AI"))).size(), 2)
        << shownRoutine(run);

    // This second run uses the same app root and temp folder as the first, but its generator
    // answers with an error. The error's own text must reach the last printed line.
    FakeVideoGenerator failing(QStringLiteral("failing-v1"));
    failing.failWith(VideoGeneratorError::generationFailed(QStringLiteral("the queue said no")));
    const RoutineOutput failed = captureRoutine([&] {
        return SelfTest::run({&failing, QStringLiteral("AI"), 1, {RenderFormat::horizontal16x9},
                              TransitionStyle::dipToBlack, kTinyScale});
    });
    EXPECT_EQ(failed.status, 1);
    ASSERT_FALSE(failed.lines.isEmpty());
    EXPECT_TRUE(failed.lines.last().startsWith(QStringLiteral("FAILED: "))) << shownRoutine(failed);
    EXPECT_TRUE(failed.lines.last().contains(QStringLiteral("the queue said no"))) << shownRoutine(failed);
    // The one line belongs to the film that was being rendered when the clip failed. The unbranded
    // film, which would come second, is never announced.
    EXPECT_EQ(failed.lines.filter(QStringLiteral("Rendering ")).size(), 1) << "nothing runs after the failure";
}

TEST(EndToEndRenderTest, anEmptyFormatListMakesTheSampleMediaAndRendersNothing)
{
    TempAppRoot root;
    TempDirScope temp;
    // Two photos are requested but no format. The transition and scale are left at their defaults,
    // which do not matter when nothing is rendered.
    const RoutineOutput run = captureRoutine([] { return SelfTest::run({nullptr, std::nullopt, 2, {}}); });
    EXPECT_EQ(run.status, 0);
    // These are as many lines as the media steps print in the full local run: photos, music, beat
    // analysis, logo and voiceover. The second photo adds no line of its own.
    EXPECT_EQ(run.lines.size(), 5) << shownRoutine(run);
    // Making the media must not create the film folder as a side effect.
    EXPECT_FALSE(QDir(AppPaths::outputFolder(QStringLiteral("123 Sample Street"))).exists());
}
