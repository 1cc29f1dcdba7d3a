#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>

extern "C" {
#include <libavutil/mem.h>
}

namespace {

// A clock on which a minute passes every time anyone looks: any limit runs out at the next look.
class LeapingClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC); }
    TimePoint monotonic() const override { return TimePoint{} + std::chrono::minutes(++m_looks); }
    bool sleepFor(Duration, std::stop_token) override { return true; }
    bool sleepUntil(TimePoint, std::stop_token) override { return true; }

private:
    mutable std::atomic<int> m_looks{0};
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString written(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

QByteArray box(const char* type, quint32 size, const QByteArray& payload = {})
{
    QByteArray bytes(8, '\0');
    qToBigEndian(size, bytes.data());
    std::memcpy(bytes.data() + 4, type, 4);
    return bytes + payload;
}

}  // namespace

class MediaReadWatchTest : public MediaFixtures::ClipFolderTest {};

TEST_F(MediaReadWatchTest, aStopEndsTheOpenAsACancellation)
{
    const QString movie = clip(QStringLiteral("a.mp4"));
    std::stop_source stop;
    stop.request_stop();
    const auto probed = Media::probe(movie, stop.get_token());
    ASSERT_FALSE(probed.has_value());
    EXPECT_TRUE(probed.error().isCancelled());
    EXPECT_TRUE(Media::probe(movie).has_value()) << "the same file opens without the stop";
}

TEST_F(MediaReadWatchTest, aReaderPastItsLimitGivesUpAndSaysSo)
{
    const QString movie = clip(QStringLiteral("a.mp4"));
    const auto clock = std::make_shared<LeapingClock>();

    const auto opened = MediaFFmpeg::openInput(movie, MediaFFmpeg::ReadWatch{{}, clock, std::chrono::seconds(30)});
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().code, MediaError::Code::openFailed);
    EXPECT_EQ(opened.error().detail, QStringLiteral("reading it took too long"));

    // Once open, a step is limited only when its reader starts one: a long pass is not cut.
    auto input = MediaFFmpeg::openInput(movie, MediaFFmpeg::ReadWatch{{}, nullptr, std::chrono::seconds(30)});
    ASSERT_TRUE(input.has_value());
    MediaFFmpeg::PacketPtr packet = MediaFFmpeg::makePacket();
    ASSERT_EQ(av_read_frame(input->get(), packet.get()), 0);
    av_packet_unref(packet.get());
    std::stop_source stop;
    MediaFFmpeg::watchStop(input->get(), stop.get_token());
    stop.request_stop();
    MediaFFmpeg::startStep(input->get());
    int rc = 0;
    while ((rc = av_read_frame(input->get(), packet.get())) == 0)
        av_packet_unref(packet.get());
    EXPECT_TRUE(MediaFFmpeg::failure(input->get(), MediaError::Code::decodeFailed, movie, rc).isCancelled());
}

// Damaged and hostile files of a few kilobytes, made from a real clip: each ends in an answer
// (an error or what could be read), never a crash, a hang or a huge allocation.
TEST_F(MediaReadWatchTest, smallDamagedFilesEndInAnAnswer)
{
    MediaFixtures::ClipOptions options;
    options.seconds = 0.5;
    const QByteArray good = bytesOf(clip(QStringLiteral("good.mp4"), options));
    ASSERT_GT(good.size(), 2600);

    QByteArray flipped = good;
    auto random = QRandomGenerator(52);
    for (int i = 0; i < flipped.size() / 64; ++i)
        flipped[random.bounded(qsizetype(32), flipped.size())] = char(random.bounded(256));
    QByteArray fragments = box("ftyp", 16, QByteArray("iso6\0\0\0\0", 8));
    for (int i = 0; i < 200; ++i)
        fragments += box("moof", 16, box("mfhd", 0xFFFFFFF0u).left(8));
    QByteArray greedy = box("ftyp", 16, QByteArray("isom\0\0\0\0", 8)) +
                        box("moov", 0x7FFFFFF0u, box("trak", 0x7FFFFFE0u, box("stsz", 0x7FFFFFD0u, QByteArray(16, '\xff'))));

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        {"cut after 2.5 KB", good.left(2560)},
        {"bytes flipped", flipped},
        {"endless empty fragments", fragments},
        {"boxes that claim gigabytes", greedy},
    };
    for (const Case& c : cases) {
        const QString damaged = written(path(QString::fromLatin1(c.name) + QStringLiteral(".mp4")), c.bytes);
        ASSERT_FALSE(damaged.isEmpty());
        const auto probed = Media::probe(damaged);
        if (!probed) {
            EXPECT_FALSE(probed.error().description().isEmpty()) << c.name;
        }
        if (auto reader = MediaFrameReader::open(damaged)) {
            const auto frame = (*reader)->frame(MediaFrameRequest{});
            EXPECT_TRUE(frame.has_value() || !frame.error().description().isEmpty()) << c.name;
        }
    }
}

