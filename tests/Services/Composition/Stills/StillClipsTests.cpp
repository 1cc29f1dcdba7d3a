/*
 * Renders single stills and cards to short clips and checks length, size, frame count and the
 * error given when a picture cannot be used. The fixture's temporary folder holds the input
 * pictures and the clips written to a given path, and `FilmProbe` reads finished clips back. Depth
 * estimation is replaced by fixed maps where parallax is tested. Previews and diagnostic cards
 * land outside the fixture's folder, so those tests delete them by hand.
 */
#include "Services/Composition/Stills/StillClips.h"

#include "Models/Listing/CameraMovePreset.h"
#include "Platform/Media/MediaDrawnSource.h"
#include "Services/Composition/Depth/ParallaxFrameSource.h"
#include "Services/Composition/Stills/StillSegments.h"
#include "Support/AppPaths.h"
#include "support/CardSpecFixtures.h"
#include "support/FakeDepthEstimator.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Small, so that clips encode fast, and even in both directions.
const QSize kClipSize(96, 54);

RenderJob::AgentCard clipAgent(const QString& name)
{
    RenderJob::AgentCard agent;
    agent.name = name;
    agent.phone = QStringLiteral("(555) 010-2040");
    return agent;
}

// A job with just what the outro cards need here; agents are numbered from 1, so their names
// differ.
RenderJob jobWithAgents(int agents, double cardDuration)
{
    RenderJob job;
    job.address = QStringLiteral("12 Elm Street");
    job.cardDuration = cardDuration;
    for (int i = 0; i < agents; ++i)
        job.agents.append(clipAgent(QStringLiteral("Agent %1").arg(i + 1)));
    return job;
}

// Lets a whole run of cards be compared in one expectation, which checks their number, order and
// lengths together.
QList<double> clipSeconds(const QList<StillClips::DrawnClip>& clips)
{
    QList<double> seconds;
    for (const StillClips::DrawnClip& clip : clips)
        seconds.append(clip->seconds());
    return seconds;
}

class StillClipsTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QTemporaryDir m_dir;
};

// The hold is traced from the rows. With agents, a 2 s card is raised to 3.5 s, while a 5 s card
// stays at 5 s. The extension is then added to the last card alone: 3.5 + 1.5 = 5.0 for the second
// of two agents, and 2 + 1.5 = 3.5 for the one card of a job without agents.
TEST_F(StillClipsTest, outroCardsHoldLongerWithAgentsAndTheLastTakesTheExtension)
{
    struct Case {
        int agents;
        double cardDuration;
        RenderFormat format;
        double extension;
        QList<double> seconds;
    };
    const QList<Case> cases = {
        {2, 2.0, RenderFormat::horizontal16x9, 1.5, {3.5, 5.0}},
        {0, 2.0, RenderFormat::horizontal16x9, 1.5, {3.5}},
        {1, 5.0, RenderFormat::horizontal16x9, 0.0, {5.0}},
        {1, 2.0, RenderFormat::portrait4x5, 0.0, {3.5, 3.5}},  // the agent, then "Get in touch"
    };
    for (const Case& c : cases) {
        // The lengths are compared exactly; the values in the table are all representable as
        // doubles, so no tolerance is needed.
        const QList<StillClips::DrawnClip> clips =
            StillClips::outroCardSources(jobWithAgents(c.agents, c.cardDuration), c.format, kClipSize, c.extension);
        EXPECT_EQ(clipSeconds(clips), c.seconds) << c.agents << " agents";
        for (const StillClips::DrawnClip& clip : clips)
            EXPECT_EQ(clip->frameSize(), kClipSize);
    }
}

TEST_F(StillClipsTest, aStillClipMovesOrStandsAndAMissingStillIsNamed)
{
    RenderJob::Photo photo;
    photo.kind = MediaKind::still;
    photo.path = MediaFixtures::writeJpeg(path(QStringLiteral("room.jpg")), QSize(120, 80));
    const QString clip = path(QStringLiteral("still.mp4"));
    ASSERT_TRUE(StillClips::renderStillClip(photo, 7, 1.0, MotionEnergy::calm, kClipSize, true, clip));
    const FilmProbe::Facts facts = FilmProbe::read(clip);
    EXPECT_EQ(facts.size, kClipSize);
    // One second at 30 frames per second.
    EXPECT_EQ(facts.frames, 30);

    // The missing file sits in a subfolder so that the error's `name` can be told apart from the
    // path: it holds the file name alone.
    photo.path = path(QStringLiteral("sub/missing.jpg"));
    const auto missing = StillClips::renderStillClip(photo, 0, 1.0, MotionEnergy::calm, kClipSize, false, clip);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, RenderPipelineError::Kind::imageLoadFailed);
    EXPECT_EQ(missing.error().name, QStringLiteral("missing.jpg"));
}

