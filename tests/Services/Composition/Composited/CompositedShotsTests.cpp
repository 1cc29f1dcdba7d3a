/*
 * Runs the passes that turn a job's shots into the clip sources of a film, and checks the tables
 * they leave in a CompositedCut. Control goes from effects to timing to still sources to assembly,
 * and a later pass reads what earlier ones stored under the shot's index. Tests that begin at a
 * later pass therefore fill the earlier tables by hand. The fixture's tests work in a temporary
 * folder, with small generated clips and stills where a file has to exist. The bake and assembly
 * tests just name paths, since they compare values and open nothing.
 */
#include "Services/Composition/Composited/CompositedShots.h"

#include "Platform/Media/MediaDrawnSource.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/ClipPlanning/ClipProvision.h"
#include "support/FakeVideoGenerator.h"
#include "support/ColourClips.h"
#include "support/FilmProbe.h"
#include "support/StillFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each call draws a fresh id, so two shots of the same file still count as different photos.
RenderJob::Photo shotsVideo(const QString& path)
{
    return RenderJob::Photo::make(QUuid::createUuid(), path, MediaKind::video, {});
}

RenderJob::Photo shotsStill(const QString& path)
{
    RenderJob::Photo still = RenderJob::Photo::make(QUuid::createUuid(), path, MediaKind::still, {});
    // With the generator switched off here, a still gets a generated plan only in a test that
    // turns the flag back on.
    still.useGenerator = false;
    return still;
}

RenderJob shotsJob(const QList<RenderJob::Photo>& photos)
{
    RenderJob job;
    job.photos = photos;
    // Shots that set neither a trim length nor their own seconds fall back to these 4.5 s, which
    // is where the 4.5 in the expected tables comes from.
    job.clipDuration = 4.5;
    // Overlays depend on this variant, so the overlay test has to set its own.
    job.variant = RenderVariant::unbranded;
    return job;
}

// Gives each test its own folder and a cut that has just a work folder and a render size. Tests
// copy m_cut before running passes, so the tables of one run can't leak into the next within the
// same test.
class CompositedShotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no pass runs with a work
        // folder that doesn't exist.
        ASSERT_TRUE(m_dir.isValid());
        m_cut.workDir = m_dir.path();
        m_cut.renderSize = QSize(96, 54);
    }

    // A five-second clip, written once per test that asks for it.
    QString fiveSeconds()
    {
        // An empty path means not written yet. A write that returns an empty path is not
        // remembered either, so the caller has to check the result before relying on it.
        if (m_clip.isEmpty()) {
            ColourClips::Options options;
            options.size = QSize(64, 36);
            options.seconds = 5;
            options.frameRate = 10;
            m_clip = ColourClips::write(path("five.mp4"), Qt::red, options);
        }
        return m_clip;
    }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Removes the folder and what the passes wrote into it when the fixture goes. It is declared
    // first, so it is destroyed after the members that hold paths into it.
    QTemporaryDir m_dir;
    CompositedCut m_cut;
    QString m_clip;
};

