#include "Platform/Files/StagedFile.h"
#include "Platform/FrameBudget.h"
#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaAudioReader.h"
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaWindowReader.h"
#include "Platform/Media/MediaWriter.h"
#include "Platform/Tasks.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <numbers>
#include <stop_token>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

using MediaTest = MediaFixtures::ClipFolderTest;

MediaFrameRequest at(double seconds, std::optional<double> tolerance = std::nullopt)
{
    MediaFrameRequest request;
    request.seconds = seconds;
    request.tolerance = tolerance;
    return request;
}

MediaFrameRequest fitting(QSize box, bool allowUpscale = false)
{
    MediaFrameRequest request;
    request.maxSize = box;
    request.allowUpscale = allowUpscale;
    return request;
}

MediaAudioRequest audioAs(int rate, int channels, double start = 0, std::optional<double> length = std::nullopt)
{
    MediaAudioRequest request;
    request.sampleRate = rate;
    request.channels = channels;
    request.startSeconds = start;
    request.lengthSeconds = length;
    return request;
}

int greyAt(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

bool isRedFrame(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

TEST_F(MediaTest, probeReadsStreamsDurationAndCreationTime)
{
    MediaFixtures::ClipOptions options;
    options.metadata.insert(QStringLiteral("creation_time"), QStringLiteral("2024-03-05T14:14:00Z"));
    const QString file = clip(QStringLiteral("a.mp4"), options);
    const auto info = Media::probe(file);
    ASSERT_TRUE(info) << info.error().description().toStdString();

    EXPECT_TRUE(info->hasVideo());
    EXPECT_TRUE(info->hasAudio());
    EXPECT_NEAR(info->durationSeconds, 1.0, 0.1);
    ASSERT_TRUE(info->creationTime);
    EXPECT_EQ(*info->creationTime, QDateTime(QDate(2024, 3, 5), QTime(14, 14), QTimeZone::utc()));

    const MediaStreamInfo* video = info->firstVideo();
    EXPECT_EQ(video->codec, QStringLiteral("h264"));
    EXPECT_EQ(video->displaySize, QSize(64, 48));
    EXPECT_EQ(video->rotation, 0);
    EXPECT_DOUBLE_EQ(video->frameRate, 10.0);
    EXPECT_EQ(video->frameCount, 10);
    // The picture's own data rate, well below the whole file's, which the sound dominates.
    EXPECT_GT(video->bitRate, 0);
    EXPECT_LT(double(video->bitRate), double(QFileInfo(file).size()) * 8 / info->durationSeconds / 2);
    const MediaStreamInfo* audio = info->firstAudio();
    EXPECT_EQ(audio->codec, QStringLiteral("aac"));
    EXPECT_EQ(audio->sampleRate, 48000);
    EXPECT_EQ(audio->channels, 2);
}

TEST_F(MediaTest, probeAppliesTheRotationToTheDisplaySize)
{
    for (int rotation : {90, 180, 270}) {
        MediaFixtures::ClipOptions options;
        options.rotation = rotation;
        options.audioSampleRate = 0;
        const auto info = Media::probe(clip(QStringLiteral("r%1.mp4").arg(rotation), options));
        ASSERT_TRUE(info);
        const MediaStreamInfo* video = info->firstVideo();
        EXPECT_EQ(video->rotation, rotation);
        EXPECT_EQ(video->codedSize, QSize(64, 48));
        EXPECT_EQ(video->displaySize, rotation == 180 ? QSize(64, 48) : QSize(48, 64)) << rotation;
    }
}

TEST_F(MediaTest, coverPictureIsNotAVideoTrack)
{
    const QString file = MediaFixtures::writeAudioWithCover(path(QStringLiteral("song.mp4")));
    ASSERT_FALSE(file.isEmpty());
    const auto info = Media::probe(file);
    ASSERT_TRUE(info) << info.error().description().toStdString();
    EXPECT_FALSE(info->hasVideo());
    EXPECT_FALSE(info->displaySize());
    EXPECT_TRUE(info->hasAudio());
    EXPECT_TRUE(std::ranges::any_of(info->streams, [](const MediaStreamInfo& s) {
        return s.kind == MediaStreamInfo::Kind::coverPicture;
    }));

    const auto reader = MediaFrameReader::open(file);
    ASSERT_FALSE(reader);
    EXPECT_EQ(reader.error().code, MediaError::Code::noVideoTrack);
}

TEST_F(MediaTest, probeFailsOnMissingAndNonMediaFiles)
{
    QFile text(path(QStringLiteral("notes.mp4")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a film\n");
    text.close();
    for (const QString& file : {path(QStringLiteral("missing.mp4")), text.fileName()}) {
        const auto info = Media::probe(file);
        ASSERT_FALSE(info) << file.toStdString();
        EXPECT_EQ(info.error().code, MediaError::Code::openFailed);
        EXPECT_FALSE(info.error().description().isEmpty());
    }
}

TEST_F(MediaTest, probeAllAnswersEachFileInItsPlace)
{
    MediaFixtures::ClipOptions options;
    options.audioSampleRate = 0;
    QList<QString> files;
    for (int i = 0; i < 12; ++i) {
        options.rotation = i % 2 ? 90 : 0;
        files.append(i % 4 == 3 ? path(QStringLiteral("missing%1.mp4").arg(i))
                                : clip(QStringLiteral("p%1.mp4").arg(i), options));
    }
    const auto answers = Media::probeAll(files);
    ASSERT_EQ(answers.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const auto alone = Media::probe(files[i]);
        ASSERT_EQ(answers[i].has_value(), alone.has_value());
        if (alone)
            EXPECT_EQ(*answers[i], *alone);
        else
            EXPECT_EQ(answers[i].error().path, files[i]);
    }

    std::stop_source stopped;
    stopped.request_stop();
    for (const auto& answer : Media::probeAll(files, stopped.get_token()))
        EXPECT_FALSE(answer);
    EXPECT_TRUE(Media::probeAll({}).isEmpty());
}

// A card or a folder may hold any file under a clip's name: only the containers and picture
// formats of clips and sound files are read, so the rest fails as a file that cannot be read
// before a parser the program never needs looks at it, named for what its first bytes say it is.
TEST_F(MediaTest, onlyTheFormatsOfClipsAndSoundFilesAreRead)
{
    const struct {
        const char* muxer;
        QString reason;
    } cases[] = {
        {"nut", QString::fromLatin1(MediaFFmpeg::kNotReadableFormat)},
        {"flv", QStringLiteral("it is an FLV clip, which this program does not read")},
        {"matroska", QStringLiteral("it is an MKV clip, which this program does not read")},
        {"mpegts", QStringLiteral("it is an MPEG-TS clip, which this program does not read")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.muxer);
        const QString file = MediaFixtures::writeClipAs(path(QString::fromLatin1(c.muxer) + QStringLiteral(".mp4")), c.muxer);
        ASSERT_FALSE(file.isEmpty());
        const auto info = Media::probe(file);
        ASSERT_FALSE(info.has_value());
        EXPECT_EQ(info.error().code, MediaError::Code::openFailed);
        EXPECT_EQ(info.error().detail, c.reason);
        EXPECT_EQ(Media::grabFrame(file, {}).error().detail, c.reason);
    }
    // A photo under a clip's name, and a clip whose index was never written.
    const QString photo = MediaFixtures::writeJpeg(path(QStringLiteral("photo.mov")), QSize(32, 24));
    EXPECT_EQ(Media::probe(photo).error().detail, QStringLiteral("it is a JPEG photo, not a clip or a sound file"));
    const QString whole = MediaFixtures::writeClip(path(QStringLiteral("whole.mp4")));
    QFile cut(whole);
    ASSERT_TRUE(cut.open(QIODevice::ReadOnly));
    const QByteArray bytes = cut.readAll();
    cut.close();
    const qsizetype index = bytes.indexOf("moov");
    ASSERT_GT(index, 4);
    QFile unfinished(path(QStringLiteral("unfinished.mp4")));
    ASSERT_TRUE(unfinished.open(QIODevice::WriteOnly));
    unfinished.write(bytes.left(index - 4));
    unfinished.close();
    EXPECT_EQ(Media::probe(unfinished.fileName()).error().detail, QStringLiteral("it is an MP4 clip that is damaged or cut short"));

    const QString mov = MediaFixtures::writeClipAs(path(QStringLiteral("clip.mov")), "mov");
    ASSERT_FALSE(mov.isEmpty());
    const auto frame = Media::grabFrame(mov, {});
    EXPECT_TRUE(frame.has_value()) << frame.error().description().toStdString();

    // A container the program reads around pictures it does not: refused at its first open,
    // so it is never shown in a player and then failed in a film.
    const QString raw = MediaFixtures::writeRawVideoMov(path(QStringLiteral("raw.mov")));
    ASSERT_FALSE(raw.isEmpty());
    const auto probed = Media::probe(raw);
    ASSERT_FALSE(probed.has_value());
    EXPECT_EQ(probed.error().detail, QStringLiteral("its pictures are stored as uncompressed video, which this program does not decode: "
                                                       "save the clip again as H.264, HEVC or ProRes"));
    const auto refused = Media::grabFrame(raw, {});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().detail, probed.error().detail);
}

// No path may turn into a network address or another FFmpeg protocol.
TEST_F(MediaTest, urlsAndProtocolsAreRefusedEverywhere)
{
    const QStringList refused{QStringLiteral("http://127.0.0.1:9/a.mp4"), QStringLiteral("concat:/tmp/a.mp4|/tmp/b.mp4"),
                              QStringLiteral("pipe:0"), QStringLiteral("file:/etc/hostname"),
                              QStringLiteral("tcp://127.0.0.1:9"), QString()};
    for (const QString& url : refused) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(Media::probe(url).error().code, MediaError::Code::refusedPath);
        EXPECT_EQ(Media::grabFrame(url, {}).error().code, MediaError::Code::refusedPath);
        EXPECT_EQ(Media::decodeAudio(url, {}).error().code, MediaError::Code::refusedPath);
        MediaWriterSettings settings;
        settings.videoSize = QSize(64, 48);
        EXPECT_EQ(MediaWriter::create(url, settings).error().code, MediaError::Code::refusedPath);
    }
}

// A local file that points elsewhere (a playlist naming a web address) cannot reach out either.
TEST_F(MediaTest, filesReferringToTheNetworkNeverConnect)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);

    QFile playlist(path(QStringLiteral("list.m3u8")));
    ASSERT_TRUE(playlist.open(QIODevice::WriteOnly));
    playlist.write(QStringLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nhttp://127.0.0.1:%1/seg.ts\n"
                                  "#EXT-X-ENDLIST\n")
                       .arg(port)
                       .toUtf8());
    playlist.close();

    const auto info = Media::probe(playlist.fileName());
    EXPECT_FALSE(info && info->hasVideo());
    pollfd waiting{server, POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "something connected to the loopback server";
    ::close(server);
}