TEST_F(StillClipsTest, aStillMarkedForParallaxThatCannotBeDecodedIsNamedNotLeftBlack)
{
    // Its depth is at hand (a cache entry of an earlier, sound copy), but its pixels are damaged
    // a little way into them, so only its header can be read.
    SharedDepthEstimatorScope scope(std::make_shared<FakeDepthEstimator>(DepthMap{{0.2f, 0.8f}, 2, 1}));
    const QString still = MediaFixtures::writePng(path(QStringLiteral("porch.png")), QSize(120, 80));
    QFile file(still);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Finds the type field of the first pixel data chunk; -1 would mean that the fixture's PNG is
    // not laid out as expected.
    const qsizetype pixels = file.readAll().indexOf("IDAT");
    ASSERT_GT(pixels, 0);
    // The chunk type takes 4 bytes, so +8 lands 4 bytes into the compressed data. The 16 bytes
    // written there spoil the pixels and leave the header before them intact.
    ASSERT_TRUE(file.seek(pixels + 8));
    file.write(QByteArray(16, '\x55'));
    file.close();
    // Opening must still succeed, otherwise the failure below would come from the opening step and
    // not from decoding.
    ASSERT_TRUE(StillSegments::openStill(still));

    RenderJob::Photo photo;
    photo.kind = MediaKind::still;
    photo.parallax = true;
    photo.path = still;
    const QString clip = path(QStringLiteral("porch.mp4"));
    const auto written = StillClips::renderStillClip(photo, 0, 1.0, MotionEnergy::calm, kClipSize, true, clip);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, RenderPipelineError::Kind::imageLoadFailed);
    EXPECT_EQ(written.error().name, QStringLiteral("porch.png"));
    // A failed render must not leave a clip that a caller could take for a finished one.
    EXPECT_FALSE(QFileInfo::exists(clip));
}

// Uses no fixture, since camera moves are computed from the shot's data and its place without
// touching a file.
TEST(StillSegmentsTest, shotsWithoutAMoveTakeTheAutomaticMoveOfTheirPlace)
{
    RenderJob::Photo photo;
    // Off centre on purpose: a move computed without the shot's own crop centre would differ from
    // the expected one.
    photo.clip.verticalCropCenterX = 0.3;
    const auto automatic = [&](CameraMovePreset preset) {
        return CameraMovePresets::move(preset, 0.3, MotionEnergy::moderate);
    };
    // Places 0 and 12 give the same move, while 5 and 7 give others, so the choice depends on the
    // place and also covers places well into a film.
    EXPECT_EQ(StillSegments::cameraMove(photo, 0, MotionEnergy::moderate), automatic(CameraMovePreset::pushIn));
    EXPECT_EQ(StillSegments::cameraMove(photo, 7, MotionEnergy::moderate), automatic(CameraMovePreset::panRight));
    EXPECT_EQ(StillSegments::cameraMove(photo, 12, MotionEnergy::moderate), automatic(CameraMovePreset::pushIn));
    EXPECT_EQ(StillSegments::cameraMove(photo, 5, MotionEnergy::moderate), automatic(CameraMovePreset::establishSettle));

    const CameraMove own{CameraKeyframe{0.1, 0.5, 1.0}, CameraKeyframe{0.9, 0.5, 1.2}, MoveEasing::linear};
    // Place 7 would otherwise take `panRight`, so equality with `own` shows that a move set on the
    // shot wins.
    photo.cameraMove = own;
    EXPECT_EQ(StillSegments::cameraMove(photo, 7, MotionEnergy::moderate), own);
}

TEST_F(StillClipsTest, aParallaxShotLetsItsWorkingImageGoOnceItsSegmentIsOver)
{
    // Four different depths in a 2 × 2 map, so that parts of the picture shift by different
    // amounts.
    SharedDepthEstimatorScope scope(std::make_shared<FakeDepthEstimator>(DepthMap{{0.0f, 0.4f, 0.6f, 1.0f}, 2, 2}));
    // Blocks of 7 × 5 pixels in two colours make a shift visible in the frames; a plain picture
    // would look the same wherever it was sampled.
    QImage checkered(90, 60, QImage::Format_RGB32);
    for (int y = 0; y < checkered.height(); ++y)
        for (int x = 0; x < checkered.width(); ++x)
            checkered.setPixel(x, y, ((x / 7 + y / 5) % 2) ? qRgb(230, 200, 40) : qRgb(20, 60, 160));
    const QString file = path(QStringLiteral("deck.png"));
    ASSERT_TRUE(checkered.save(file));
    RenderJob::Photo photo;
    photo.kind = MediaKind::still;
    photo.parallax = true;
    photo.path = file;
    auto still = StillSegments::openStill(file);
    ASSERT_TRUE(still);

    const RenderSegment shot = StillSegments::shot(photo, *still, 0, MotionEnergy::calm, kClipSize, 2);
    ASSERT_TRUE(shot.frameSource);
    // A film of many such stills holds a working image only for those on screen.
    ASSERT_TRUE(shot.releaseFrameSource);
    // A second source built from the same image and settings gives the reference frames, so the
    // test does not depend on particular pixel values.
    const FrameSource expected = ParallaxFrameSource::make(photo, (*still)->image(), kClipSize, 2);
    for (const double t : {0.0, 0.9, 2.0})
        EXPECT_EQ(shot.frameSource(t), expected(t)) << t;
    // Releasing drops the working image but must not end the source: a later call has to give the
    // same frame as before.
    shot.releaseFrameSource();
    EXPECT_EQ(shot.frameSource(0.9), expected(0.9));
}