// Takes one-shot jobs through effects and timing and checks three tables: how long the shot lasts
// on screen, how far it may be stretched, and how much of the source it plays from when speed,
// freeze or extension makes that differ.
TEST_F(CompositedShotsTest, timingGivesEachShotItsSecondsStretchAndWindow)
{
    struct Case {
        const char* name;
        // Changes the ready-made shot in place. The lambdas take auto&, which becomes
        // RenderJob::Photo& when std::function calls them.
        std::function<void(RenderJob::Photo&)> edit;
        bool video;
        double seconds;
        // An empty optional is an expectation too: the table must then hold no value for the shot.
        std::optional<double> stretch;
        std::optional<double> window;
    };
    // A plain video may stretch to the end of its file: from second 2 of 5 that is 3, which also
    // cuts the 4 s trim down to 3. Rows with a window get their seconds plus 0.75, such as 8 and
    // 8.75, and stills get their seconds plus 6. Speed divides the window, so 4 s at double speed
    // last 2, and a freeze adds to it, so 2 + 1 gives 3. The ramp row plays source 0 to 2 at
    // double speed in 1 s and the third second normally, 2 s in total.
    const Case cases[] = {
        {"trim 2 + 4 of 5 s", [](auto& s) { s.clip.trimStart = 2; s.clip.trimLength = 4; }, true, 3, 3, {}},
        {"clipSeconds within the trim", [](auto& s) { s.clip.trimStart = 2; s.clipSeconds = 2; }, true, 2, 3, {}},
        {"job's clip duration", [](auto&) {}, true, 4.5, 5, {}},
        {"negative trim start counts as 0", [](auto& s) { s.clip.trimStart = -1; s.clip.trimLength = 1; }, true, 1, 5, {}},
        {"loop raised to 0.5 s", [](auto& s) { s.clip.extendMode = ClipExtendMode::loop; s.clipSeconds = 0.2; s.clip.trimLength = 1; },
         true, 0.5, 1.25, 1},
        {"loop longer than its window",
         [](auto& s) { s.clip.extendMode = ClipExtendMode::loop; s.clipSeconds = 8; s.clip.trimLength = 1; }, true, 8, 8.75, 1},
        {"double speed", [](auto& s) { s.clip.playbackSpeed = 2; s.clip.trimLength = 4; }, true, 2, 2.75, 4},
        {"freeze", [](auto& s) { s.clip.freezeSec = 1; s.clip.trimLength = 2; }, true, 3, 3.75, 2},
        {"ramp measured from 0 under a negative trim start",
         [](auto& s) { s.clip.trimStart = -2; s.clip.trimLength = 3; s.clip.speedRamp = SpeedRamp{0, 2, 2, 0}; }, true, 2, 2.75, 3},
        {"unreadable video", [](auto& s) { s.path = "/nowhere/gone.mp4"; }, true, 0.1, 0.1, {}},
        {"still with its own seconds", [](auto& s) { s.clipSeconds = 3; s.useGenerator = true; }, false, 3, 9, {}},
        {"still at the job's duration", [](auto&) {}, false, 4.5, 10.5, {}},
    };
    const QString clip = fiveSeconds();
    ASSERT_FALSE(clip.isEmpty());
    // The rows are worked out for a 5 s source, so a clip of another length would fail here rather
    // than as a puzzling row below.
    ASSERT_NEAR(ClipAnalyzer::duration(clip), 5, 0.05);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The still's file is never written. Without a generator the timing pass doesn't need to
        // read it.
        RenderJob::Photo shot = c.video ? shotsVideo(clip) : shotsStill(path("still.jpg"));
        c.edit(shot);
        const RenderJob job = shotsJob({shot});
        // A fresh copy for each row, so index 0 of the tables can hold nothing from the row
        // before.
        CompositedCut cut = m_cut;
        ASSERT_TRUE(CompositedShots::effectsPass(cut, job).has_value());
        // No generator: a still that asks for AI still gets a still clip.
        ASSERT_TRUE(CompositedShots::timingPass(cut, job, RenderFormat::horizontal16x9, nullptr).has_value());
        EXPECT_NEAR(cut.seconds.value(0), c.seconds, 0.05);
        // Comparing has_value first, as a fatal check, keeps the next step from dereferencing an
        // empty optional. value(0) also copes with an empty list, giving an empty optional.
        ASSERT_EQ(cut.stretchLimits.value(0).has_value(), c.stretch.has_value());
        if (c.stretch) {
            EXPECT_NEAR(*cut.stretchLimits[0], *c.stretch, 0.05);
        }
        ASSERT_EQ(cut.sourceWindows.value(0).has_value(), c.window.has_value());
        if (c.window) {
            EXPECT_NEAR(*cut.sourceWindows[0], *c.window, 0.05);
        }
        EXPECT_TRUE(cut.aiPlans.isEmpty());
        EXPECT_TRUE(cut.reversedCopies.isEmpty());
    }
}

// Uses one missing file twice. Played in reverse it needs a copy, which can't be made, so the pass
// fails; looped it needs none, so the same missing file gets through.
TEST_F(CompositedShotsTest, aReversalThatFailsEndsTheTimingPassButAnExtendedShotNeedsNone)
{
    RenderJob::Photo reversed = shotsVideo(path("missing.mp4"));
    reversed.clip.reversed = true;
    CompositedCut cut = m_cut;
    auto timed = CompositedShots::timingPass(cut, shotsJob({reversed}), RenderFormat::horizontal16x9, nullptr);
    ASSERT_FALSE(timed.has_value());
    EXPECT_EQ(timed.error().kind, RenderPipelineError::Kind::failed);
    EXPECT_FALSE(timed.error().underlying.isEmpty());
    // A failed copy must leave no entry, or assembly would be pointed at a file that isn't there.
    EXPECT_TRUE(cut.reversedCopies.isEmpty());

    // The shot is still marked reversed. Extension takes precedence, so the loop plays forward
    // from the source, as the reversed loop case of the assembly test also shows.
    reversed.clip.extendMode = ClipExtendMode::loop;
    cut = m_cut;
    ASSERT_TRUE(CompositedShots::timingPass(cut, shotsJob({reversed}), RenderFormat::horizontal16x9, nullptr));
    EXPECT_TRUE(cut.reversedCopies.isEmpty());
    EXPECT_TRUE(cut.pingPongCopies.isEmpty());
}