TEST_F(MediaTest, grabsTheNearestFrame)
{
    const QString file = clip(QStringLiteral("grey.mp4"));
    auto reader = MediaFrameReader::open(file);
    ASSERT_TRUE(reader);
    // Forward in order, then backwards (a seek), then past the end.
    const struct {
        double seconds;
        int frame;
    } cases[] = {{0.0, 0}, {0.31, 3}, {0.54, 5}, {0.56, 6}, {0.9, 9}, {0.2, 2}, {7.0, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto image = (*reader)->frame(at(c.seconds));
        ASSERT_TRUE(image) << image.error().description().toStdString();
        EXPECT_EQ(image->size(), QSize(64, 48));
        EXPECT_NEAR(greyAt(*image, 48, 36), MediaFixtures::frameGrey(c.frame), 8);
    }
}

TEST_F(MediaTest, notBeforeWalksEveryFrameOnceFromATime)
{
    // Three seconds, so that starting late seeks rather than decoding from the start.
    MediaFixtures::ClipOptions options;
    options.seconds = 3;
    const QString file = clip(QStringLiteral("walk.mp4"), options);
    auto reader = MediaFrameReader::open(file);
    ASSERT_TRUE(reader);
    MediaFrameRequest request = at(2.45);
    request.notBefore = true;
    QList<double> times;
    for (;;) {
        const auto image = (*reader)->frame(request);
        if (!image) {
            EXPECT_EQ(image.error().code, MediaError::Code::noFrame);
            break;
        }
        times.append((*reader)->pickedSeconds());
        request.seconds = times.last() + 1e-4;
    }
    ASSERT_EQ(times.size(), 5);
    for (qsizetype i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], 2.5 + 0.1 * double(i), 1e-6);
    // A time that is exactly a frame's picks that frame.
    request.seconds = 2.6;
    ASSERT_TRUE((*reader)->frame(request));
    EXPECT_NEAR((*reader)->pickedSeconds(), 2.6, 1e-6);
}

