#include "Platform/Media/AdmittedMedia.h"
#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Files/OpenedFile.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"
#include "support/TestFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using MediaShapes::EncodedClip;
using MediaShapes::Stretch;

namespace {

class MediaAdmissionTest : public MediaFixtures::ClipFolderTest {
protected:
    void SetUp() override { AdmittedMedia::forgetAll(); }
    void TearDown() override { AdmittedMedia::forgetAll(); }

    QString encoded(const char* name, const EncodedClip& clip) { return MediaShapes::encodeClip(path(QString::fromLatin1(name)), clip); }
};

EncodedClip mjpegClip(int frames, int frameRate)
{
    EncodedClip clip;
    clip.encoder = "mjpeg";
    clip.pixelFormat = "yuvj420p";
    clip.frameRate = frameRate;
    clip.stretches = {Stretch{QSize(16, 16), frames}};
    return clip;
}

}  // namespace

// Files whose first open is cheap but whose decoding is not, or that hold what no decoder of the
// program takes: each is refused at its first open with its reason, on every road that opens it,
// so none plays in a preview and then fails in its film.
TEST_F(MediaAdmissionTest, shapesPastWhatCamerasAndRecordersWriteAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        std::function<QString()> make;
        const char* reason;
    };
    // A clip of RGB pictures stored by `encoder`, named after it.
    const auto rgbClipOf = [&](const char* encoder) {
        EncodedClip clip;
        clip.encoder = encoder;
        clip.pixelFormat = "rgb24";
        return encoded((QByteArray(encoder) + ".mov").constData(), clip);
    };
    const QList<Case> cases = {
        {"qtrle.mov", [&] { return rgbClipOf("qtrle"); },
         "its pictures are stored as QuickTime Animation, which this program does not decode"},
        {"cinepak.mov", [&] { return rgbClipOf("cinepak"); },
         "its pictures are stored as Cinepak, which this program does not decode"},
        {"png.mov", [&] { return rgbClipOf("png"); },
         "its pictures are stored as png, which this program reads only as a cover"},
        {"1 Hz.wav", [&] { return MediaShapes::writeWav(path(QStringLiteral("1 Hz.wav")), 1, 1); },
         "its sound runs at 1 Hz"},
        {"10 MHz.wav", [&] { return MediaShapes::writeWav(path(QStringLiteral("10 MHz.wav")), 10'000'000, 1); },
         "its sound runs at 10000000 Hz"},
        {"255 channels.wav", [&] { return MediaShapes::writeWav(path(QStringLiteral("255 channels.wav")), 48000, 255, 255 * 200); },
         "its sound has 255 channels"},
        {"huge cover.mp3",
         [&] {
             return MediaShapes::writeMp3WithCover(path(QStringLiteral("huge cover.mp3")),
                                                   MediaFixtures::jpegBytes(QSize(32, 32)), qint64(40) << 20);
         },
         "its cover picture is 40.0 MB, more than any cover needs"},
        {"1300 samples in 0.65 s.mov", [&] { return encoded("1300 samples in 0.65 s.mov", mjpegClip(1300, 2000)); },
         "more samples in one second"},
        {"1300 samples in 0.65 s, a fragment each.mp4",
         [&] {
             EncodedClip clip = mjpegClip(1300, 2000);
             clip.muxer = "mp4";
             clip.muxerOptions = {{"movflags", "frag_every_frame+empty_moov+default_base_moof"}};
             return encoded("1300 samples in 0.65 s, a fragment each.mp4", clip);
         },
         "more samples in one second"},
        {"1300 samples of no duration.mov",
         [&] {
             const QString made = encoded("1300 samples of no duration.mov", mjpegClip(1300, 25));
             return MediaShapes::zeroSampleDurations(made) ? made : QString();
         },
         "more samples in one second"},
        {"a sample of 3 MB.mov",
         [&] {
             const QString made = encoded("a sample of 3 MB.mov", mjpegClip(3, 10));
             return MediaShapes::setFirstSampleSize(made, 3u << 20) ? made : QString();
         },
         "it holds a sample of 3.0 MB, more than its stream needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.make();
        ASSERT_FALSE(file.isEmpty());
        const qint64 readsBefore = MediaReadProcess::readsStarted();
        const auto probed = Media::probe(file);
        ASSERT_FALSE(probed.has_value());
        EXPECT_EQ(probed.error().code, MediaError::Code::openFailed);
        EXPECT_TRUE(probed.error().detail.contains(QLatin1String(c.reason))) << probed.error().detail.toStdString();
        EXPECT_EQ(Media::grabFrame(file, {}).error().detail, probed.error().detail);
        EXPECT_EQ(Media::decodeAudio(file, {}).error().detail, probed.error().detail);
        EXPECT_FALSE(MediaReadProcess::openAdmitted(file).has_value());
        EXPECT_EQ(MediaReadProcess::readsStarted(), readsBefore + 1) << "refused for its bytes, it is not read again";
        QFile::remove(file);
    }
}