// Only the second shot has a look to bake, and its source is missing. The pass must report the
// failure and leave the list of shots as the job gave it, with no half-made file behind.
TEST_F(CompositedShotsTest, aFailedBakeEndsTheEffectsPassAndLeavesTheShot)
{
    RenderJob::Photo plain = shotsVideo(path("plain.mp4"));
    RenderJob::Photo looked = shotsVideo(path("missing.mp4"));
    looked.clip.light = ClipLight{.exposureEV = 1};
    const RenderJob job = shotsJob({plain, looked});
    CompositedCut cut = m_cut;
    auto baked = CompositedShots::effectsPass(cut, job);
    ASSERT_FALSE(baked.has_value());
    EXPECT_EQ(baked.error().kind, RenderPipelineError::Kind::failed);
    // Had the failed shot been switched to its baked path, later passes would look for a file that
    // was never finished.
    EXPECT_EQ(cut.shots, job.photos);
    // The number in the name is the shot's index in the film, counted from 0, so the second shot
    // would write effects-1.mp4.
    EXPECT_FALSE(QFile::exists(path("effects-1.mp4")));
}

// Checks which shots get a plan and what the plan does to the stretch limits. Order matters here,
// since the plans are keyed by shot index: 0 and 1 ask, 2 declines and 3 is a video.
TEST_F(CompositedShotsTest, stillsThatAskForAIArePlannedWhenAGeneratorIsGiven)
{
    const QString stillPath = path("kitchen.jpg");
    // Planning needs a picture it can read, as the last part of this test shows with a missing
    // one.
    ASSERT_TRUE(StillFixtures::writeStill(stillPath, "JPG", 64, 48));
    RenderJob::Photo shortAsk = shotsStill(stillPath);
    shortAsk.useGenerator = true;
    RenderJob::Photo longAsk = shortAsk;
    longAsk.clipSeconds = 6;
    RenderJob::Photo declines = shotsStill(stillPath);
    const QString clip = fiveSeconds();
    const RenderJob job = shotsJob({shortAsk, longAsk, declines, shotsVideo(clip)});
    FakeVideoGenerator generator;

    CompositedCut cut = m_cut;
    ASSERT_TRUE(CompositedShots::timingPass(cut, job, RenderFormat::vertical9x16, &generator).has_value());
    ASSERT_EQ(cut.aiPlans.keys(), (QList<int>{0, 1}));
    // The expected plan is made with the values the pass should use: the job's 4.5 s, since this
    // shot has no seconds of its own, and the film's format.
    EXPECT_EQ(cut.aiPlans[0], ClipProvision::clipPlan(shortAsk, 4.5, RenderFormat::vertical9x16, generator).value());
    EXPECT_EQ(cut.aiPlans[1].requestDuration, 10);
    // A planned still can stretch as far as its generated clip, so the 6 s shot requested at 10 s
    // gets 10. The still that declines gets 4.5 + 6 = 10.5, and the video gets the 5 s of its
    // file.
    EXPECT_EQ(cut.stretchLimits, (QList<std::optional<double>>{5, 10, 10.5, 5}));
    EXPECT_EQ(cut.seconds.mid(0, 3), (QList<double>{4.5, 6, 4.5}));
    EXPECT_EQ(generator.calls(), 0) << "planning generates nothing";

    RenderJob::Photo unreadable = shortAsk;
    // A missing still passes when no generator is given. With one, its plan can't be made, so the
    // pass stops with an error that is not a cancellation and keeps no plan.
    unreadable.path = path("gone.jpg");
    cut = m_cut;
    auto timed = CompositedShots::timingPass(cut, shotsJob({unreadable}), RenderFormat::vertical9x16, &generator);
    ASSERT_FALSE(timed.has_value()) << "the render ends before any clip is made";
    EXPECT_FALSE(timed.error().isCancelled());
    EXPECT_TRUE(cut.aiPlans.isEmpty());
}