TEST_F(MediaTest, aSeekJustBeforeAKeyFrameStillFindsTheFramesBeforeIt)
{
    // A cut at 3 s starts a key frame there, with frames stored out of order around it: both
    // readers, starting just before the cut, must still give the last frame before it.
    const QString file = path(QStringLiteral("cut.mp4"));
    {
        MediaWriterSettings settings;
        settings.videoSize = QSize(64, 48);
        auto writer = MediaWriter::create(file, settings);
        ASSERT_TRUE(writer);
        QImage frame(64, 48, QImage::Format_ARGB32_Premultiplied);
        QRandomGenerator noise(7);
        for (int i = 0; i < 120; ++i) {
            if (i < 90) {
                frame.fill(QColor(40, 40, 40));
            } else {
                for (int y = 0; y < frame.height(); ++y)
                    for (int x = 0; x < frame.width(); ++x)
                        frame.setPixel(x, y, qRgb(int(noise.bounded(256)), 200, int(noise.bounded(256))));
            }
            ASSERT_TRUE((*writer)->addFrame(frame));
        }
        ASSERT_TRUE((*writer)->finish());
    }
    const double lastBeforeCut = 89.0 / 30;
    for (const double target : {2.94, 2.95, 2.96}) {
        SCOPED_TRACE(target);
        auto reader = MediaFrameReader::open(file);
        ASSERT_TRUE(reader);
        MediaFrameRequest request = at(target);
        request.notBefore = true;
        const auto image = (*reader)->frame(request);
        ASSERT_TRUE(image);
        EXPECT_NEAR((*reader)->pickedSeconds(), lastBeforeCut, 1e-6);
        EXPECT_NEAR(greyAt(*image, 32, 24), 40, 8);
    }
    auto window = MediaWindowReader::open(file);
    ASSERT_TRUE(window);
    const auto frames = (*window)->read(2.95, 3.05);
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), 3u);
    EXPECT_NEAR(frames->front().seconds(), lastBeforeCut, 1e-6);
}

TEST_F(MediaTest, frameOutsideTheToleranceIsAnError)
{
    const QString file = clip(QStringLiteral("grey.mp4"));
    const auto far = Media::grabFrame(file, at(3.0, 0.2));
    ASSERT_FALSE(far);
    EXPECT_EQ(far.error().code, MediaError::Code::noFrame);
    EXPECT_TRUE(Media::grabFrame(file, at(0.52, 0.05)));
}

TEST_F(MediaTest, framesComeBackUprightAndFitTheBox)
{
    MediaFixtures::ClipOptions options;
    options.rotation = 90;
    const QString file = clip(QStringLiteral("turned.mp4"), options);

    const auto upright = Media::grabFrame(file, at(0));
    ASSERT_TRUE(upright);
    ASSERT_EQ(upright->size(), QSize(48, 64));
    // The stored top-left quarter is red; a quarter turn clockwise puts it top right.
    EXPECT_TRUE(isRedFrame(upright->pixel(40, 8)));
    EXPECT_FALSE(isRedFrame(upright->pixel(8, 8)));
    EXPECT_FALSE(isRedFrame(upright->pixel(40, 56)));

    EXPECT_EQ(Media::grabFrame(file, fitting(QSize(24, 24)))->size(), QSize(18, 24));
    EXPECT_EQ(Media::grabFrame(file, fitting(QSize(480, 480)))->size(), QSize(48, 64));
    EXPECT_EQ(Media::grabFrame(file, fitting(QSize(480, 480), true))->size(), QSize(360, 480));
}