// A clip whose first pictures are small and whose later parameter sets switch to a large size
// is admitted by its reader at the larger; admitted without that look (as a file this program
// wrote is), it opens as what its first open saw, and its decoding stops with its reason where the
// pictures grow, before any decoder is set up for them.
TEST_F(MediaAdmissionTest, aClipWhosePicturesGrowStopsWhereTheyGrow)
{
    struct Case {
        const char* name;
        const char* encoder;
        QMap<QByteArray, QByteArray> options;
    };
    const Case cases[] = {
        {"h264.mov", "libx264", {{"preset", "ultrafast"}}},
        {"hevc.mov", "libx265", {{"preset", "ultrafast"}, {"x265-params", "log-level=error"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncodedClip clip;
        clip.encoder = c.encoder;
        clip.options = c.options;
        clip.stretches = {Stretch{QSize(64, 48), 10}, Stretch{QSize(640, 480), 10}};
        const QString file = encoded(c.name, clip);
        if (file.isEmpty() && std::string(c.encoder) == "libx265")
            continue;  // this machine's FFmpeg has no HEVC encoder
        ASSERT_FALSE(file.isEmpty());
        const auto taken = Media::probe(file);
        ASSERT_TRUE(taken.has_value()) << taken.error().description().toStdString();
        EXPECT_EQ(taken->firstVideo()->codedSize, QSize(640, 480));
        AdmittedMedia::forgetAll();
        auto opened = OpenedFile::open(file);
        ASSERT_TRUE(opened.has_value());
        AdmittedMedia::admit(opened->identity());
        const auto probed = Media::probe(file);
        ASSERT_TRUE(probed.has_value()) << probed.error().description().toStdString();
        ASSERT_TRUE(probed->hasVideo());
        EXPECT_EQ(probed->firstVideo()->codedSize, QSize(64, 48));

        MediaFrameRequest early;
        early.seconds = 0.5;
        EXPECT_TRUE(Media::grabFrame(file, early).has_value());
        for (const int threads : {1, 4}) {
            auto reader = MediaFrameReader::open(file, threads);
            ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
            MediaFrameRequest late;
            late.seconds = 1.5;
            const auto grown = (*reader)->frame(late);
            ASSERT_FALSE(grown.has_value()) << threads;
            EXPECT_EQ(grown.error().code, MediaError::Code::decodeFailed);
            EXPECT_EQ(grown.error().detail, QStringLiteral("its pictures grow past the 64 × 48 it was opened at")) << threads;
        }
    }
}

// What cameras, phones and recorders write is taken and decodes: interlaced and 10-bit 4:2:2
// pictures, sliced 4K HEVC, ProRes, MJPEG, a turned clip, slow motion, sound at the rates and
// channel counts recorders use, and an MP3 behind an ordinary cover.
TEST_F(MediaAdmissionTest, realShapesAreTaken)
{
    struct Case {
        const char* name;
        std::function<QString()> make;
        bool pictures;
    };
    const auto encodedAs = [&](const char* name, const char* encoder, const char* format, QSize size, int frames,
                               QMap<QByteArray, QByteArray> options, bool interlaced = false) {
        EncodedClip clip;
        clip.encoder = encoder;
        clip.pixelFormat = format;
        clip.stretches = {Stretch{size, frames}};
        clip.options = std::move(options);
        clip.interlaced = interlaced;
        return encoded(name, clip);
    };
    const QMap<QByteArray, QByteArray> x265 = {{"preset", "ultrafast"}, {"x265-params", "log-level=error"}};
    const QList<Case> cases = {
        {"1080i.mov", [&] { return encodedAs("1080i.mov", "libx264", "yuv420p", QSize(1920, 1080), 3, {{"preset", "ultrafast"}}, true); }, true},
        {"10-bit 4:2:2 hevc.mov", [&] { return encodedAs("10-bit 4:2:2 hevc.mov", "libx265", "yuv422p10le", QSize(128, 72), 3, x265); }, true},
        {"4K hevc of 16 slices.mp4",
         [&] {
             auto options = x265;
             options["x265-params"] = "log-level=error:slices=16";
             EncodedClip clip;
             clip.encoder = "libx265";
             clip.muxer = "mp4";
             clip.stretches = {Stretch{QSize(3840, 2160), 2}};
             clip.options = options;
             return encoded("4K hevc of 16 slices.mp4", clip);
         },
         true},
        {"prores.mov", [&] { return encodedAs("prores.mov", "prores_ks", "yuv422p10le", QSize(64, 48), 3, {}); }, true},
        {"mjpeg.mov", [&] { return encodedAs("mjpeg.mov", "mjpeg", "yuvj420p", QSize(64, 48), 3, {}); }, true},
        // What editors export: DNxHR HQX (4:2:2 at 10 bits), CineForm, uncompressed 4:2:2 10-bit.
        {"dnxhr hqx.mov",
         [&] { return encodedAs("dnxhr hqx.mov", "dnxhd", "yuv422p10le", QSize(256, 144), 2, {{"profile", "dnxhr_hqx"}}); }, true},
        {"cineform.mov", [&] { return encodedAs("cineform.mov", "cfhd", "yuv422p10le", QSize(256, 144), 2, {}); }, true},
        {"v210.mov", [&] { return encodedAs("v210.mov", "v210", "yuv422p10le", QSize(128, 72), 2, {}); }, true},
        {"turned.mp4",
         [&] {
             MediaFixtures::ClipOptions options;
             options.rotation = 90;
             return clip(QStringLiteral("turned.mp4"), options);
         },
         true},
        {"240 fps.mp4",
         [&] {
             MediaFixtures::ClipOptions options;
             options.frameRate = 240;
             return clip(QStringLiteral("240 fps.mp4"), options);
         },
         true},
        {"8 kHz mono.wav", [&] { return MediaShapes::writeWav(path(QStringLiteral("8 kHz mono.wav")), 8000, 1); }, false},
        // 40,000 bytes are no whole number of its 12-byte samples: a recording cut off part way
        // through its last one, whose sound before it is still read.
        {"96 kHz 6 channels, cut off.wav",
         [&] { return MediaShapes::writeWav(path(QStringLiteral("96 kHz 6 channels, cut off.wav")), 96000, 6); }, false},
        {"48 kHz 16 channels.wav",
         [&] { return MediaShapes::writeWav(path(QStringLiteral("48 kHz 16 channels.wav")), 48000, 16, 48000 * 32); }, false},
        {"cover.mp3",
         [&] { return MediaShapes::writeMp3WithCover(path(QStringLiteral("cover.mp3")), MediaFixtures::jpegBytes(QSize(600, 600))); },
         false},
        // The bare Dolby streams a disc or an editor's surround export leaves.
        {"bare.ac3", [&] { return MediaShapes::writeBareSound(path(QStringLiteral("bare.ac3")), "ac3", "ac3"); }, false},
        {"bare.eac3", [&] { return MediaShapes::writeBareSound(path(QStringLiteral("bare.eac3")), "eac3", "eac3"); }, false},
        {"bare.dts", [&] { return MediaShapes::writeBareSound(path(QStringLiteral("bare.dts")), "dts", "dca"); }, false},
        {"bare.thd", [&] { return MediaShapes::writeBareSound(path(QStringLiteral("bare.thd")), "truehd", "truehd"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.make();
        ASSERT_FALSE(file.isEmpty());
        const auto probed = Media::probe(file);
        ASSERT_TRUE(probed.has_value()) << probed.error().description().toStdString();
        if (c.pictures) {
            ASSERT_TRUE(probed->hasVideo());
            MediaFrameRequest request;
            request.seconds = 0.1;
            const auto frame = Media::grabFrame(file, request);
            EXPECT_TRUE(frame.has_value()) << frame.error().description().toStdString();
            if (QString::fromLatin1(c.name) == QLatin1String("turned.mp4")) {
                EXPECT_EQ(probed->firstVideo()->displaySize, QSize(48, 64));
            }
        } else {
            ASSERT_TRUE(probed->hasAudio());
            const auto sound = Media::decodeAudio(file, {});
            ASSERT_TRUE(sound.has_value()) << sound.error().description().toStdString();
            EXPECT_GT(sound->durationSeconds(), 0.03);
        }
        QFile::remove(file);
    }
}

// A clip is admitted by what decoding its pictures holds, not by their size alone: the 8K clips of
// phones (4:2:0, 8 bits) and of mirrorless cameras (8K DCI, 4:2:2, 10 bits) are taken with their
// pictures' bytes, and 8K at 4:4:4, at 12 bits or with alpha, which a decoder holds several of
// past any film's memory (and 6K ProRes 4444 with alpha), is refused at its first open with what
// its pictures are.
TEST_F(MediaAdmissionTest, picturesAreAdmittedByTheBytesTheirDecodingHolds)
{
    struct Case {
        const char* name;
        const char* encoder;
        const char* format;
        QSize size;
        const char* refusal;  // none: taken
        qint64 pictureBytes;
    };
    const Case cases[] = {
        {"8K phone.mp4", "libx265", "yuv420p", QSize(7680, 4320), nullptr, qint64(7680) * 4320 * 3 / 2},
        {"8K DCI camera.mov", "libx265", "yuv422p10le", QSize(8192, 4320), nullptr, qint64(8192) * 4320 * 4},
        {"8K 4:4:4 12-bit.mov", "libx265", "yuv444p12le", QSize(8192, 4320),
         "its pictures are 8192 × 4320 in 4:4:4 at 12 bits, more than a film decodes", 0},
        // FFmpeg's ProRes encoders cannot be given the room an 8K picture of 4444 needs here; 6K
        // with alpha is past the bound too.
        {"6K ProRes 4444.mov", "prores_ks", "yuva444p10le", QSize(6144, 3240), "6144 × 3240 in 4:4:4 with alpha at", 0},
        {"8K H.264 4:4:4 10-bit.mov", "libx264", "yuv444p10le", QSize(8192, 4320),
         "its pictures are 8192 × 4320 in 4:4:4 at 10 bits, more than a film decodes", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncodedClip clip;
        clip.encoder = c.encoder;
        clip.pixelFormat = c.format;
        clip.muxer = QByteArray(c.name).endsWith(".mp4") ? "mp4" : "mov";
        clip.stretches = {Stretch{c.size, 2}};
        if (QByteArray(c.encoder) == "libx265")
            clip.options = {{"preset", "ultrafast"}, {"x265-params", "log-level=error"}};
        else if (QByteArray(c.encoder) == "libx264")
            clip.options = {{"preset", "ultrafast"}};
        const QString file = encoded(c.name, clip);
        ASSERT_FALSE(file.isEmpty());
        const auto probed = Media::probe(file);
        if (!c.refusal) {
            ASSERT_TRUE(probed.has_value()) << probed.error().description().toStdString();
            ASSERT_TRUE(probed->hasVideo());
            EXPECT_EQ(probed->firstVideo()->pictureBytes, c.pictureBytes);
        } else {
            ASSERT_FALSE(probed.has_value());
            EXPECT_TRUE(probed.error().detail.contains(QString::fromUtf8(c.refusal))) << probed.error().detail.toStdString();
            EXPECT_EQ(Media::grabFrame(file, {}).error().detail, probed.error().detail);
        }
        QFile::remove(file);
    }
}

// A file written in place after the reader's look and before its answer is not admitted as
// what the reader saw: the program takes the file's identity again from its own descriptor.
TEST_F(MediaAdmissionTest, aFileChangedAfterTheReadersLookIsRefused)
{
    // Copied by libavformat, not written by this program: the reader reads it first.
    const QString file = MediaFixtures::writeClipAs(path(QStringLiteral("changed.mp4")), "mp4");
    ASSERT_FALSE(file.isEmpty());
    // The reader reads the file as it is, then the file's mode changes, and with it its change
    // time, before the answer reaches the program.
    const QTemporaryDir scripts(TestFixtures::scriptFolder() + QStringLiteral("/XXXXXX"));
    ASSERT_TRUE(scripts.isValid());
    const QString reader = scripts.filePath(QStringLiteral("reader-then-change.sh"));
    {
        QFile script(reader);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nanswer=$('%1' \"$1\")\ncode=$?\nsleep 0.05\nchmod 600 \"$1\"\n"
                                    "printf '%s' \"$answer\"\nexit $code\n")
                         .arg(TestFixtures::mediaReadProgram())
                         .toUtf8());
    }
    ASSERT_TRUE(QFile::setPermissions(reader, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    MediaReadProcess::useProgram(reader);
    auto opened = OpenedFile::open(file);
    ASSERT_TRUE(opened.has_value());
    const auto admitted = MediaReadProcess::admit(*opened);
    MediaReadProcess::useProgram(TestFixtures::mediaReadProgram());
    ASSERT_FALSE(admitted.has_value());
    EXPECT_EQ(admitted.error().detail, QStringLiteral("it changed while it was read"));
    EXPECT_FALSE(AdmittedMedia::isAdmitted(opened->identity()));
    EXPECT_TRUE(Media::probe(file).has_value()) << "read again as it is now";
}

// A sound whose channels change part way is read whole: each form goes through a resampler made
// for it, never one that reads planes the frame does not have.
TEST_F(MediaAdmissionTest, aSoundWhoseChannelsChangePartWayIsReadWhole)
{
    const QString file = MediaShapes::writeAacOfChangingChannels(path(QStringLiteral("stereo then mono.aac")));
    ASSERT_FALSE(file.isEmpty());
    MediaAudioRequest request;
    request.channels = 2;
    const auto sound = Media::decodeAudio(file, request);
    ASSERT_TRUE(sound.has_value()) << sound.error().description().toStdString();
    EXPECT_NEAR(sound->durationSeconds(), 2.0, 0.1);
    // The mono second comes out on both channels.
    const qsizetype late = sound->frameCount() * 3 / 4;
    float loudest = 0;
    for (qsizetype i = late; i < late + 4800; ++i)
        loudest = std::max(loudest, std::abs(sound->samples[size_t(i) * 2 + 1]));
    EXPECT_GT(loudest, 0.2f);
}

// The decoder holds what it reads to the same bounds itself, for samples no index told of at the
// open (fragments read later): a file admitted without its reader's look (as one this program
// wrote is) whose samples crowd into one second stops with its reason.
TEST_F(MediaAdmissionTest, theDecoderHoldsSamplesItReadsToTheSameBounds)
{
    const QString file = encoded("crowded.mov", mjpegClip(1300, 2000));
    ASSERT_FALSE(file.isEmpty());
    auto opened = OpenedFile::open(file);
    ASSERT_TRUE(opened.has_value());
    AdmittedMedia::admit(opened->identity());
    auto reader = MediaFrameReader::open(file);
    ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
    MediaFrameRequest late;
    late.seconds = 0.64;
    const auto frame = (*reader)->frame(late);
    ASSERT_FALSE(frame.has_value());
    EXPECT_EQ(frame.error().detail, QStringLiteral("it holds more samples in one second than any clip or sound file plays"));
}
