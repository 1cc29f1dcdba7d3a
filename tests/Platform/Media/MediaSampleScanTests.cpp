#include "Platform/Media/AdmittedMedia.h"
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Media/MediaSampleScan.h"
#include "Platform/Files/OpenedFile.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>

using MediaShapes::EncodedClip;
using MediaShapes::Stretch;

namespace {

class MediaSampleScanTest : public MediaFixtures::ClipFolderTest {
protected:
    void SetUp() override { AdmittedMedia::forgetAll(); }
    void TearDown() override { AdmittedMedia::forgetAll(); }
};

// The two samples libx264 makes of `size`: a key picture and one that follows it.
bool encodeKeyAndFollower(QSize size, AVCodecParameters* parameters, QByteArray& key, QByteArray& follower)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    MediaFFmpeg::CodecPtr encoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!encoder)
        return false;
    encoder->width = size.width();
    encoder->height = size.height();
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, 30};
    encoder->gop_size = 1000;
    encoder->max_b_frames = 0;
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "ultrafast", 0);
    const int opened = avcodec_open2(encoder.get(), codec, &options);
    av_dict_free(&options);
    if (opened < 0 || avcodec_parameters_from_context(parameters, encoder.get()) < 0)
        return false;
    MediaFFmpeg::PacketPtr packet = MediaFFmpeg::makePacket();
    QList<QByteArray> made;
    for (int i = 0; i <= 2; ++i) {
        MediaFFmpeg::FramePtr frame;
        if (i < 2) {
            frame = MediaFFmpeg::makeFrame();
            frame->format = AV_PIX_FMT_YUV420P;
            frame->width = size.width();
            frame->height = size.height();
            if (av_frame_get_buffer(frame.get(), 0) < 0)
                return false;
            for (int plane = 0; plane < 3; ++plane)
                std::memset(frame->data[plane], 60 + 40 * i + plane,
                            size_t(frame->linesize[plane]) * (plane == 0 ? size.height() : size.height() / 2));
            frame->pts = i;
        }
        if (avcodec_send_frame(encoder.get(), frame.get()) < 0)
            return false;
        while (avcodec_receive_packet(encoder.get(), packet.get()) == 0) {
            made.append(QByteArray(reinterpret_cast<const char*>(packet->data), packet->size));
            av_packet_unref(packet.get());
        }
    }
    if (made.size() < 2)
        return false;
    key = made[0];
    follower = made[1];
    return true;
}

// A MOV of `pictures` H.264 samples at 30 a second, a key picture every `keyEvery` of them and
// the pictures between them all one repeated sample: long runs between key pictures at any size,
// at the cost of a few bytes a picture.
QString writeKeyPictureRuns(const QString& path, QSize size, int pictures, int keyEvery, int perSecond = 30)
{
    const MediaFFmpeg::QuietLog quiet;
    AVFormatContext* raw = nullptr;
    const QByteArray target = QFile::encodeName(path);
    if (avformat_alloc_output_context2(&raw, nullptr, "mov", target.constData()) < 0)
        return {};
    MediaFFmpeg::OutputPtr out(raw);
    AVStream* stream = avformat_new_stream(out.get(), nullptr);
    QByteArray key, follower;
    if (!stream || !encodeKeyAndFollower(size, stream->codecpar, key, follower))
        return {};
    stream->time_base = AVRational{1, perSecond};
    if (avio_open(&out->pb, target.constData(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out.get(), nullptr) < 0)
        return {};
    MediaFFmpeg::PacketPtr packet = MediaFFmpeg::makePacket();
    for (int i = 0; i < pictures; ++i) {
        const QByteArray& bytes = i % keyEvery == 0 ? key : follower;
        if (av_new_packet(packet.get(), int(bytes.size())) < 0)
            return {};
        std::memcpy(packet->data, bytes.constData(), size_t(bytes.size()));
        packet->flags = i % keyEvery == 0 ? AV_PKT_FLAG_KEY : 0;
        packet->pts = packet->dts = av_rescale_q(i, AVRational{1, perSecond}, stream->time_base);
        packet->duration = av_rescale_q(1, AVRational{1, perSecond}, stream->time_base);
        packet->stream_index = 0;
        if (av_write_frame(out.get(), packet.get()) < 0)
            return {};
        av_packet_unref(packet.get());
    }
    return av_write_trailer(out.get()) >= 0 ? path : QString();
}

}  // namespace