TEST_F(MediaTest, oneReaderGivesEachRequestItsOwnSizeAndTurn)
{
    // A reader keeps its scaler between frames: a request of another size or turn must not get
    // the picture shaped for the one before it.
    MediaFixtures::ClipOptions options;
    options.rotation = 90;
    const QString file = clip(QStringLiteral("turned.mp4"), options);
    auto reader = MediaFrameReader::open(file);
    ASSERT_TRUE(reader);
    const struct {
        double seconds;
        QSize box;
        bool stored;
        QSize size;
        QPoint red;  // inside the red quarter
        QPoint grey;
    } cases[] = {
        {0.0, {}, false, {48, 64}, {40, 8}, {8, 56}},
        {0.1, {}, false, {48, 64}, {40, 8}, {8, 56}},
        {0.2, {24, 24}, false, {18, 24}, {15, 3}, {3, 21}},
        {0.3, {}, true, {64, 48}, {8, 8}, {56, 40}},
        {0.4, {32, 32}, true, {32, 24}, {4, 4}, {28, 20}},
        {0.5, {}, false, {48, 64}, {40, 8}, {8, 56}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        MediaFrameRequest request = at(c.seconds);
        request.maxSize = c.box;
        request.storedOrientation = c.stored;
        const auto image = (*reader)->frame(request);
        ASSERT_TRUE(image) << image.error().description().toStdString();
        ASSERT_EQ(image->size(), c.size);
        EXPECT_TRUE(isRedFrame(image->pixel(c.red)));
        EXPECT_NEAR(greyAt(*image, c.grey.x(), c.grey.y()), MediaFixtures::frameGrey(int(std::lround(c.seconds * 10))), 8);
    }
}

TEST_F(MediaTest, aPickedFrameKeepsItsPictureWhileTheReaderDecodesOn)
{
    const QString file = clip(QStringLiteral("grey.mp4"));
    auto reader = MediaFrameReader::open(file, 2);
    ASSERT_TRUE(reader);
    MediaFrameRequest request = at(0.2);
    request.maxSize = QSize(32, 32);
    auto picked = (*reader)->pick(request);
    ASSERT_TRUE(picked);
    // The reader goes on, and past the end, before the earlier pick is converted on another thread.
    ASSERT_TRUE((*reader)->frame(at(0.7)));
    ASSERT_TRUE((*reader)->frame(at(5.0)));
    reader->reset();
    const auto image = std::async(std::launch::async, [&] { return picked->toImage(); }).get();
    ASSERT_TRUE(image) << image.error().description().toStdString();
    EXPECT_EQ(image->size(), QSize(32, 24));
    EXPECT_NEAR(greyAt(*image, 24, 18), MediaFixtures::frameGrey(2), 8);
}

TEST_F(MediaTest, decodesAudioResampledAndRemixed)
{
    const QString file = clip(QStringLiteral("tone.mp4"));
    const struct {
        int rate;
        int channels;
    } formats[] = {{48000, 2}, {22050, 1}, {44100, 2}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.rate);
        const auto audio = Media::decodeAudio(file, audioAs(f.rate, f.channels));
        ASSERT_TRUE(audio) << audio.error().description().toStdString();
        EXPECT_EQ(audio->channels, f.channels);
        EXPECT_NEAR(audio->durationSeconds(), 1.0, 0.05);
        const float peak = std::ranges::max(audio->samples, {}, [](float v) { return std::abs(v); });
        // Both channels carry the same tone; a mono downmix keeps its power, not its peak.
        EXPECT_NEAR(std::abs(peak), f.channels == 1 ? 0.5 * std::numbers::sqrt2 : 0.5, 0.08);
    }
}

TEST_F(MediaTest, decodesARangeOfAudio)
{
    const QString file = clip(QStringLiteral("tone.mp4"));
    const auto part = Media::decodeAudio(file, audioAs(48000, 2, 0.5, 0.25));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->frameCount(), 12000);
}

TEST_F(MediaTest, audioErrors)
{
    MediaFixtures::ClipOptions silent;
    silent.audioSampleRate = 0;
    EXPECT_EQ(Media::decodeAudio(clip(QStringLiteral("silent.mp4"), silent), {}).error().code,
              MediaError::Code::noAudioTrack);

    const QString file = clip(QStringLiteral("tone.mp4"));
    EXPECT_EQ(Media::decodeAudio(file, audioAs(0, 2)).error().code, MediaError::Code::invalidRequest);
    std::stop_source stop;
    stop.request_stop();
    const auto cancelled = Media::decodeAudio(file, {}, stop.get_token());
    ASSERT_FALSE(cancelled);
    EXPECT_TRUE(cancelled.error().isCancelled());
}

// Whatever the size of its pieces, a reader gives one after the other what decodeAudio gives
// for the same request, and nothing once that is done.
TEST_F(MediaTest, anAudioReadersPiecesMakeTheDecodedBuffer)
{
    const QString file = clip(QStringLiteral("tone.mp4"));
    const struct {
        MediaAudioRequest request;
        qsizetype piece;
    } cases[] = {
        {audioAs(48000, 2), 1000},            // to the end
        {audioAs(48000, 2, 0.3, 0.4), 777},   // a stretch from inside
        {audioAs(22050, 1, 0, 0.5), 4096},    // resampled and remixed, a piece past the end
        {audioAs(44100, 2, 0.2), 1},          // to the end, with what the resampler holds last
        {audioAs(48000, 2, 0.5, 0), 100},     // nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        const auto whole = Media::decodeAudio(file, c.request);
        ASSERT_TRUE(whole) << whole.error().description().toStdString();
        auto reader = MediaAudioReader::open(file, c.request);
        ASSERT_TRUE(reader) << reader.error().description().toStdString();
        EXPECT_EQ((*reader)->channels(), c.request.channels);
        std::vector<float> joined;
        for (;;) {
            const auto piece = (*reader)->read(c.piece);
            ASSERT_TRUE(piece) << piece.error().description().toStdString();
            const auto frames = qsizetype(piece->size()) / c.request.channels;
            ASSERT_LE(frames, c.piece);
            joined.insert(joined.end(), piece->begin(), piece->end());
            if (frames < c.piece)
                break;
        }
        EXPECT_EQ(joined, whole->samples);
        const auto after = (*reader)->read(c.piece);
        ASSERT_TRUE(after);
        EXPECT_TRUE(after->empty());
    }
}