TEST_F(StillClipsTest, previewsAreNewFilesOfTheScaledFormat)
{
    RenderJob::Photo photo;
    photo.kind = MediaKind::still;
    photo.parallax = true;  // no depth model here: the still moves as usual
    photo.path = MediaFixtures::writeJpeg(path(QStringLiteral("room.jpg")), QSize(120, 80));
    // The two calls have identical arguments, so different paths prove that one preview does not
    // overwrite another.
    const auto first = StillClips::previewStillClip(photo, RenderFormat::portrait4x5, MotionEnergy::calm, 0.5, 0, 0.1);
    const auto second = StillClips::previewStillClip(photo, RenderFormat::portrait4x5, MotionEnergy::calm, 0.5, 0, 0.1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(QFileInfo(*first).fileName().startsWith(QStringLiteral("QuintaraPreview-")));
    // A 4:5 frame 108 wide would be 135 high; the expected height is the even number below it, as
    // H.264 with halved chroma needs even sides.
    EXPECT_EQ(FilmProbe::read(*first).size, QSize(108, 134));
    EXPECT_EQ(FilmProbe::read(*second).frames, 15);
    // The caller gives no destination, so cleaning up the fixture's folder does not cover these
    // files.
    QFile::remove(*first);
    QFile::remove(*second);

    photo.path = path(QStringLiteral("gone.jpg"));
    EXPECT_FALSE(StillClips::previewStillClip(photo, RenderFormat::portrait4x5, MotionEnergy::calm, 0.5, 0, 0.1));
}

TEST_F(StillClipsTest, cardClipsAreKeptForDiagnosisOnlyWhenAskedFor)
{
    const QString clip = path(QStringLiteral("intro.mp4"));
    const QString keep = QDir(AppPaths::temporaryFolder()).filePath(QStringLiteral("diag-keep-intro.mp4"));
    // A file left by an earlier run would make the check that nothing was kept fail.
    QFile::remove(keep);
    // The variable may be set in the environment the tests run in, and the first half needs it
    // absent.
    qunsetenv("QN_DIAG_CARDS");
    ASSERT_TRUE(StillClips::writeTitleCardClip(CardSpecFixtures::intro(), 0.5, kClipSize, clip));
    EXPECT_EQ(FilmProbe::read(clip).frames, 15);
    EXPECT_FALSE(QFile::exists(keep));

    qputenv("QN_DIAG_CARDS", "");
    // The kept path is reported on standard output, so that has to be captured around this one
    // call.
    testing::internal::CaptureStdout();
    const auto kept = StillClips::writeTitleCardClip(CardSpecFixtures::intro(), 0.5, kClipSize, clip);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Cleared before the ASSERT below: an early return would otherwise leave the variable set for
    // the tests that follow.
    qunsetenv("QN_DIAG_CARDS");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(QFile::exists(keep));
    EXPECT_NE(printed.find("diag-card intro.mp4: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("diag-card kept: " + keep.toStdString()), std::string::npos) << printed;
    QFile::remove(keep);

    // A card a film draws itself is kept as a clip only when asked for, and nothing else is left.
    const QString written = QDir(AppPaths::temporaryFolder()).filePath(QStringLiteral("intro.mp4"));
    // Without the variable the source is still returned, but no clip may appear as a side effect.
    EXPECT_TRUE(StillClips::titleCardSource(CardSpecFixtures::intro(), 0.5, kClipSize, QStringLiteral("intro.mp4")));
    EXPECT_FALSE(QFile::exists(keep));
    qputenv("QN_DIAG_CARDS", "");
    testing::internal::CaptureStdout();
    const auto drawn = StillClips::titleCardSource(CardSpecFixtures::intro(), 0.5, kClipSize, QStringLiteral("intro.mp4"));
    // Ends the capture; the text itself is not checked a second time.
    testing::internal::GetCapturedStdout();
    qunsetenv("QN_DIAG_CARDS");
    ASSERT_TRUE(drawn);
    // Asking for the diagnostic clip must not change the source that the film goes on to draw.
    EXPECT_DOUBLE_EQ(drawn->seconds(), 0.5);
    EXPECT_EQ(FilmProbe::read(keep).frames, 15);
    EXPECT_FALSE(QFile::exists(written));
    QFile::remove(keep);
}

}  // namespace
