/*
 * Runs Media::transcode on small generated clips and reads the result back through Media::probe,
 * MediaFrameReader or libavformat itself. The tests work in a folder kept by the fixture: clip()
 * makes a source there, path() names an output, and files() lists what the folder holds, which is
 * how leftovers are caught. Successful runs are judged by what the output contains, failed ones by
 * their MediaError code and an unchanged folder.
 */
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaTranscoder.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

class MediaTranscoderTest : public MediaFixtures::ClipFolderTest {
protected:
    // The rate is in bits per second. A rate of 0 is passed on as it is, which the test of refused
    // settings relies on.
    static MediaTranscodeSettings settings(QSize size, qint64 bitRate = 500'000)
    {
        MediaTranscodeSettings s;
        s.videoSize = size;
        s.videoBitRate = bitRate;
        return s;
    }
};

TEST_F(MediaTranscoderTest, aTaggedFilmKeepsItsTagsAndAnUntaggedOneGetsNone)
{
    MediaFixtures::ClipOptions tagged;
    // The dash in the title is not ASCII, so text that lost its encoding on the way would fail the
    // comparison below.
    tagged.metadata = {{QStringLiteral("title"), QStringLiteral("Tour – 12 Elm")},
                       {QStringLiteral("artist"), QStringLiteral("Pat Lee")},
                       {QStringLiteral("encoding_tool"), QStringLiteral("Quintara")}};
    const QString out = path(QStringLiteral("out.mp4"));
    ASSERT_TRUE(Media::transcode(clip(QStringLiteral("tagged.mp4"), tagged), out, settings(QSize(64, 48))));
    auto info = Media::probe(out);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->metadata.value(QStringLiteral("title")), QStringLiteral("Tour – 12 Elm"));
    EXPECT_EQ(info->metadata.value(QStringLiteral("artist")), QStringLiteral("Pat Lee"));
    // The value goes in under encoding_tool and comes back as encoder, the key FFmpeg's MP4 reader
    // gives it.
    EXPECT_EQ(info->metadata.value(QStringLiteral("encoder")), QStringLiteral("Quintara"));
    // A brand is a code of four characters, so M4V is stored with a trailing space that trimmed()
    // takes off.
    EXPECT_EQ(info->metadata.value(QStringLiteral("major_brand")).trimmed(), QStringLiteral("M4V"));

    const QString plain = path(QStringLiteral("plain.mp4"));
    ASSERT_TRUE(Media::transcode(clip(QStringLiteral("in.mp4")), plain, settings(QSize(64, 48))));
    info = Media::probe(plain);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->metadata.contains(QStringLiteral("title")));
    // The M4V brand goes with the tags: the same settings on an untagged source must not produce
    // it.
    EXPECT_NE(info->metadata.value(QStringLiteral("major_brand")).trimmed(), QStringLiteral("M4V"));
}