TEST_F(MediaTest, anAudioReaderFailsAsDecodingDoes)
{
    MediaFixtures::ClipOptions silent;
    silent.audioSampleRate = 0;
    EXPECT_EQ(MediaAudioReader::open(clip(QStringLiteral("silent.mp4"), silent), {}).error().code,
              MediaError::Code::noAudioTrack);
    const QString file = clip(QStringLiteral("tone.mp4"));
    EXPECT_EQ(MediaAudioReader::open(file, audioAs(48000, 0)).error().code, MediaError::Code::invalidRequest);
    EXPECT_EQ(MediaAudioReader::open(file, audioAs(48000, 2, -1)).error().code, MediaError::Code::invalidRequest);

    // A stop asked between pieces ends the reading, and the reader stays stopped.
    auto reader = MediaAudioReader::open(file, {});
    ASSERT_TRUE(reader);
    ASSERT_TRUE((*reader)->read(4800));
    std::stop_source stop;
    stop.request_stop();
    for (int i = 0; i < 2; ++i) {
        const auto stopped = (*reader)->read(4800, i == 0 ? stop.get_token() : std::stop_token());
        ASSERT_FALSE(stopped);
        EXPECT_TRUE(stopped.error().isCancelled());
    }
}

TEST_F(MediaTest, writerMakesH264HighBt709WithTheIndexFirst)
{
    const QString file = clip(QStringLiteral("out.mp4"));
    AVFormatContext* input = nullptr;
    ASSERT_EQ(avformat_open_input(&input, QFile::encodeName(file).constData(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
    const AVCodecParameters* video = input->streams[0]->codecpar;
    EXPECT_EQ(video->codec_id, AV_CODEC_ID_H264);
    EXPECT_EQ(video->profile, FF_PROFILE_H264_HIGH);
    EXPECT_EQ(video->format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(video->color_primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(video->color_trc, AVCOL_TRC_BT709);
    EXPECT_EQ(video->color_space, AVCOL_SPC_BT709);
    avformat_close_input(&input);

    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const QByteArray all = bytes.readAll();
    ASSERT_GE(all.indexOf("moov"), 0);
    EXPECT_LT(all.indexOf("moov"), all.indexOf("mdat"));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.mp4")});
}

TEST_F(MediaTest, writerRejectsBadInputAndLeavesNothingWhenAbandoned)
{
    MediaWriterSettings odd;
    odd.videoSize = QSize(63, 48);
    EXPECT_EQ(MediaWriter::create(path(QStringLiteral("odd.mp4")), odd).error().code, MediaError::Code::invalidRequest);
    EXPECT_EQ(MediaWriter::create(path(QStringLiteral("none.mp4")), {}).error().code, MediaError::Code::invalidRequest);

    MediaWriterSettings settings;
    settings.videoSize = QSize(64, 48);
    settings.audioSampleRate = 48000;
    {
        auto writer = MediaWriter::create(path(QStringLiteral("dropped.mp4")), settings);
        ASSERT_TRUE(writer);
        EXPECT_EQ((*writer)->addFrame(QImage(32, 32, QImage::Format_RGB32)).error().code,
                  MediaError::Code::invalidRequest);
        const float halfFrame[] = {0.0f};
        EXPECT_EQ((*writer)->addAudio(halfFrame).error().code, MediaError::Code::invalidRequest);
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(Qt::gray);
        EXPECT_TRUE((*writer)->addFrame(frame));
    }
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The index's room at the front is kept for the frames announced: one more is refused, and
    // the film of those announced comes out whole, index first.
    MediaWriterSettings announced;
    announced.videoSize = QSize(64, 48);
    announced.expectedFrames = 3;
    auto writer = MediaWriter::create(path(QStringLiteral("three.mp4")), announced);
    ASSERT_TRUE(writer);
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(Qt::gray);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE((*writer)->addFrame(frame)) << i;
    EXPECT_EQ((*writer)->addFrame(frame).error().code, MediaError::Code::invalidRequest);
    ASSERT_TRUE((*writer)->finish());
    QFile three(path(QStringLiteral("three.mp4")));
    ASSERT_TRUE(three.open(QIODevice::ReadOnly));
    const QByteArray all = three.readAll();
    ASSERT_GE(all.indexOf("moov"), 0);
    EXPECT_LT(all.indexOf("moov"), all.indexOf("mdat"));
    const auto info = Media::probe(path(QStringLiteral("three.mp4")));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->firstVideo()->frameCount, 3);
}

TEST(MediaWriterThreadsTest, theEncoderTakesItsOwnPickUntilItsFramesWouldOutgrowTheirShare)
{
    struct Case {
        QSize size;
        int cores;
        int threads;
        qint64 heldBeside = 0;
    };
    const qint64 clips = FrameBudget::kClipDecodersBytes;
    const Case cases[] = {
        {QSize(1920, 1080), 1, 1},   {QSize(1920, 1080), 2, 3},   {QSize(1920, 1080), 8, 12},
        {QSize(1920, 1080), 15, 17}, {QSize(1920, 1080), 64, 17}, {QSize(1080, 1920), 64, 17},
        {QSize(2560, 1440), 64, 7},  {QSize(3840, 2160), 64, 3},  {QSize(7680, 4320), 64, 2},
        {QSize(640, 360), 64, 11},  // two rows of blocks a thread
        // A film that plays clips gives its decoders room where memory, not cores, sets the count.
        {QSize(1920, 1080), 8, 12, clips}, {QSize(1920, 1080), 15, 14, clips}, {QSize(1920, 1080), 64, 14, clips},
        {QSize(3840, 2160), 64, 3, clips}, {QSize(1920, 1080), 64, 2, qint64(1) << 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaWriter::encoderThreads(c.size, c.cores, c.heldBeside), c.threads)
            << c.size.width() << "x" << c.size.height() << " on " << c.cores << " beside " << c.heldBeside;
}

// What a film's clips' decoders hold comes from the encoder's share by their size and depth: two
// grainy 1080p clips' fit the share the budget keeps for them, so such a film's encoder keeps its
// fourteen threads, where one 4K decoder at 10 bits leaves it a few.
TEST(MediaWriterThreadsTest, largerClipsDecodersTakeTheirRoomFromTheEncoder)
{
    const QSize hd(1920, 1080);
    const qint64 hdClip = FrameBudget::clipDecoderBytes(hd, 8, 4);
    const qint64 fourK = FrameBudget::clipDecoderBytes(QSize(3840, 2160), 8, 4);
    const qint64 fourKDeep = FrameBudget::clipDecoderBytes(QSize(3840, 2160), 10, 4);
    EXPECT_GT(fourKDeep, fourK);
    EXPECT_GT(FrameBudget::clipDecoderBytes(hd, 8, 8), hdClip);
    EXPECT_EQ(FrameBudget::clipDecodersHeld(2 * hdClip, 4), FrameBudget::kClipDecodersBytes);
    EXPECT_EQ(MediaWriter::encoderThreads(hd, 15, FrameBudget::clipDecodersHeld(2 * hdClip, 4)), 14);
    const int besideFourK = MediaWriter::encoderThreads(hd, 15, FrameBudget::clipDecodersHeld(fourK, 4));
    const int besideFourKDeep = MediaWriter::encoderThreads(hd, 15, FrameBudget::clipDecodersHeld(fourKDeep, 4));
    EXPECT_LT(besideFourK, 14);
    EXPECT_LT(besideFourKDeep, besideFourK);
    EXPECT_GE(besideFourKDeep, 2);
    // A 4K decoder's frame threads past four hold their pictures' tables as well.
    const qint64 fourKPicture = FrameBudget::storedPictureBytes(QSize(3840, 2160), 8);
    EXPECT_EQ(FrameBudget::dwarfingClipDecoderBytes(fourKPicture, 4), fourK);
    EXPECT_EQ(FrameBudget::dwarfingClipDecoderBytes(fourKPicture, 2), FrameBudget::clipDecoderBytes(fourKPicture, 2));
    EXPECT_EQ(FrameBudget::dwarfingClipDecoderBytes(fourKPicture, 6) - fourK, 4 * fourKPicture);
}

TEST(MediaWriterThreadsTest, theLookaheadGetsWhatX264GivesItAtItsOwnPickWhateverMemoryLeavesTheFrameThreads)
{
    struct Case {
        QSize size;
        int cores;
        int threads;
    };
    const Case cases[] = {
        {QSize(1920, 1080), 1, 1},  {QSize(1920, 1080), 2, 1},  {QSize(1920, 1080), 8, 4},
        {QSize(1920, 1080), 15, 7}, {QSize(1080, 1920), 15, 7}, {QSize(1920, 1080), 64, 8},  // eight rows of blocks each
        {QSize(3840, 2160), 64, 16},                                                          // x264's most
        {QSize(640, 360), 64, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaWriter::encoderLookaheadThreads(c.size, c.cores), c.threads)
            << c.size.width() << "x" << c.size.height() << " on " << c.cores;
}

TEST_F(MediaTest, theEncoderRunsTheThreadsPickedForThisMachine)
{
    // Its own pick, and two frame threads where the frames beside it take its share: its
    // lookahead keeps what x264 would give it at its own pick.
    for (const qint64 heldBeside : {qint64(0), qint64(1) << 40}) {
        MediaWriterSettings settings;
        settings.videoSize = QSize(640, 360);
        settings.heldBesideEncoder = heldBeside;
        const QString name = QStringLiteral("threads-%1.mp4").arg(heldBeside);
        auto writer = MediaWriter::create(path(name), settings);
        ASSERT_TRUE(writer);
        QImage frame(settings.videoSize, QImage::Format_RGB32);
        frame.fill(Qt::gray);
        ASSERT_TRUE((*writer)->addFrame(frame));
        ASSERT_TRUE((*writer)->finish());
        QFile film(path(name));
        ASSERT_TRUE(film.open(QIODevice::ReadOnly));
        // x264 writes the options it ran with into the stream.
        const QByteArray expected =
            " threads=" + QByteArray::number(MediaWriter::encoderThreads(settings.videoSize, Tasks::cores(), heldBeside)) +
            " lookahead_threads=" + QByteArray::number(MediaWriter::encoderLookaheadThreads(settings.videoSize, Tasks::cores())) + " ";
        EXPECT_TRUE(film.readAll().contains(expected)) << expected.constData();
    }
}

// Once the clips' decoders have gone, the film goes on in an encoder of the threads it would have
// had without them: one stream, every frame in its place, a key picture where the second starts.
TEST_F(MediaTest, theEncoderGetsItsThreadsBackOnceWhatWasHeldBesideItHasGone)
{
    MediaWriterSettings settings;
    settings.videoSize = QSize(640, 360);
    settings.expectedFrames = 30;
    settings.heldBesideEncoder = qint64(1) << 40;
    settings.heldBesideEncoderUntil = 13;
    const QString film = path(QStringLiteral("regained.mp4"));
    auto writer = MediaWriter::create(film, settings);
    ASSERT_TRUE(writer);
    QImage frame(settings.videoSize, QImage::Format_RGB32);
    for (int i = 0; i < 30; ++i) {
        frame.fill(QColor::fromRgb(i * 8, i * 8, i * 8));
        ASSERT_TRUE((*writer)->addFrame(frame)) << i;
    }
    ASSERT_TRUE((*writer)->finish());

    const int held = MediaWriter::encoderThreads(settings.videoSize, Tasks::cores(), settings.heldBesideEncoder);
    const int regained = MediaWriter::encoderThreads(settings.videoSize, Tasks::cores());
    QFile bytes(film);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const QByteArray all = bytes.readAll();
    EXPECT_TRUE(all.contains(" threads=" + QByteArray::number(held) + " "));
    EXPECT_TRUE(all.contains(" threads=" + QByteArray::number(regained) + " "));

    const auto info = Media::probe(film);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->firstVideo()->frameCount, 30);
    auto reader = MediaFrameReader::open(film);
    ASSERT_TRUE(reader);
    for (int i = 0; i < 30; ++i) {
        const auto image = (*reader)->frame(at(i / 30.0));
        ASSERT_TRUE(image) << i;
        EXPECT_NEAR(greyAt(*image, 320, 180), i * 8, 6) << i;
    }
}

TEST_F(MediaTest, theIndexRoomKeptAtTheFrontHoldsALongFilmWithSound)
{
    // Half a minute of frames and sound, each added a frame at a time as the renderers do: the
    // index with its tables for every frame, packet and chunk fits the room kept for it.
    MediaWriterSettings settings;
    settings.videoSize = QSize(64, 48);
    settings.audioSampleRate = 48000;
    settings.expectedFrames = 900;
    settings.tags = {{QStringLiteral("title"), QStringLiteral("Long")}};
    const QString film = path(QStringLiteral("long.mp4"));
    auto writer = MediaWriter::create(film, settings);
    ASSERT_TRUE(writer);
    QImage frame(64, 48, QImage::Format_RGB32);
    const std::vector<float> silence(1600 * 2, 0.0f);  // one frame's worth of stereo samples
    for (int i = 0; i < 900; ++i) {
        frame.fill(QColor::fromRgb(i % 256, 128, 255 - i % 256));
        ASSERT_TRUE((*writer)->addFrame(frame)) << i;
        ASSERT_TRUE((*writer)->addAudio(silence)) << i;
    }
    ASSERT_TRUE((*writer)->finish());
    QFile bytes(film);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const QByteArray all = bytes.readAll();
    ASSERT_GE(all.indexOf("moov"), 0);
    EXPECT_LT(all.indexOf("moov"), all.indexOf("mdat"));
    const auto info = Media::probe(film);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->firstVideo()->frameCount, 900);
    EXPECT_NEAR(info->durationSeconds, 30, 0.1);
}

TEST_F(MediaTest, twoWritersOfOneFilmNeverShareAFile)
{
    MediaWriterSettings settings;
    settings.videoSize = QSize(64, 48);
    const QString film = path(QStringLiteral("film.mp4"));
    auto first = MediaWriter::create(film, settings);
    auto second = MediaWriter::create(film, settings);
    ASSERT_TRUE(first && second);
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(Qt::gray);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE((*first)->addFrame(frame));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE((*second)->addFrame(frame));
    EXPECT_TRUE((*first)->finish());
    EXPECT_TRUE((*second)->finish());
    // The film last finished stands whole, and nothing is left beside it.
    const auto info = Media::probe(film);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->firstVideo()->frameCount, 3);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("film.mp4")});
}

// Dates a file `seconds` back, as a dead run's file stands once that long has passed.
void ageFile(const QString& file, qint64 seconds)
{
    QFile aged(file);
    ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime));
}

