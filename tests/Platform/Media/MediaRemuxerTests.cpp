/*
 * Runs Media::remuxWithAudio on clips generated in the test's own folder and judges it by what it
 * leaves there: the streams of the written file, the error returned and the folder's list of
 * files. Sound is pulled from a callback one block at a time, which lets a test stop the run or
 * make it fail at a chosen block. The picture is checked by comparing a dump of the video stream
 * before and after.
 */
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaRemuxer.h"
#include "support/AudioFixtures.h"
#include "support/MediaFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {

class MediaRemuxerTest : public MediaFixtures::ClipFolderTest {
protected:
    // Blocks of 0.1 s of a 1 kHz tone at quarter scale, `seconds` in all; `onBlock` is told
    // each block's number as it is asked for.
    static MediaRemuxAudio tone(double seconds, std::function<void(int)> onBlock = {})
    {
        AudioFixtures::Tone block;
        block.shape = AudioFixtures::Tone::Shape::sine;
        block.seconds = 0.1;
        block.frequency = 1000;
        block.amplitude = 0.25;
        // Both are held through shared pointers captured by value, so copies of the callback count
        // on together and the returned span's samples live as long as a copy does.
        auto samples = std::make_shared<std::vector<float>>(AudioFixtures::samples(block));
        auto handed = std::make_shared<int>(0);
        MediaRemuxAudio audio;
        audio.nextBlock = [=]() -> std::expected<std::span<const float>, MediaError> {
            if (onBlock)
                onBlock(*handed);
            // An empty span marks the end of the sound. For 3 seconds, blocks 0 to 29 carry
            // samples and the call numbered 30 returns the empty one, after onBlock has been told
            // 30.
            if (*handed >= int(seconds * 10))
                return std::span<const float>();
            ++*handed;
            return std::span<const float>(*samples);
        };
        return audio;
    }

    QString film()
    {
        MediaFixtures::ClipOptions options;
        options.seconds = 3;
        options.noise = true;
        return clip(QStringLiteral("in.mp4"), options);  // with a 440 Hz tone of its own
    }
};

TEST_F(MediaRemuxerTest, copiesThePictureUntouchedAndEncodesTheGivenSound)
{
    const QString in = film();
    const QString out = path(QStringLiteral("out.mp4"));
    ASSERT_TRUE(Media::remuxWithAudio(in, out, tone(3)));

    const AudioFixtures::VideoStreamDump picture = AudioFixtures::videoStream(in);
    // Pinning the count first keeps the comparison below from passing on two empty dumps.
    ASSERT_EQ(picture.packets.size(), 30);
    EXPECT_EQ(picture.primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(AudioFixtures::videoStream(out), picture);

    const auto info = Media::probe(out);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->streams.size(), 2);
    ASSERT_TRUE(info->firstAudio());
    EXPECT_EQ(info->firstAudio()->codec, QStringLiteral("aac"));
    EXPECT_EQ(info->firstAudio()->sampleRate, 48000);
    EXPECT_EQ(info->firstAudio()->channels, 2);
    // AAC codes 1024 samples to a frame, about 0.021 s at 48 kHz, so the length need not be
    // exactly 3 s.
    EXPECT_NEAR(info->firstAudio()->durationSeconds, 3, 0.05);
    EXPECT_NEAR(info->durationSeconds, 3, 0.05);
    // A sine's RMS is its peak over the square root of two, here about 0.177.
    EXPECT_NEAR(AudioFixtures::rms(out, 1, 1), 0.25 / 1.41421356, 0.02);  // the tone given, not the film's own

    // The index is at the front.
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(4096);
    EXPECT_LT(head.indexOf("moov"), head.indexOf("mdat"));
    // The exact list also shows that no temporary file stays beside the result.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("in.mp4"), QStringLiteral("out.mp4")}));
}

TEST_F(MediaRemuxerTest, leavesTheSoundOutWhenThereIsNone)
{
    const QString in = film();
    const QString out = path(QStringLiteral("out.mp4"));
    // The input has a tone of its own, so a result with one stream shows that it is not carried
    // over.
    ASSERT_TRUE(Media::remuxWithAudio(in, out, std::nullopt));
    const auto info = Media::probe(out);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->streams.size(), 1);
    EXPECT_FALSE(info->hasAudio());
    EXPECT_EQ(AudioFixtures::videoStream(out), AudioFixtures::videoStream(in));
}

TEST_F(MediaRemuxerTest, leavesNothingBehindWhenStoppedOrFailedHalfWay)
{
    const QString in = film();
    const QString out = path(QStringLiteral("out.mp4"));
    std::stop_source stop;
    const auto stopped = Media::remuxWithAudio(in, out, tone(3, [&](int block) {
        // The stop comes while the sixth block is being asked for, and that block is still handed
        // out, so the run ends through its token and not through lack of sound.
        if (block == 5)
            stop.request_stop();
    }), stop.get_token());
    ASSERT_FALSE(stopped);
    EXPECT_TRUE(stopped.error().isCancelled());
    EXPECT_EQ(files(), QStringList{QStringLiteral("in.mp4")});

    // A film already there stays as it was.
    {
        // The inner scope closes the file, which flushes its bytes to disk before the remux
        // starts.
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old film");
    }
    MediaRemuxAudio failing;
    failing.nextBlock = []() -> std::expected<std::span<const float>, MediaError> {
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, QStringLiteral("voice.wav"), {}});
    };
    const auto failed = Media::remuxWithAudio(in, out, failing);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, MediaError::Code::decodeFailed);
    // The callback's error comes back with its own path, not that of the input or output.
    EXPECT_EQ(failed.error().path, QStringLiteral("voice.wav"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("in.mp4"), QStringLiteral("out.mp4")}));
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old film"));
}

TEST_F(MediaRemuxerTest, refusesAFileWithoutPicture)
{
    MediaFixtures::ClipOptions sound;
    // A default QSize is invalid, which here gives a clip with sound only.
    sound.size = QSize();
    const QString in = clip(QStringLiteral("sound.m4a"), sound);
    const auto result = Media::remuxWithAudio(in, path(QStringLiteral("out.mp4")), tone(1));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, MediaError::Code::noVideoTrack);
    EXPECT_EQ(files(), QStringList{QStringLiteral("sound.m4a")});
}

}  // namespace
