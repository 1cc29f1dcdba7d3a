/*
 * Checks Media::copyWithTags by copying generated media and probing the copy beside its source.
 * One test follows a copy that succeeds, where the streams and their rotation carry over but the
 * source's own tags do not. The other drives the call into failures and expects a specific error
 * code and no file at the target path.
 */
#include "Platform/MediaMetadata.h"
#include "Platform/MediaProbe.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

namespace {

class MediaMetadataTest : public MediaFixtures::ClipFolderTest {};

}  // namespace

TEST_F(MediaMetadataTest, aCopyKeepsTheStreamsAndTheirTurnAndCarriesOnlyTheGivenTags)
{
    MediaFixtures::ClipOptions options;
    options.rotation = 90;
    // This key differs from the title given to the copy, so its absence there means the source's
    // tags were dropped, not merely overwritten.
    options.metadata = {{QStringLiteral("artist"), QStringLiteral("someone else")}};
    const QString source = clip(QStringLiteral("source.mp4"), options);
    const QString copy = path(QStringLiteral("copy.mp4"));

    ASSERT_TRUE(Media::copyWithTags(source, copy, {{QStringLiteral("title"), QStringLiteral("Elm – “tour”")}}));

    const auto from = Media::probe(source);
    const auto to = Media::probe(copy);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(to->metadata.value(QStringLiteral("title")), QStringLiteral("Elm – “tour”"));
    EXPECT_FALSE(to->metadata.contains(QStringLiteral("artist")));
    ASSERT_TRUE(to->firstVideo() && to->firstAudio());
    EXPECT_EQ(to->firstVideo()->rotation, 90);
    EXPECT_EQ(to->firstVideo()->codedSize, from->firstVideo()->codedSize);
    EXPECT_EQ(to->firstVideo()->frameCount, from->firstVideo()->frameCount);
    EXPECT_EQ(to->firstAudio()->sampleRate, from->firstAudio()->sampleRate);
}

TEST_F(MediaMetadataTest, nothingIsLeftWhenTheCopyCannotBeMadeOrIsStopped)
{
    // FFmpeg presents cover art as a video stream, yet a file with only sound and a cover must
    // still count as having no video track.
    const QString sound = MediaFixtures::writeAudioWithCover(path(QStringLiteral("sound.m4a")));
    const QString film = clip(QStringLiteral("film.mp4"));
    std::stop_source stopped;
    stopped.request_stop();
    const struct {
        const char* name;
        QString source;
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
        ASSERT_FALSE(made) << c.name;
        EXPECT_EQ(made.error().code, c.code) << c.name;
        EXPECT_FALSE(QFile::exists(copy)) << c.name;
    }
}