constexpr qint64 kLongDead = 11 * 60;

// A film killed in mid-render leaves its staging file, which the next writer of that folder (or
// the sweep at the next start) removes; a writer's own, still held, and files that are not a
// film writer's staging file stay: the program's other writers' temporaries, held by no lock
// (".<name>.<hex>.partial"), and files a user named alike.
TEST_F(MediaTest, aKilledFilmsStagingFileGoesAtTheNextWriteOfItsFolder)
{
    const auto put = [this](const char* name) {
        QFile file(path(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a film");
        file.close();
        ageFile(file.fileName(), kLongDead);
    };
    put(".tour.mp4.3f9a07c1d2e4b5a6.quintara-render");
    const QStringList kept{QStringLiteral(".Holiday.mp4.deadbeef.partial"),
                           QStringLiteral(".budget.2024.partial"),
                           QStringLiteral(".link.mp4.00000000000000ab.quintara-render"),
                           QStringLiteral(".notes.cafe.partial"),
                           QStringLiteral(".notes.partial"),
                           QStringLiteral(".photo.jpg.1.partial"),
                           QStringLiteral(".tour.mp4.3F9A07C1D2E4B5A6.quintara-render"),
                           QStringLiteral(".tour.mp4.3f9a07c1.partial"),
                           QStringLiteral(".tour.mp4.3f9a07c1.quintara-render"),
                           QStringLiteral(".tour.mp4.not-hex.quintara-render")};
    for (const QString& name : kept)
        if (!name.startsWith(QStringLiteral(".link.")))
            put(name.toLatin1().constData());
    ASSERT_TRUE(QFile::link(path(QStringLiteral(".notes.partial")), path(QStringLiteral(".link.mp4.00000000000000ab.quintara-render"))));

    MediaWriterSettings settings;
    settings.videoSize = QSize(64, 48);
    auto held = MediaWriter::create(path(QStringLiteral("held.mp4")), settings);
    ASSERT_TRUE(held);
    QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    ASSERT_EQ(left.size(), kept.size() + 1) << left.join(u' ').toStdString();
    const QString own = left.filter(QStringLiteral(".held.mp4.")).value(0);
    EXPECT_FALSE(own.isEmpty()) << left.join(u' ').toStdString();

    // Swept again while its writer is at work, its staging file stays, however long it has
    // waited for its next frame; finished, it is the film.
    ageFile(path(own), kLongDead);
    MediaWriter::sweepDeadStaging(m_dir.path());
    EXPECT_TRUE(QFileInfo::exists(path(own)));
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(Qt::gray);
    ASSERT_TRUE((*held)->addFrame(frame));
    ASSERT_TRUE((*held)->finish());
    held->reset();
    left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList expected = QStringList(kept) << QStringLiteral("held.mp4");
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected) << left.join(u' ').toStdString();
}

// The program's other staged writes (a cover, a sidecar, a paid clip saved into the render cache)
// lock nothing and may be open in any folder a film is written to, or that the window's start
// sweeps (the output folder and its listings' folders): a sweep there takes a dead film's staging
// file and leaves them to be written to the end.
TEST_F(MediaTest, theProgramsOtherStagedFilesOutliveTheSweepsOfFilmFolders)
{
    const QString listing = path(QStringLiteral("12 Elm Street"));
    ASSERT_TRUE(QDir().mkpath(listing));
    {
        QFile dead(listing + QStringLiteral("/.tour.mp4.0123456789abcdef.quintara-render"));
        ASSERT_TRUE(dead.open(QIODevice::WriteOnly));
    }
    ageFile(listing + QStringLiteral("/.tour.mp4.0123456789abcdef.quintara-render"), kLongDead);
    const QString covers[] = {path(QStringLiteral("cover.jpg")), listing + QStringLiteral("/cover.jpg")};
    std::vector<StagedFile> staged;
    for (const QString& cover : covers) {
        auto made = StagedFile::create(cover);
        ASSERT_TRUE(made) << made.error().reason.toStdString();
        ASSERT_TRUE(made->write("the first half,"));
        staged.push_back(std::move(*made));
    }

    // A film written beside the first, and the start's sweep, which takes the dead film's file in
    // the listing's folder.
    MediaWriterSettings settings;
    settings.videoSize = QSize(64, 48);
    EXPECT_TRUE(MediaWriter::create(path(QStringLiteral("tour.mp4")), settings));
    MediaWriter::sweepDeadStagingBelow(m_dir.path());
    EXPECT_EQ(QDir(listing).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".quintara-render")), QStringList{});
    for (size_t i = 0; i < staged.size(); ++i) {
        EXPECT_TRUE(QFileInfo::exists(staged[i].path())) << staged[i].path().toStdString();
        ASSERT_TRUE(staged[i].write(" and the rest"));
        ASSERT_TRUE(staged[i].commit()) << covers[i].toStdString();
        QFile cover(covers[i]);
        ASSERT_TRUE(cover.open(QIODevice::ReadOnly));
        EXPECT_EQ(cover.readAll(), "the first half, and the rest");
    }
}

