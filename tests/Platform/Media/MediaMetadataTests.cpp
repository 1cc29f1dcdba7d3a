/*
 * Runs Media::copyWithTags on real media files and judges the outcome by the returned error and by
 * what is on disk. The successful copy is read back with Media::probe and compared with its
 * source. The refused copies must each give a particular error code and leave no file at the
 * destination.
 */
#include "Platform/Media/MediaMetadata.h"
#include "Platform/Media/MediaProbe.h"
#include "support/MediaFixtures.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class MediaMetadataTest : public MediaFixtures::ClipFolderTest {};

}  // namespace

TEST_F(MediaMetadataTest, aCopyKeepsTheStreamsAndTheirTurnAndCarriesOnlyTheGivenTags)
{
    MediaFixtures::ClipOptions options;
    // The turn and the artist tag give the source something to keep and something to drop; without
    // them, a copy that lost the turn or carried old tags over would still pass.
    options.rotation = 90;
    options.metadata = {{QStringLiteral("artist"), QStringLiteral("someone else")}};
    const QString source = clip(QStringLiteral("source.mp4"), options);
    const QString copy = path(QStringLiteral("copy.mp4"));

    // The dash and curly quotes are outside ASCII, so the title also shows that text survives
    // being written and read back.
    ASSERT_TRUE(Media::copyWithTags(source, copy, {{QStringLiteral("title"), QStringLiteral("Elm – “tour”")}}));

    const auto from = Media::probe(source);
    const auto to = Media::probe(copy);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(to->metadata.value(QStringLiteral("title")), QStringLiteral("Elm – “tour”"));
    EXPECT_FALSE(to->metadata.contains(QStringLiteral("artist")));
    ASSERT_TRUE(to->firstVideo() && to->firstAudio());
    EXPECT_EQ(to->firstVideo()->rotation, 90);
    // Compared with the probed source, not fixed numbers, so the fixture's clip can change size or
    // length without breaking this test.
    EXPECT_EQ(to->firstVideo()->codedSize, from->firstVideo()->codedSize);
    EXPECT_EQ(to->firstVideo()->frameCount, from->firstVideo()->frameCount);
    EXPECT_EQ(to->firstAudio()->sampleRate, from->firstAudio()->sampleRate);
}

TEST_F(MediaMetadataTest, nothingIsLeftWhenTheCopyCannotBeMadeOrIsStopped)
{
    const QString sound = MediaFixtures::writeAudioWithCover(path(QStringLiteral("sound.m4a")));
    const QString film = clip(QStringLiteral("film.mp4"));
    std::stop_source stopped;
    // Stopping before the copy starts makes the cancelled case independent of timing.
    stopped.request_stop();
    const struct {
        const char* name;
        QString source;
        // A default token, as {} gives, has no stop state and so never asks for a stop.
        std::stop_token stop;
        MediaError::Code code;
    } cases[] = {
        {"no picture", sound, {}, MediaError::Code::noVideoTrack},
        {"stopped", film, stopped.get_token(), MediaError::Code::cancelled},
        {"missing", path(QStringLiteral("gone.mp4")), {}, MediaError::Code::openFailed},
    };
    for (const auto& c : cases) {
        const QString copy = path(QStringLiteral("copy.mp4"));
        const auto made = Media::copyWithTags(c.source, copy, {{QStringLiteral("title"), QStringLiteral("x")}}, c.stop);
        // Must be an ASSERT, since the next line reads the error, which a successful copy does not
        // have.
        ASSERT_FALSE(made) << c.name;
        EXPECT_EQ(made.error().code, c.code) << c.name;
        EXPECT_FALSE(QFile::exists(copy)) << c.name;
    }
}

// An MP4 may carry sound an Apple M4V cannot (Opus): copying it without the sound would lose it
// with the old file, so the copy is refused.
TEST_F(MediaMetadataTest, aSoundTheContainerCannotHoldRefusesTheCopy)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const QString source = path(QStringLiteral("opus.mp4"));
    QProcess make;
    make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                        QStringLiteral("-i"), QStringLiteral("testsrc=size=64x48:rate=10:d=1"), QStringLiteral("-f"),
                        QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=d=1"), QStringLiteral("-c:v"),
                        QStringLiteral("libx264"), QStringLiteral("-c:a"), QStringLiteral("libopus"), source});
    // Also false if ffmpeg could not be started; the limit is 20 seconds.
    ASSERT_TRUE(make.waitForFinished(20000));
    if (make.exitCode() != 0)
        GTEST_SKIP() << "this ffmpeg cannot write Opus: " << make.readAllStandardError().toStdString();
    const auto probed = Media::probe(source);
    // Proves the source really has sound, so the refusal below is not tested on a silent clip.
    ASSERT_TRUE(probed && probed->firstAudio());

    const QString copy = path(QStringLiteral("copy.mp4"));
    const auto made = Media::copyWithTags(source, copy, {{QStringLiteral("title"), QStringLiteral("x")}});
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().code, MediaError::Code::invalidRequest);
    EXPECT_FALSE(QFile::exists(copy));
}