// Takes two shots through all four passes in order, with real files, to show that the paths timing
// stores are the ones assembly plays.
TEST_F(CompositedShotsTest, reversedAndPingPongShotsGetCopiesOfTheirWindowThatAssemblyPlays)
{
    const QString clip = fiveSeconds();
    RenderJob::Photo reversed = shotsVideo(clip);
    reversed.clip.reversed = true;
    reversed.clip.trimStart = 1;
    reversed.clip.trimLength = 2;
    RenderJob::Photo pingPong = shotsVideo(clip);
    pingPong.clip.extendMode = ClipExtendMode::pingPong;
    pingPong.clip.trimLength = 1.5;
    pingPong.clipSeconds = 4;
    const RenderJob job = shotsJob({reversed, pingPong});

    CompositedCut cut = m_cut;
    ASSERT_TRUE(CompositedShots::effectsPass(cut, job).has_value());
    ASSERT_TRUE(CompositedShots::timingPass(cut, job, RenderFormat::horizontal16x9, nullptr).has_value());
    // A reversed copy and a ping-pong copy go into separate maps under the shot's index, and the
    // same index appears in the file name, so shots of one source don't overwrite each other's
    // copies.
    EXPECT_EQ(cut.reversedCopies, (QMap<int, QString>{{0, path("reversed-0.mp4")}}));
    EXPECT_EQ(cut.pingPongCopies, (QMap<int, QString>{{1, path("pingpong-1.mp4")}}));
    // The copy holds the trimmed window and not the whole file: 2 s of the 5. The source runs at
    // 10 frames a second, so 0.15 s allows for one and a half of its frames.
    EXPECT_NEAR(ClipAnalyzer::duration(path("reversed-0.mp4")), 2, 0.15);
    EXPECT_NEAR(ClipAnalyzer::duration(path("pingpong-1.mp4")), 1.5, 0.15);
    EXPECT_NEAR(cut.seconds[0], 2, 0.05);
    // The window is 1.5 s but the shot stays on screen for the 4 s it asked for, because playing
    // back and forth fills the rest.
    EXPECT_NEAR(cut.seconds[1], 4, 0.05);

    ASSERT_TRUE(CompositedShots::stillSourcePass(cut, job, RenderFormat::horizontal16x9).has_value());
    CompositedShots::assemblyPass(cut, job, RenderFormat::horizontal16x9);
    ASSERT_EQ(cut.clipSources.size(), 2);
    EXPECT_EQ(cut.clipSources[0].path, path("reversed-0.mp4"));
    // The copy already begins at the window's edge. Keeping the trim start of 1 here would skip a
    // second of it.
    EXPECT_EQ(cut.clipSources[0].inPoint, 0);
    // A ping-pong shot goes on playing its own file and carries the copy beside it for the
    // backward runs, whereas a reversed shot replaces its path.
    EXPECT_EQ(cut.clipSources[1].path, clip);
    EXPECT_EQ(cut.clipSources[1].pingPongReversePath, path("pingpong-1.mp4"));
    // The intro sample comes from the original file even when a copy is played, 0.2 s after the
    // trim start: 1 + 0.2 = 1.2.
    EXPECT_EQ(cut.introSamples[0], (CompositedCut::IntroSample{clip, true, 1.2}));
}

// The baked file covers source seconds 2 to 5 and starts at 0, so times measured in the source
// must move back by 2 while speeds stay as they are.
TEST(CompositedShotsBake, aBakedShotPlaysItsFileFromZeroWithItsTimingMoved)
{
    RenderJob::Photo shot = shotsVideo("/clips/source.mov");
    shot.clip.trimStart = 2;
    shot.clip.trimLength = 6;
    shot.clip.speedRamp = SpeedRamp{3, 5, 2, 0.5};
    shot.clip.speedSections = QList<SpeedSection>{{2, 1}, {3.5, 3}};
    shot.clip.light = ClipLight{.exposureEV = 1};

    const RenderJob::Photo baked = CompositedShots::bakedShot(shot, "/work/effects-4.mp4", 2, 3);
    EXPECT_EQ(baked.path, "/work/effects-4.mp4");
    EXPECT_EQ(baked.clip.trimStart, 0);
    // The length is the 3 s that were baked, not the 6 s the trim asked for.
    EXPECT_EQ(baked.clip.trimLength, 3);
    EXPECT_EQ(baked.clip.speedRamp, (SpeedRamp{1, 3, 2, 0.5}));
    // A section is a start and a speed, and only the start moves: 2 becomes 0 and 3.5 becomes 1.5.
    EXPECT_EQ(baked.clip.speedSections, (QList<SpeedSection>{{0, 1}, {1.5, 3}}));
    EXPECT_EQ(baked.clip.light, shot.clip.light) << "the baker's file carries the look; the shot keeps what it asked";
}