// On a network share another machine's locks are not seen here: a live writer's staging file
// then looks unheld, and only its time tells it from a dead run's. It stays while it changes (at
// the next write beside it and at the start's sweep, also in a hidden folder), and goes once it
// has stood ten minutes.
TEST_F(MediaTest, anUnheldStagingFileGoesOnlyOnceItHasStoodTenMinutes)
{
    const QString hidden = path(QStringLiteral(".Hidden Listing"));
    ASSERT_TRUE(QDir().mkpath(hidden));
    const QString live[] = {path(QStringLiteral(".tour.mp4.00112233445566ff.quintara-render")),
                            hidden + QStringLiteral("/.tour.mp4.00112233445566ff.quintara-render")};
    for (const QString& file : live) {
        QFile staging(file);
        ASSERT_TRUE(staging.open(QIODevice::WriteOnly));
        staging.write("the first frames");
    }
    const auto sweepAll = [this] {
        MediaWriterSettings settings;
        settings.videoSize = QSize(32, 32);
        EXPECT_TRUE(MediaWriter::create(path(QStringLiteral("beside.mp4")), settings));
        MediaWriter::sweepDeadStagingBelow(m_dir.path());
    };

    struct Case {
        const char* name;
        qint64 age;
        bool kept;
    };
    for (const Case& c : {Case{"being written", 0, true}, Case{"nine minutes still", 9 * 60, true},
                          Case{"ten minutes still", 10 * 60, false}}) {
        SCOPED_TRACE(c.name);
        for (const QString& file : live)
            ageFile(file, c.age);
        sweepAll();
        for (const QString& file : live)
            EXPECT_EQ(QFileInfo::exists(file), c.kept) << file.toStdString();
    }
}

// Writers that start side by side in one folder sweep it as each starts, while the others' staging
// files are still being made: none of them loses its own to another's sweep.
TEST_F(MediaTest, writersStartingTogetherInOneFolderEachKeepTheirStagingFile)
{
    constexpr int kWriters = 8;
    constexpr int kRounds = 12;
    std::atomic<int> failed = 0;
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w)
        threads.emplace_back([&, w] {
            MediaWriterSettings settings;
            settings.videoSize = QSize(32, 32);
            for (int round = 0; round < kRounds; ++round) {
                auto writer = MediaWriter::create(path(QStringLiteral("clip-%1-%2.mp4").arg(w).arg(round)), settings);
                if (!writer) {
                    ++failed;
                    ADD_FAILURE() << writer.error().description().toStdString();
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failed.load(), 0);
}

TEST_F(MediaTest, audioOnlyFileHasNoDisplaySize)
{
    MediaFixtures::ClipOptions options;
    options.size = QSize();
    const auto info = Media::probe(clip(QStringLiteral("voice.m4a.mp4"), options));
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->hasVideo());
    EXPECT_TRUE(info->hasAudio());
    EXPECT_FALSE(info->displaySize());
}

}  // namespace