// A clip cut off in its fragments: a stop ends the open and each read of a frame reader, and a
// reader whose read was stopped reads on from the right place once it may.
TEST_F(MediaReadWatchTest, aStopEndsTheOpenAndEachReadOfADamagedFragmentedClip)
{
    MediaFixtures::ClipOptions options;
    options.seconds = 2;
    const QString damaged = MediaFixtures::writeDamagedFragmentedClip(path(QStringLiteral("cut.mp4")), options);
    ASSERT_FALSE(damaged.isEmpty());
    std::stop_source stopped;
    stopped.request_stop();
    MediaFrameRequest request;
    request.seconds = 0.5;
    request.tolerance = 0.05;

    const auto grabbed = Media::grabFrame(damaged, request, stopped.get_token());
    ASSERT_FALSE(grabbed.has_value());
    EXPECT_TRUE(grabbed.error().isCancelled());
    const auto opened = MediaFrameReader::open(damaged, 1, stopped.get_token());
    ASSERT_FALSE(opened.has_value());
    EXPECT_TRUE(opened.error().isCancelled());
    ASSERT_TRUE(Media::grabFrame(damaged, request).has_value()) << "its first frames decode without the stop";

    auto reader = MediaFrameReader::open(damaged);
    ASSERT_TRUE(reader.has_value());
    request.seconds = 0.1;
    ASSERT_TRUE((*reader)->frame(request).has_value());
    (*reader)->watchStop(stopped.get_token());
    request.seconds = 0.5;
    const auto refused = (*reader)->frame(request);
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().isCancelled());
    (*reader)->watchStop({});
    const auto frame = (*reader)->frame(request);
    ASSERT_TRUE(frame.has_value()) << frame.error().description().toStdString();
    EXPECT_NEAR((*reader)->pickedSeconds(), 0.5, 1e-6);
    const QRgb pixel = frame->pixel(48, 36);
    EXPECT_NEAR(qGreen(pixel), MediaFixtures::frameGrey(5), 8);
}

TEST(MediaLimitsTest, noSingleAllocationPastTheCap)
{
    // The test program applies the cap at start-up, as the process entry does.
    void* tooMuch = av_malloc(MediaFFmpeg::kMaxAllocationBytes + 1);
    EXPECT_EQ(tooMuch, nullptr);
    av_free(tooMuch);
    void* fine = av_malloc(size_t(64) << 20);
    EXPECT_NE(fine, nullptr);
    av_free(fine);
}

// A movie of a few thousand fragments beside hundreds of thousands of segment references keeps
// FFmpeg's indexing busy for seconds, in a loop no read limit or stop reaches: its first open is
// stopped by the reader's processor limit, and it is refused on every road that opens outside
// media. Thousands of fragments that hold next to nothing, which FFmpeg reads in a moment, are
// not refused for their shape, and neither is the same clip cut into fewer fragments.
TEST_F(MediaReadWatchTest, fragmentsThatKeepTheIndexingBusyAreRefusedAtTheReadersLimit)
{
    const QString referenced =
        MediaFixtures::writeManyFragmentClip(path(QStringLiteral("referenced.mp4")), 4000, 8 * 0xFFFF);
    ASSERT_FALSE(referenced.isEmpty());
    const auto refused = MediaFFmpeg::openInput(referenced);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, MediaError::Code::openFailed);
    EXPECT_TRUE(refused.error().description().contains(QStringLiteral("more work")))
        << refused.error().description().toStdString();
    const auto probed = Media::probe(referenced);
    ASSERT_FALSE(probed.has_value());
    EXPECT_EQ(probed.error().detail, refused.error().detail);
    const auto grabbed = Media::grabFrame(referenced, MediaFrameRequest{});
    ASSERT_FALSE(grabbed.has_value());
    EXPECT_EQ(grabbed.error().detail, refused.error().detail);
    const auto reader = MediaFrameReader::open(referenced);
    ASSERT_FALSE(reader.has_value());
    EXPECT_EQ(reader.error().detail, refused.error().detail);

    const QString many = MediaFixtures::writeManyFragmentClip(path(QStringLiteral("many.mp4")), 11000);
    ASSERT_FALSE(many.isEmpty());
    EXPECT_LT(QFileInfo(many).size(), 3 << 20);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(Media::probe(many, stop.get_token()).error().isCancelled());
    const auto opened = Media::probe(many);
    EXPECT_TRUE(opened.has_value()) << opened.error().description().toStdString();

    const QString fewer = MediaFixtures::writeManyFragmentClip(path(QStringLiteral("fewer.mp4")), 200);
    ASSERT_FALSE(fewer.isEmpty());
    const auto plays = Media::grabFrame(fewer, MediaFrameRequest{});
    EXPECT_TRUE(plays.has_value()) << plays.error().description().toStdString();
}