// Runs the still pass on its own for both formats. The middle still has a plan, so it must be
// skipped, while the other two get sources that draw their pictures on demand and leave no clip
// file in the work folder.
TEST_F(CompositedShotsTest, stillsWithoutAnAIClipAreDrawnInTheFilmAtTheirSizeAndWriteNothing)
{
    const QString still = path("room.png");
    ASSERT_TRUE(StillFixtures::writeStill(still, "PNG", 64, 48));
    RenderJob::Photo panned = shotsStill(still);
    // This end point for the vertical crop makes the still pan, which doubles its drawn width and
    // height in the vertical film, 192 by 108 against 96 by 54. It has no effect on the horizontal
    // one.
    panned.clip.verticalCropEndX = 0.8;
    RenderJob::Photo planned = shotsStill(still);
    RenderJob job = shotsJob({panned, planned, shotsStill(still)});
    job.renderScale = 0.1;
    job.motionEnergy = MotionEnergy::calm;

    struct Case {
        RenderFormat format;
        QSize pannedSize;
    };
    for (const Case& c : {Case{RenderFormat::vertical9x16, QSize(192, 108)},
                          Case{RenderFormat::horizontal16x9, QSize(96, 54)}}) {
        SCOPED_TRACE(int(c.format));
        CompositedCut cut = m_cut;
        // Stands in for the effects and timing passes. Shots and seconds run in parallel, one
        // entry per shot.
        cut.shots = job.photos;
        cut.seconds = {0.4, 0.4, 0.3};
        // The entry alone marks the shot as generated; an empty plan is enough for the pass to
        // leave it out.
        cut.aiPlans.insert(1, ClipPlan{});
        ASSERT_TRUE(CompositedShots::stillSourcePass(cut, job, c.format).has_value());
        EXPECT_EQ(cut.stillSources.keys(), (QList<int>{0, 2}));
        EXPECT_TRUE(cut.clipFiles.isEmpty());
        EXPECT_EQ(cut.stillSources.value(0)->frameSize(), c.pannedSize);
        EXPECT_EQ(cut.stillSources.value(2)->frameSize(), QSize(96, 54));
        EXPECT_NEAR(cut.stillSources.value(2)->seconds(), 0.3, 1e-9);
        EXPECT_EQ(QDir(cut.workDir).entryList({QStringLiteral("*.mp4")}, QDir::Files), QStringList());
    }
}

// The stills are opened side by side, and the first in the film that names no picture is the one
// the pass ends on.
TEST_F(CompositedShotsTest, aStillThatNamesNoPictureEndsThePass)
{
    const QString room = path("room.png");
    ASSERT_TRUE(StillFixtures::writeStill(room, "PNG", 64, 48));
    const RenderJob alone = shotsJob({shotsStill(path("absent.jpg"))});
    // Two of the seven stills are missing, at indexes 2 and 6. The error must name the one at 2,
    // whichever is found missing first.
    const RenderJob among = shotsJob({shotsStill(room), shotsStill(room), shotsStill(path("first-absent.jpg")),
                                      shotsStill(room), shotsStill(room), shotsStill(room), shotsStill(path("second-absent.jpg"))});
    for (const auto& [job, named] : {std::pair{alone, QStringLiteral("absent.jpg")},
                                     std::pair{among, QStringLiteral("first-absent.jpg")}}) {
        SCOPED_TRACE(named.toStdString());
        CompositedCut cut = m_cut;
        cut.shots = job.photos;
        cut.seconds = QList<double>(job.photos.size(), 0.5);
        auto made = CompositedShots::stillSourcePass(cut, job, RenderFormat::horizontal16x9);
        ASSERT_FALSE(made.has_value());
        EXPECT_EQ(made.error().kind, RenderPipelineError::Kind::imageLoadFailed);
        EXPECT_EQ(made.error().name, named);
        // The last still is a missing one in both jobs, index 0 or 6, so it must have no source.
        EXPECT_FALSE(cut.stillSources.contains(int(job.photos.size()) - 1));
    }
}