// A clip whose first pictures are small and whose later samples declare larger ones (as two
// clips joined by stream copy are) is admitted by its largest picture, whatever codec carries the
// pictures: the later size is read from parameter sets (H.264, HEVC), sequence headers (AV1,
// MPEG-2), video object layers (MPEG-4) or frame headers (ProRes, MJPEG, VP9), and a clip that
// grows and then shrinks is still admitted by its largest. Its pictures decode whole,
// in this program and in the reader program; one that grows past any clip's size is refused
// saying its largest.
TEST_F(MediaSampleScanTest, aClipWhoseLaterSamplesDeclareLargerPicturesIsAdmittedByTheLargest)
{
    struct Case {
        const char* name;
        const char* encoder;
        const char* pixelFormat;
        QMap<QByteArray, QByteArray> options;
        bool optional;  // an encoder this machine's FFmpeg may lack
        // The later samples' sampling and depth, at the first ones' size: none, they grow.
        const char* laterFormat = nullptr;
        bool shrinksAfter = false;  // a last stretch smaller again
    };
    const QList<Case> cases = {
        {"h264.mov", "libx264", "yuv420p", {{"preset", "ultrafast"}}, false},
        {"h264 from 4:2:0 to 4:2:2 at 10 bits.mov", "libx264", "yuv420p", {{"preset", "ultrafast"}}, false, "yuv422p10le"},
        {"hevc from 4:2:0 to 4:2:2 at 10 bits.mov", "libx265", "yuv420p",
         {{"preset", "ultrafast"}, {"x265-params", "log-level=error"}}, true, "yuv422p10le"},
        {"hevc.mov", "libx265", "yuv420p", {{"preset", "ultrafast"}, {"x265-params", "log-level=error"}}, true},
        {"prores.mov", "prores_ks", "yuv422p10le", {}, false},
        {"mjpeg.mov", "mjpeg", "yuvj420p", {}, false},
        {"mpeg4.mp4", "mpeg4", "yuv420p", {}, false},
        {"mpeg2.mp4", "mpeg2video", "yuv420p", {}, false, nullptr, true},
        {"vp9.mp4", "libvpx-vp9", "yuv420p", {{"deadline", "realtime"}, {"cpu-used", "8"}}, true},
        {"av1.mp4", "libaom-av1", "yuv420p", {{"cpu-used", "8"}, {"usage", "realtime"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncodedClip clip;
        clip.encoder = c.encoder;
        clip.pixelFormat = c.pixelFormat;
        clip.options = c.options;
        clip.muxer = QByteArray(c.name).endsWith(".mp4") ? "mp4" : "mov";
        const QSize later = c.laterFormat ? QSize(160, 90) : QSize(320, 180);
        clip.stretches = {Stretch{QSize(160, 90), 6}, Stretch{later, 4, c.laterFormat}};
        if (c.shrinksAfter)
            clip.stretches.append(Stretch{QSize(160, 120), 4});
        const QString file = MediaShapes::encodeClip(path(QString::fromLatin1(c.name)), clip);
        if (file.isEmpty() && c.optional)
            continue;
        ASSERT_FALSE(file.isEmpty());
        const auto probed = Media::probe(file);
        ASSERT_TRUE(probed.has_value()) << probed.error().description().toStdString();
        ASSERT_TRUE(probed->hasVideo());
        EXPECT_EQ(probed->firstVideo()->codedSize, later);
        // 4:2:2 at 10 bits: two planes' worth of samples, two bytes each.
        EXPECT_GE(probed->firstVideo()->pictureBytes, c.laterFormat ? 160 * 90 * 4 : 320 * 180);

        MediaFrameRequest late;
        late.seconds = 0.8;
        late.maxSize = QSize(320, 320);
        // In this program, and in the reader program with its first run where the clip grows.
        for (const MediaDecodingPlace& place : {MediaDecodingPlace{}, MediaDecodingPlace{QSize(320, 320), 0, 2}}) {
            auto reader = MediaFrameReader::open(file, 2, {}, place);
            ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
            const auto frame = (*reader)->frame(late);
            ASSERT_TRUE(frame.has_value()) << frame.error().description().toStdString();
            EXPECT_NEAR((*reader)->pickedSeconds(), 0.8, 0.01);
        }
    }

    // Past the largest side any clip has, it is refused by what it grows to.
    EncodedClip wide;
    wide.encoder = "mjpeg";
    wide.pixelFormat = "yuvj420p";
    wide.stretches = {Stretch{QSize(16, 16), 3}, Stretch{QSize(8400, 16), 3}};
    const QString file = MediaShapes::encodeClip(path(QStringLiteral("wide.mov")), wide);
    ASSERT_FALSE(file.isEmpty());
    const auto refused = Media::probe(file);
    ASSERT_FALSE(refused.has_value()) << refused->firstVideo()->codedSize.width();
    EXPECT_EQ(refused.error().detail, QStringLiteral("its pictures grow part way to 8400 × 16, no size a clip has"));

    // Past what a film decodes, a change of sampling and depth at one size is named as such.
    EncodedClip deeper;
    deeper.encoder = "libx265";
    deeper.options = {{"preset", "ultrafast"}, {"x265-params", "log-level=error"}};
    deeper.stretches = {Stretch{QSize(8192, 4320), 2}, Stretch{QSize(8192, 4320), 2, "yuv444p12le"}};
    const QString deep = MediaShapes::encodeClip(path(QStringLiteral("8K from 4:2:0 to 4:4:4 at 12 bits.mov")), deeper);
    if (!deep.isEmpty()) {
        const auto probedDeep = Media::probe(deep);
        ASSERT_FALSE(probedDeep.has_value());
        EXPECT_EQ(probedDeep.error().detail,
                  QStringLiteral("its pictures change part way from 4:2:0 at 8 bits to 4:4:4 at 12 bits at 8192 × 4320, "
                                 "more than a film decodes"));
    }
}

// A seek decodes every picture since the key picture before it: a clip whose key pictures lie
// further apart than any camera, phone, recorder or encoder's defaults put them is refused with
// how far apart they are, and footage at the far end of what is real is taken.
TEST_F(MediaSampleScanTest, keyPicturesTooFarApartAreRefusedAndRealIntervalsTaken)
{
    struct Case {
        const char* name;
        QSize size;
        int pictures;
        int keyEvery;
        const char* refusal;  // none: taken
        int perSecond = 30;   // the rate the samples' own times go at
    };
    const Case cases[] = {
        {"one key picture in 400 s of 1080p.mov", QSize(1920, 1080), 12000, 12000,
         "it has only one key picture every 400 s, more pictures than a seek in it may decode"},
        {"libx264's default interval at 4K.mov", QSize(3840, 2160), 500, 250, nullptr},
        {"10 s of 1080p at 60 a second.mov", QSize(1920, 1080), 1200, 600, nullptr},
        {"a minute of 480p with one key picture.mov", QSize(640, 480), 1800, 1800, nullptr},
        {"twenty minutes of 320x240 with one key picture.mov", QSize(320, 240), 36000, 36000,
         "it has only one key picture every 1200 s, more pictures than a seek in it may decode"},
        // The samples' times say how far apart the key pictures are, not the count of pictures.
        {"12000 pictures of 1080p in 40 s with one key picture.mov", QSize(1920, 1080), 12000, 12000,
         "it has only one key picture every 40 s, more pictures than a seek in it may decode", 300},
        {"1000 pictures of 1080p in 0.9 s with one key picture.mov", QSize(1920, 1080), 1000, 1000,
         "it has 1000 pictures from one key picture to the next, more than a seek in it may decode", 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeKeyPictureRuns(path(QString::fromLatin1(c.name)), c.size, c.pictures, c.keyEvery, c.perSecond);
        ASSERT_FALSE(file.isEmpty());
        const auto probed = Media::probe(file);
        if (!c.refusal) {
            EXPECT_TRUE(probed.has_value()) << probed.error().description().toStdString();
        } else {
            ASSERT_FALSE(probed.has_value());
            EXPECT_TRUE(probed.error().detail.startsWith(QLatin1String(c.refusal))) << probed.error().detail.toStdString();
        }
        QFile::remove(file);
    }
}

// Damage that garbles a stretch of samples takes their key flags with it where the demuxer reads
// them through a parser; the file's index still names them key pictures, and a seek starts from
// them as from any other: the clip is taken, not refused for one key picture in ten seconds.
TEST_F(MediaSampleScanTest, keyPicturesAreTheOnesTheIndexNamesThroughGarbledSamples)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const QString plain = path(QStringLiteral("plain.mp4"));
    QProcess make;
    make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                        QStringLiteral("-i"), QStringLiteral("testsrc2=size=3840x2160:rate=30:d=12"), QStringLiteral("-c:v"),
                        QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-g"),
                        QStringLiteral("30"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), plain});
    ASSERT_TRUE(make.waitForFinished(120000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    ASSERT_TRUE(Media::probe(plain).has_value());

    // Every sample from 1 s to 11.5 s garbled in place: 315 pictures between whole key pictures,
    // more than a seek at 4K may decode.
    QByteArray bytes;
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    AVFormatContext* raw = nullptr;
    const QByteArray name = QFile::encodeName(plain);
    ASSERT_GE(avformat_open_input(&raw, name.constData(), nullptr, nullptr), 0);
    MediaFFmpeg::PacketPtr packet = MediaFFmpeg::makePacket();
    int garbled = 0;
    while (av_read_frame(raw, packet.get()) >= 0) {
        const double seconds = MediaFFmpeg::seconds(packet->pts, raw->streams[packet->stream_index]->time_base);
        if (seconds >= 1.0 && seconds < 11.5 && packet->pos >= 0 && packet->pos + packet->size <= bytes.size()) {
            std::memset(bytes.data() + packet->pos, 0xA5, size_t(packet->size));
            ++garbled;
        }
        av_packet_unref(packet.get());
    }
    avformat_close_input(&raw);
    ASSERT_GT(garbled, 300);
    const QString damaged = path(QStringLiteral("garbled.mp4"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const auto probed = Media::probe(damaged);
    EXPECT_TRUE(probed.has_value()) << probed.error().description().toStdString();
}

// The reader's processor time grows with the samples its scan reads: the scan tells how many it has
// read as it goes and at the end, and what they earn reaches past what 15 minutes of 60 frames a
// second fragmented at every frame cost FFmpeg's demuxer (6 s on a busy machine), within a cap.
TEST_F(MediaSampleScanTest, theScanEarnsProcessorTimeByTheSamplesItReads)
{
    const QString file = writeKeyPictureRuns(path(QStringLiteral("runs.mov")), QSize(64, 48), 3000, 30);
    ASSERT_FALSE(file.isEmpty());
    auto opened = OpenedFile::open(file);
    ASSERT_TRUE(opened.has_value());
    auto input = MediaFFmpeg::openOpenedInput(std::move(*opened));
    ASSERT_TRUE(input.has_value()) << input.error().description().toStdString();
    QList<qint64> heard;
    const MediaSampleScan::Outcome outcome = MediaSampleScan::scan(input->get(), [&](qint64 samples) { heard.append(samples); });
    EXPECT_FALSE(outcome.refusal.has_value());
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(heard, (QList<qint64>{1024, 2048, 3000}));

    EXPECT_EQ(MediaReadProcess::scanProcessorSeconds(0), 0);
    EXPECT_GE(MediaReadProcess::scanProcessorSeconds(10'000), 5);
    EXPECT_GT(MediaReadProcess::scanProcessorSeconds(54'000), 6);
    EXPECT_EQ(MediaReadProcess::scanProcessorSeconds(qint64(1) << 40), MediaReadProcess::kMostScanProcessorSeconds);
    const LimitedProcess::Limits limits = MediaReadProcess::limitsFor(8 << 20);
    EXPECT_EQ(limits.processorSeconds,
              MediaReadProcess::openProcessorSeconds(8 << 20) + MediaReadProcess::kMostScanProcessorSeconds);
}