TEST_F(MediaTranscoderTest, keepsEveryFrameInOrderAndReencodesTheAudio)
{
    const QString source = clip(QStringLiteral("in.mp4"));  // 64 × 48, 10 frames at 10 fps, 48 kHz
    const QString out = path(QStringLiteral("out.mp4"));
    ASSERT_TRUE(Media::transcode(source, out, settings(QSize(64, 48))));

    const auto info = Media::probe(out);
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->firstVideo() && info->firstAudio());
    EXPECT_EQ(info->firstVideo()->codec, QStringLiteral("h264"));
    EXPECT_DOUBLE_EQ(info->firstVideo()->frameRate, 10.0);
    EXPECT_EQ(info->firstVideo()->frameCount, 10);
    // AAC comes in packets of 1024 samples, about 23 ms at 44.1 kHz, so the sound need not end
    // exactly on the second; the tolerance is one picture at 10 fps.
    EXPECT_NEAR(info->durationSeconds, 1.0, 0.1);
    EXPECT_EQ(info->firstAudio()->codec, QStringLiteral("aac"));
    // The source's sound is at 48 kHz, so 44.1 kHz here shows that it was encoded anew and not
    // copied.
    EXPECT_EQ(info->firstAudio()->sampleRate, 44100);
    EXPECT_EQ(info->firstAudio()->channels, 2);

    auto reader = MediaFrameReader::open(out);
    ASSERT_TRUE(reader);
    for (int i = 0; i < 10; ++i) {
        MediaFrameRequest request;
        // Pictures are 0.1 s apart: picture 3 is asked for at 0.3 s, and its neighbours at 0.2 s
        // and 0.4 s lie far outside the tolerance of 0.01 s.
        request.seconds = i / 10.0;
        request.tolerance = 0.01;
        const auto frame = (*reader)->frame(request);
        ASSERT_TRUE(frame) << "frame " << i;
        // The grey expected depends on the picture's index, which ties each time to its own
        // picture and so checks the order. The margin of 6 leaves room for lossy coding.
        EXPECT_NEAR(qGray(frame->pixel(48, 36)), MediaFixtures::frameGrey(i), 6) << "frame " << i;
    }

    AVFormatContext* input = nullptr;
    ASSERT_EQ(avformat_open_input(&input, QFile::encodeName(out).constData(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
    // The parameters belong to the input context, so they must be read before avformat_close_input
    // frees it. Stream 0 is taken to be the video.
    const AVCodecParameters* video = input->streams[0]->codecpar;
    EXPECT_EQ(video->profile, FF_PROFILE_H264_HIGH);
    EXPECT_EQ(video->format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(video->color_primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(video->color_space, AVCOL_SPC_BT709);
    avformat_close_input(&input);
    // Besides the source, only the finished output may remain; a forgotten working file would
    // lengthen this list.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("in.mp4"), QStringLiteral("out.mp4")}));
}

TEST_F(MediaTranscoderTest, scalesToTheGivenSizeAndKeepsAFractionalRateWithoutAudio)
{
    MediaFixtures::ClipOptions options;
    options.frameRate = 30000;
    options.frameRateDenominator = 1001;
    options.seconds = 0.5;
    options.audioSampleRate = 0;
    const QString source = clip(QStringLiteral("ntsc.mp4"), options);
    const QString out = path(QStringLiteral("small.mp4"));
    ASSERT_TRUE(Media::transcode(source, out, settings(QSize(32, 24))));

    const auto info = Media::probe(out);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->hasAudio());
    EXPECT_EQ(info->displaySize(), QSize(32, 24));
    // The margin is tight enough to tell 30000 / 1001, about 29.97003, from a rate rounded to
    // 29.97, which is off by 0.00003.
    EXPECT_NEAR(info->firstVideo()->frameRate, 30000.0 / 1001, 1e-6);
    // Half a second at that rate is 14.985 pictures, 15 to the nearest whole one.
    EXPECT_EQ(info->firstVideo()->frameCount, 15);
}

TEST_F(MediaTranscoderTest, holdsTheAverageBitRate)
{
    MediaFixtures::ClipOptions options;
    options.size = QSize(160, 90);
    options.frameRate = 30;
    options.seconds = 2;
    options.audioSampleRate = 0;
    // Noise compresses badly, so the bit rate asked for, not the simplicity of the picture,
    // decides the size of the output.
    options.noise = true;
    const QString source = clip(QStringLiteral("noisy.mp4"), options);
    const QString out = path(QStringLiteral("capped.mp4"));
    constexpr qint64 bitRate = 200'000;
    ASSERT_TRUE(Media::transcode(source, out, settings(QSize(160, 90), bitRate)));
    // Two seconds at 200 kb/s is 50 kB; the rate buffer allows a swing, not a multiple.
    EXPECT_LT(QFileInfo(out).size(), 2 * bitRate / 8 * 3 / 2);
    // The check above allows 75,000 bytes; this one shows that the limit had work to do, as the
    // source must be more than twice the output.
    EXPECT_LT(QFileInfo(out).size(), QFileInfo(source).size() / 2);
}

TEST_F(MediaTranscoderTest, failuresAndCancellationLeaveNothingBehind)
{
    MediaFixtures::ClipOptions audioOnly;
    audioOnly.size = QSize();
    const QString voice = clip(QStringLiteral("voice.mp4"), audioOnly);
    const QString film = clip(QStringLiteral("film.mp4"));
    const QString text = path(QStringLiteral("notes.mp4"));
    {
        // The inner scope closes the file, so its bytes are written out before transcode opens it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    std::stop_source stopped;
    // Stopping before the call makes the cancelled case independent of timing.
    stopped.request_stop();

    struct Case {
        const char* name;
        QString source;
        MediaTranscodeSettings settings;
        std::stop_token stop;
        MediaError::Code expected;
    };
    // Each case spoils one thing, so its error code has a single cause. A width of 63 cannot work
    // with the 4:2:0 output, whose colour planes have half the width and height of the picture.
    const Case cases[] = {
        {"no video", voice, settings(QSize(64, 48)), {}, MediaError::Code::noVideoTrack},
        {"not media", text, settings(QSize(64, 48)), {}, MediaError::Code::openFailed},
        {"odd size", film, settings(QSize(63, 48)), {}, MediaError::Code::invalidRequest},
        {"no bitrate", film, settings(QSize(64, 48), 0), {}, MediaError::Code::invalidRequest},
        {"cancelled", film, settings(QSize(64, 48)), stopped.get_token(), MediaError::Code::cancelled},
    };
    // Taken once all the sources exist, so any difference later comes from a transcode.
    const QStringList before = files();
    for (const Case& c : cases) {
        const auto made = Media::transcode(c.source, path(QStringLiteral("out.mp4")), c.settings, c.stop);
        ASSERT_FALSE(made) << c.name;
        EXPECT_EQ(made.error().code, c.expected) << c.name;
        EXPECT_EQ(files(), before) << c.name;
    }
}

}  // namespace