// Assembly reads only the tables, so its cases are built by hand.
struct AssemblyCase {
    const char* name;
    RenderFormat format;
    // Changes the shot and the tables together, since a reversed or ping-pong case needs both to
    // agree.
    std::function<void(RenderJob::Photo&, CompositedCut&)> edit;
    std::function<void(ClipSource&)> expect;  // from the neutral source of the shot's own file
    // Holds the shot's own file, whether it is a video, and the second to sample: 0.2 after the
    // trim start for a video, 0 for a still.
    CompositedCut::IntroSample sample;
};

// Each case starts from the same neutral shot and the same neutral expected source, and both are
// then edited. Comparing whole sources means a field that changes without being named in the case
// fails too.
TEST(CompositedShotsAssembly, buildsOneSourcePerVideoShot)
{
    const QString file = "/clips/hall.mp4";
    const QString reversedCopy = "/work/reversed-0.mp4";
    auto reversedWith = [&](RenderJob::Photo& s, CompositedCut& c) {
        s.clip.reversed = true;
        s.clip.trimStart = 1;
        c.reversedCopies.insert(0, reversedCopy);
        // The window runs from second 1 to second 5, so source time t sits at 5 − t in the copy.
        // The ramp and section cases below are mirrored by that rule.
        c.sourceWindows[0] = 4;
    };
    // Values out of range are held, not refused: speed 10 becomes 4, speed 0.1 becomes 0.25, a
    // punch-in of 3 becomes 2 and a negative freeze counts as none. At a scale of 1.0005 the
    // punch-in is ignored together with its centre. A vertical film takes its crop from the
    // vertical settings and ignores the punch-in.
    const AssemblyCase cases[] = {
        {"plain trimmed video", RenderFormat::horizontal16x9, [](auto& s, auto&) { s.clip.trimStart = 2; },
         [](ClipSource& e) { e.inPoint = 2; }, {file, true, 2.2}},
        {"punch-in held at 2x", RenderFormat::horizontal16x9,
         [](auto& s, auto&) { s.clip.punchScale = 3; s.clip.punchCenterX = 0.3; s.clip.punchCenterY = 0.7; },
         [](ClipSource& e) { e.zoom = 2; e.cropCenterX = 0.3; e.cropCenterY = 0.7; }, {file, true, 0.2}},
        {"punch-in below the threshold", RenderFormat::horizontal16x9,
         [](auto& s, auto&) { s.clip.punchScale = 1.0005; s.clip.punchCenterX = 0.3; }, [](ClipSource&) {}, {file, true, 0.2}},
        {"vertical film crops and ignores punch-in", RenderFormat::vertical9x16,
         [](auto& s, auto&) { s.clip.punchScale = 1.5; s.clip.punchCenterX = 0.3; s.clip.verticalCropCenterX = 0.4; s.clip.verticalCropEndX = 0.6; },
         [](ClipSource& e) { e.cropCenterX = 0.4; e.cropCenterEndX = 0.6; }, {file, true, 0.2}},
        {"turned and mirrored", RenderFormat::horizontal16x9,
         [](auto& s, auto&) { s.clip.rotationQuarterTurns = 3; s.clip.mirrored = true; },
         [](ClipSource& e) { e.quarterTurns = 3; e.mirrored = true; }, {file, true, 0.2}},
        {"speed held to 4x, negative freeze", RenderFormat::horizontal16x9,
         [](auto& s, auto& c) { s.clip.playbackSpeed = 10; s.clip.freezeSec = -1; c.sourceWindows[0] = 4; },
         [](ClipSource& e) { e.speed = 4; e.maxDuration = 4; e.targetOnScreen = 3; }, {file, true, 0.2}},
        {"speed held to 0.25x, freeze kept", RenderFormat::horizontal16x9,
         [](auto& s, auto& c) { s.clip.playbackSpeed = 0.1; s.clip.freezeSec = 0.5; c.sourceWindows[0] = 4; },
         [](ClipSource& e) { e.speed = 0.25; e.freezeSec = 0.5; e.maxDuration = 4; e.targetOnScreen = 3; },
         {file, true, 0.2}},
        {"reversed at double speed plays its copy from 0", RenderFormat::horizontal16x9,
         [&](auto& s, auto& c) { reversedWith(s, c); s.clip.playbackSpeed = 2; },
         [&](ClipSource& e) { e.path = reversedCopy; e.inPoint = 0; e.speed = 2; e.maxDuration = 4; e.targetOnScreen = 3; },
         {file, true, 1.2}},
        {"reversed ramp mirrored into the copy", RenderFormat::horizontal16x9,
         [&](auto& s, auto& c) { reversedWith(s, c); s.clip.speedRamp = SpeedRamp{1.5, 2, 2, 0}; },
         [&](ClipSource& e) {
             e.path = reversedCopy; e.inPoint = 0; e.maxDuration = 4; e.targetOnScreen = 3;
             e.speedRamp = SpeedRamp{3, 3.5, 2, 0};  // window 1…5 backwards: source 2 is the copy's 3
         },
         {file, true, 1.2}},
        {"forward ramp as it is", RenderFormat::horizontal16x9,
         [](auto& s, auto& c) { s.clip.speedRamp = SpeedRamp{1, 2, 3, 0.1}; c.sourceWindows[0] = 4; },
         [](ClipSource& e) { e.speedRamp = SpeedRamp{1, 2, 3, 0.1}; e.maxDuration = 4; e.targetOnScreen = 3; },
         {file, true, 0.2}},
        {"reversed sections mirrored and moved to the copy's time", RenderFormat::horizontal16x9,
         [&](auto& s, auto& c) { reversedWith(s, c); s.clip.speedSections = QList<SpeedSection>{{1, 1}, {2, 2}}; },
         [&](ClipSource& e) {
             e.path = reversedCopy; e.inPoint = 0; e.maxDuration = 4; e.targetOnScreen = 3;
             // The section from 2 runs to the window's end at 5 and becomes 0 to 3 in the copy,
             // and the one from 1 to 2 becomes 3 to 4. Sections carry starts only, so mirroring
             // must reverse their order and work out new starts from the old ends.
             e.speedSections = QList<SpeedSection>{{0, 2}, {3, 1}};
         },
         {file, true, 1.2}},
        {"sections win over speed", RenderFormat::horizontal16x9,
         [](auto& s, auto& c) { s.clip.playbackSpeed = 2; s.clip.speedSections = QList<SpeedSection>{{0, 3}}; c.sourceWindows[0] = 4; },
         [](ClipSource& e) { e.speedSections = QList<SpeedSection>{{0, 3}}; e.maxDuration = 4; e.targetOnScreen = 3; },
         {file, true, 0.2}},
        {"reversed loop plays forward", RenderFormat::horizontal16x9,
         [&](auto& s, auto& c) { reversedWith(s, c); s.clip.extendMode = ClipExtendMode::loop; s.clip.playbackSpeed = 2; },
         [](ClipSource& e) { e.inPoint = 1; e.extend = ClipExtendMode::loop; e.maxDuration = 4; e.targetOnScreen = 3; },
         {file, true, 1.2}},
        {"ping-pong with its copy", RenderFormat::horizontal16x9,
         [](auto& s, auto& c) {
             s.clip.extendMode = ClipExtendMode::pingPong;
             c.sourceWindows[0] = 2;
             c.pingPongCopies.insert(0, "/work/pingpong-0.mp4");
         },
         [](ClipSource& e) {
             e.extend = ClipExtendMode::pingPong; e.pingPongReversePath = "/work/pingpong-0.mp4";
             e.maxDuration = 2; e.targetOnScreen = 3;
         },
         {file, true, 0.2}},
    };
    for (const AssemblyCase& c : cases) {
        SCOPED_TRACE(c.name);
        RenderJob::Photo shot = shotsVideo(file);
        CompositedCut cut;
        cut.renderSize = QSize(96, 54);
        cut.seconds = {3};
        cut.stretchLimits = {3.75};
        // The list needs one entry, even an empty one, because the cases assign to index 0.
        cut.sourceWindows = {std::nullopt};
        c.edit(shot, cut);
        // Copied in after the edit. Taken earlier, the cut's shot would miss what the case
        // changed.
        cut.shots = {shot};
        CompositedShots::assemblyPass(cut, shotsJob({shot}), c.format);

        ClipSource expected;
        expected.path = file;
        // Without a window the source is cut to the shot's 3 s. Cases with a window put the
        // window's length here and move the 3 s to targetOnScreen, as speed or extension then has
        // to fill that time.
        expected.maxDuration = 3;
        c.expect(expected);
        ASSERT_EQ(cut.clipSources.size(), 1);
        EXPECT_EQ(cut.clipSources[0], expected);
        // The shot takes 3 s of the timeline in every case, whatever its speed, freeze or window.
        EXPECT_EQ(cut.timelineDurations, QList<double>{3});
        EXPECT_EQ(cut.introSamples, QList<CompositedCut::IntroSample>{c.sample});
    }
}

// Stands in for a still's drawn clip: assembly only hands it on.
class AssemblyDrawn final : public MediaDrawnSource {
public:
    QSize frameSize() const override { return QSize(96, 54); }
    // Matches the 4 s that the test below gives to shot 0.
    double seconds() const override { return 4; }
    std::expected<MediaDrawnPicture, MediaError> picture(double, const MediaCompositionPlanes*) const override
    {
        return MediaDrawnPicture{};
    }
};

// Covers the three states a still can arrive in: with a drawn source, with a generated clip file,
// and with neither.
TEST(CompositedShotsAssembly, stillsPlayTheirClipsAndPanOnlyInVerticalFilms)
{
    RenderJob::Photo panned = shotsStill("/stills/a.jpg");
    panned.clip.verticalCropEndX = 0.8;
    RenderJob::Photo generated = shotsStill("/stills/b.jpg");
    RenderJob::Photo lost = shotsStill("/stills/c.jpg");
    const RenderJob job = shotsJob({panned, generated, lost});

    for (RenderFormat format : {RenderFormat::vertical9x16, RenderFormat::horizontal16x9}) {
        SCOPED_TRACE(int(format));
        CompositedCut cut;
        cut.renderSize = QSize(54, 96);
        cut.shots = job.photos;
        cut.seconds = {4, 5, 6};
        const auto drawn = std::make_shared<const AssemblyDrawn>();
        cut.stillSources = {{0, drawn}};
        cut.clipFiles = {{1, "/cache/b.mp4"}};
        // Shot 1 has both a plan and a file, as a generated still does; the path assembly plays
        // comes from clipFiles.
        cut.aiPlans.insert(1, ClipPlan{});
        CompositedShots::assemblyPass(cut, job, format);

        ClipSource first;
        first.path = "/stills/a.jpg";
        first.drawn = drawn;
        // The pan goes from the centre, 0.5, to the shot's end point of 0.8. In the horizontal
        // film the same shot keeps the neutral crop.
        if (format == RenderFormat::vertical9x16) {
            first.cropCenterX = 0.5;
            first.cropCenterEndX = 0.8;
        }
        ClipSource second;
        second.path = "/cache/b.mp4";
        second.maxDuration = 5;  // the generated clip is cut to the shot
        EXPECT_EQ(cut.clipSources, (QList<ClipSource>{first, second})) << "a still without a clip is left out";
        // Leaving out the lost still shortens this list along with the sources, so both stay in
        // step with each other but no longer with the job's three shots.
        EXPECT_EQ(cut.timelineDurations, (QList<double>{4, 5}));
        // The generated shot is sampled from its original still, not from the clip in the cache.
        EXPECT_EQ(cut.introSamples, (QList<CompositedCut::IntroSample>{{"/stills/a.jpg", false, 0},
                                                                        {"/stills/b.jpg", false, 0}}));
    }
}

// The shot carries its overlay text in both runs, so the variant alone decides whether assembly
// gives the source a picture and a key for it.
TEST(CompositedShotsAssembly, overlaysAreKeyedOnlyInBrandedFilms)
{
    RenderJob::Photo shot = shotsVideo("/clips/hall.mp4");
    shot.overlayText = QStringLiteral("Great Room");
    RenderJob job = shotsJob({shot});
    for (RenderVariant variant : {RenderVariant::branded, RenderVariant::unbranded}) {
        job.variant = variant;
        CompositedCut cut;
        cut.renderSize = QSize(320, 180);
        cut.shots = job.photos;
        cut.seconds = {3};
        CompositedShots::assemblyPass(cut, job, RenderFormat::horizontal16x9);
        ASSERT_EQ(cut.clipSources.size(), 1);
        const bool branded = variant == RenderVariant::branded;
        EXPECT_EQ(cut.clipSources[0].overlayKey.has_value(), branded);
        EXPECT_EQ(cut.clipSources[0].overlay.isNull(), !branded);
    }
}

}  // namespace
