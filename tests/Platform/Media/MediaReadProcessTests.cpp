#include "Platform/Media/AdmittedMedia.h"
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFacts.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Media/MediaVideoDecoder.h"
#include "support/BoxFixtures.h"
#include "support/MediaFixtures.h"
#include "support/TestFixtures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

extern "C" {
#include <libavformat/avformat.h>
}

using BoxFixtures::box;

namespace {

QByteArray bytesOfFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writtenFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return {};
    return path;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray fullBox(const char* type, quint32 flags, const QByteArray& payload)
{
    return box(type, bigEndian32(flags) + payload);
}

// A fragment header that holds nothing but its sequence number.
QByteArray bareFragment()
{
    return box("moof", fullBox("mfhd", 0, bigEndian32(2)));
}

// One fragment of track 1 whose run lists `samples` samples with no field of their own: each
// takes the defaults of its fragment's header, six bytes and 512 ticks.
QByteArray runOfDefaults(quint32 samples)
{
    const QByteArray header = fullBox("tfhd", 0x020000 | 0x08 | 0x10 | 0x20,
                                      bigEndian32(1) + bigEndian32(512) + bigEndian32(6) + bigEndian32(0x01010000));
    return box("moof", fullBox("mfhd", 0, bigEndian32(2)) + box("traf", header + fullBox("trun", 0, bigEndian32(samples))));
}

// A segment index of `references` one-byte segments.
QByteArray segmentIndex(int references)
{
    QByteArray payload = bigEndian32(1) + bigEndian32(1000) + bigEndian32(0) + bigEndian32(0) + bigEndian32(quint32(references));
    const QByteArray reference = bigEndian32(1) + bigEndian32(1) + bigEndian32(0x90000000u);
    return fullBox("sidx", 0, payload + reference.repeated(references));
}

// The boxes of a movie before its first fragment, and that fragment (two real pictures).
struct MovieStart {
    QByteArray header;  // ftyp and moov
    QByteArray firstFragment;
};

MovieStart movieStart(const QByteArray& file)
{
    // ftyp, moov, then the fragment's moof and mdat.
    qint64 at = 0;
    QList<qint64> ends;
    while (at + 8 <= file.size() && ends.size() < 4) {
        at += qFromBigEndian<quint32>(file.constData() + at);
        ends.append(at);
    }
    if (ends.size() < 4)
        return {};
    return MovieStart{file.left(ends[1]), file.mid(ends[1], ends[3] - ends[1])};
}

}  // namespace

class MediaReadProcessTest : public MediaFixtures::ClipFolderTest {
protected:
    void SetUp() override { AdmittedMedia::forgetAll(); }
    void TearDown() override
    {
        MediaReadProcess::useProgram(TestFixtures::mediaReadProgram());
        AdmittedMedia::forgetAll();
    }

    MovieStart start()
    {
        const QString made = MediaFixtures::writeManyFragmentClip(path(QStringLiteral("start.mp4")), 1);
        EXPECT_FALSE(made.isEmpty());
        return movieStart(bytesOfFile(made));
    }
};

// Shapes whose first open costs FFmpeg more than any clip's, whatever its checks of shape: each
// is refused by the reader's limit, the refusal holds on every road that opens media, and the
// same file is not read a second time.
TEST_F(MediaReadProcessTest, hostileClipsAreRefusedAtTheReadersLimits)
{
    const MovieStart movie = start();
    ASSERT_FALSE(movie.header.isEmpty());
    const QByteArray bare = bareFragment();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const QList<Case> cases = {
        // Enough fragments that walking them costs past the open's three seconds however fast the
        // machine: two million took a quiet machine's reader under them, with and without the boxes.
        {"a million empty boxes before six million bare fragments",
         movie.header + movie.firstFragment + box("free", {}).repeated(1'000'000) + bare.repeated(6'000'000), "work"},
        {"six million bare fragments", movie.header + movie.firstFragment + bare.repeated(6'000'000), "work"},
        {"one run of twenty million samples", movie.header + runOfDefaults(20'000'000) + box("mdat", QByteArray(16, '\0')),
         "memory"},
    };
    for (const Case& c : cases) {
        const QString hostile = writtenFile(path(QString::fromLatin1(c.name) + QStringLiteral(".mp4")), c.bytes);
        ASSERT_FALSE(hostile.isEmpty()) << c.name;
        const qint64 readsBefore = MediaReadProcess::readsStarted();
        const auto probed = Media::probe(hostile);
        ASSERT_FALSE(probed.has_value()) << c.name;
        EXPECT_EQ(probed.error().code, MediaError::Code::openFailed) << c.name;
        EXPECT_TRUE(probed.error().detail.contains(QLatin1String(c.reason))) << c.name << ": "
                                                                              << probed.error().detail.toStdString();
        const auto opened = MediaFFmpeg::openInput(hostile);
        ASSERT_FALSE(opened.has_value()) << c.name;
        EXPECT_EQ(opened.error().detail, probed.error().detail) << c.name;
        const auto reader = MediaFrameReader::open(hostile);
        ASSERT_FALSE(reader.has_value()) << c.name;
        EXPECT_EQ(reader.error().detail, probed.error().detail) << c.name;
        EXPECT_EQ(MediaReadProcess::readsStarted(), readsBefore + 1) << c.name << ": a limit's refusal is remembered";
        QFile::remove(hostile);
    }
}

// Shapes that a check of averages or products judged damaged, and that FFmpeg reads in a moment:
// they are no longer refused for their shape, and what is admitted decodes here.
TEST_F(MediaReadProcessTest, fragmentsAreJudgedByWhatReadingThemCostsNotByTheirShape)
{
    const MovieStart movie = start();
    ASSERT_FALSE(movie.header.isEmpty());
    struct Case {
        const char* name;
        QString file;
    };
    const QByteArray moovStart = movie.header.mid(movie.header.indexOf("moov") - 4);
    const QByteArray ftyp = movie.header.left(movie.header.indexOf("moov") - 4);
    const QByteArray moovWithIndexes =
        box("moov", moovStart.mid(8) + segmentIndex(0xFFFF).repeated(4));
    const QString many = MediaFixtures::writeManyFragmentClip(path(QStringLiteral("many.mp4")), 11000);
    ASSERT_FALSE(many.isEmpty());
    const QByteArray manyBytes = bytesOfFile(many);
    const MovieStart manyStart = movieStart(manyBytes);
    const QList<Case> cases = {
        {"four segment indexes of 65,535 references inside the movie beside 11,000 fragments",
         writtenFile(path(QStringLiteral("indexed.mp4")), ftyp + moovWithIndexes + manyBytes.mid(manyStart.header.size()))},
        {"one large box beside 11,000 tiny fragments",
         writtenFile(path(QStringLiteral("large.mp4")), manyStart.header + box("free", QByteArray(4 << 20, '\0'))
                                                            + manyBytes.mid(manyStart.header.size()))},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.isEmpty()) << c.name;
        const auto probed = Media::probe(c.file);
        ASSERT_TRUE(probed.has_value()) << c.name << ": " << probed.error().description().toStdString();
        EXPECT_TRUE(probed->hasVideo()) << c.name;
        const auto grabbed = Media::grabFrame(c.file, MediaFrameRequest{});
        EXPECT_TRUE(grabbed.has_value()) << c.name << ": " << grabbed.error().description().toStdString();
    }
}

// Clips as encoders fragment them, a fragment a frame, with an index at the front or none: they
// open, say what they hold, and decode.
TEST_F(MediaReadProcessTest, realFragmentedClipsOpen)
{
    struct Case {
        const char* name;
        const char* movflags;
        int frameRate;
    };
    const Case cases[] = {
        {"a title card, a fragment a frame, its movie empty", "frag_every_frame+empty_moov+default_base_moof", 30},
        {"60 frames a second, a fragment a frame, indexed as one segment", "frag_every_frame+dash+global_sidx", 60},
    };
    for (const Case& c : cases) {
        MediaFixtures::ClipOptions options;
        options.size = QSize(64, 36);
        options.frameRate = c.frameRate;
        options.seconds = 20;
        const QString made =
            MediaFixtures::writeFragmentedClip(path(QString::fromLatin1(c.name) + QStringLiteral(".mp4")), c.movflags, options);
        ASSERT_FALSE(made.isEmpty()) << c.name;
        const auto probed = Media::probe(made);
        ASSERT_TRUE(probed.has_value()) << c.name << ": " << probed.error().description().toStdString();
        EXPECT_NEAR(probed->durationSeconds, 20, 0.2) << c.name;
        ASSERT_TRUE(probed->hasVideo()) << c.name;
        EXPECT_EQ(probed->firstVideo()->displaySize, QSize(64, 36)) << c.name;
        MediaFrameRequest request;
        request.seconds = 19;
        const auto grabbed = Media::grabFrame(made, request);
        EXPECT_TRUE(grabbed.has_value()) << c.name << ": " << grabbed.error().description().toStdString();
    }
}

// A clip the reader admitted is opened for its pictures with the set-up the reader's look at its
// first pictures found put back, where its container holds the rest: no picture is decoded to learn
// it again, the stream is set up as that look leaves it, and its pictures decode as they did. A clip
// whose container does not hold its samples' times before them (a fragmented MP4 whose movie is
// empty) is looked at again. A look reads the first packets and keeps them for the first reads
// after it, so an input looked at gives its first packet without reading from the file.
TEST_F(MediaReadProcessTest, anAdmittedClipIsOpenedWithTheSetupItsReaderFound)
{
    MediaFixtures::ClipOptions turned;
    turned.rotation = 90;
    turned.noise = true;
    struct Case {
        const char* name;
        QString file;
        bool looksAgain;
    };
    const Case cases[] = {
        {"an MP4", MediaFixtures::writeClip(path(QStringLiteral("plain.mp4"))), false},
        {"a grainy MP4 turned a quarter", MediaFixtures::writeClip(path(QStringLiteral("turned.mp4")), turned), false},
        {"a QuickTime movie", MediaFixtures::writeClipAs(path(QStringLiteral("clip.mov")), "mov"), false},
        {"a fragmented MP4 whose movie is empty",
         MediaFixtures::writeFragmentedClip(path(QStringLiteral("fragments.mp4")),
                                            "frag_every_frame+empty_moov+default_base_moof", turned),
         true},
    };
    // The times and bytes of every picture a decoder over the input gives.
    const auto pictures = [](MediaFFmpeg::InputPtr input, const QString& file) {
        QStringList seen;
        auto decoder = MediaVideoDecoder::open(std::move(input), file, 1);
        if (!decoder)
            return QStringList{decoder.error().description()};
        while (auto next = decoder->next()) {
            if (!*next)
                break;
            const AVFrame* frame = (*next)->frame.get();
            QCryptographicHash hash(QCryptographicHash::Sha1);
            for (int row = 0; row < frame->height; ++row)
                hash.addData(QByteArrayView(frame->data[0] + qsizetype(row) * frame->linesize[0], frame->linesize[0]));
            seen.append(QString::number((*next)->seconds) + QLatin1Char(' ') + QString::fromLatin1(hash.result().toHex()));
        }
        return seen;
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.isEmpty()) << c.name;
        const auto probed = Media::probe(c.file);
        ASSERT_TRUE(probed.has_value() && probed->hasVideo()) << c.name;
        const MediaStreamInfo video = *probed->firstVideo();
        EXPECT_TRUE(video.setup.known) << c.name;
        const auto opened = [&](const MediaStreamInfo* admitted) -> MediaFFmpeg::InputPtr {
            auto file = OpenedFile::open(c.file);
            if (!file)
                return nullptr;
            auto input = MediaFFmpeg::openOpenedInput(std::move(*file), {}, admitted);
            return input ? std::move(*input) : nullptr;
        };
        const auto firstPacketWasRead = [](const MediaFFmpeg::InputPtr& input) {
            const int64_t before = avio_tell(input->pb);
            const MediaFFmpeg::PacketPtr packet = MediaFFmpeg::makePacket();
            return av_read_frame(input.get(), packet.get()) == 0 && avio_tell(input->pb) == before;
        };
        const MediaFFmpeg::InputPtr probeLooked = opened(nullptr);
        const MediaFFmpeg::InputPtr probeWithSetup = opened(&video);
        ASSERT_TRUE(probeLooked && probeWithSetup) << c.name;
        EXPECT_TRUE(firstPacketWasRead(probeLooked)) << c.name;
        EXPECT_EQ(firstPacketWasRead(probeWithSetup), c.looksAgain) << c.name;
        MediaFFmpeg::InputPtr withSetup = opened(&video);
        MediaFFmpeg::InputPtr looked = opened(nullptr);
        ASSERT_TRUE(withSetup && looked) << c.name;
        const auto setupOf = [](const MediaFFmpeg::InputPtr& input) {
            return MediaFFmpeg::setupOf(input->streams[MediaFFmpeg::firstVideoStream(input.get())]->codecpar);
        };
        EXPECT_EQ(setupOf(withSetup), video.setup) << c.name;
        EXPECT_EQ(setupOf(looked), video.setup) << c.name;
        const QStringList decoded = pictures(std::move(looked), c.file);
        EXPECT_GE(decoded.size(), 5) << c.name;
        EXPECT_EQ(pictures(std::move(withSetup), c.file), decoded) << c.name;
    }
}

// Without its reader program an outside clip cannot be opened at all: nothing falls back to
// opening it in the program's own process, though the clip itself is sound. A film this program
// wrote is its own, and opens.
TEST_F(MediaReadProcessTest, withoutItsReaderAnOutsideClipIsRefusedNotOpenedHere)
{
    const QString outside = MediaFixtures::writeClipAs(path(QStringLiteral("outside.mp4")), "mp4");
    ASSERT_FALSE(outside.isEmpty());
    const QString ours = clip(QStringLiteral("ours.mp4"));
    ASSERT_FALSE(ours.isEmpty());
    MediaReadProcess::useProgram(QStringLiteral("/nonexistent/quintara-media-read"));

    const auto probed = Media::probe(outside);
    ASSERT_FALSE(probed.has_value());
    EXPECT_TRUE(probed.error().detail.contains(QStringLiteral("could not be started"))) << probed.error().detail.toStdString();
    const auto grabbed = Media::grabFrame(outside, MediaFrameRequest{});
    ASSERT_FALSE(grabbed.has_value());
    EXPECT_EQ(grabbed.error().detail, probed.error().detail);
    const auto reader = MediaFrameReader::open(outside);
    ASSERT_FALSE(reader.has_value());
    EXPECT_EQ(reader.error().detail, probed.error().detail);
    EXPECT_FALSE(MediaFFmpeg::openInput(outside).has_value());

    EXPECT_TRUE(Media::probe(ours).has_value());
    EXPECT_TRUE(Media::grabFrame(ours, MediaFrameRequest{}).has_value());

    // Once its reader has read it, it opens here.
    MediaReadProcess::useProgram(TestFixtures::mediaReadProgram());
    ASSERT_TRUE(Media::probe(outside).has_value());
    MediaReadProcess::useProgram(QStringLiteral("/nonexistent/quintara-media-read"));
    EXPECT_TRUE(Media::grabFrame(outside, MediaFrameRequest{}).has_value());
}

// A file is admitted as it was read: the same file asked again costs no second reading, and once
// it is written (its size or change time differ) it is read again before it opens here.
TEST_F(MediaReadProcessTest, aFileChangedSinceItsFirstOpenIsReadAgain)
{
    const QString made = MediaFixtures::writeClipAs(path(QStringLiteral("changing.mp4")), "mp4");
    ASSERT_FALSE(made.isEmpty());
    const qint64 first = MediaReadProcess::readsStarted();
    const auto probed = Media::probe(made);
    ASSERT_TRUE(probed.has_value()) << probed.error().description().toStdString();
    EXPECT_EQ(MediaReadProcess::readsStarted(), first + 1);
    EXPECT_EQ(Media::probe(made).value_or(MediaInfo{}), *probed);
    ASSERT_TRUE(Media::grabFrame(made, MediaFrameRequest{}).has_value());
    EXPECT_EQ(MediaReadProcess::readsStarted(), first + 1);

    {
        QFile grown(made);
        ASSERT_TRUE(grown.open(QIODevice::Append));
        ASSERT_EQ(grown.write(box("free", "x")), 9);
    }
    EXPECT_EQ(Media::probe(made).value_or(MediaInfo{}), *probed);
    EXPECT_EQ(MediaReadProcess::readsStarted(), first + 2) << "its size changed";

    // Its mode changed, and with it its change time, not its size. The change time is kept in
    // ticks of the kernel's clock; a change in the same tick as the last one is made again.
    const QByteArray name = QFile::encodeName(made);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    struct stat after = before;
    for (int turn = 0; turn < 100000 && after.st_ctim.tv_sec == before.st_ctim.tv_sec
                       && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec;
         ++turn) {
        ASSERT_EQ(::chmod(name.constData(), (turn % 2) ? 0644 : 0640), 0);
        ASSERT_EQ(::stat(name.constData(), &after), 0);
    }
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_TRUE(MediaFFmpeg::openInput(made).has_value());
    EXPECT_EQ(MediaReadProcess::readsStarted(), first + 3) << "its change time changed";
}

// The reader's reply is read strictly: what it says comes back whole, and a reply of any other
// form, from a reader a file has taken over, is refused whole.
TEST(MediaFactsTest, aReplyReadsBackWholeAndNothingElseReadsAtAll)
{
    MediaFacts::Reply reply;
    reply.identity = FileIdentity{0xFFFFFFFFFFFFFF01ull, 0x8000000000000002ull, 12345, 1'700'000'000, 999'999'999};
    reply.facts.formatName = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
    reply.facts.durationSeconds = 12.345678901234;
    MediaStreamInfo video;
    video.kind = MediaStreamInfo::Kind::video;
    video.codec = QStringLiteral("h264");
    video.codedSize = QSize(1920, 1080);
    video.displaySize = QSize(1080, 1920);
    video.naturalSize = QSize(1920, 1080);
    video.displayMatrix = QTransform(0, 1, -1, 0, 1080, 0);
    video.rotation = 90;
    video.frameRate = 30000.0 / 1001;
    video.frameCount = 370;
    video.bitRate = 9'876'543;
    video.durationSeconds = 12.3;
    video.setup.known = true;
    video.setup.size = QSize(1920, 1088);
    video.setup.pixelFormat = QStringLiteral("yuv420p10le");
    video.setup.aspectNum = 4;
    video.setup.aspectDen = 3;
    video.setup.numbers = {1, 1, 9, 18, 9, 1, 2, 150, 2, 10};
    MediaStreamInfo sound;
    sound.kind = MediaStreamInfo::Kind::audio;
    sound.codec = QStringLiteral("aac");
    sound.sampleRate = 48000;
    sound.channels = 2;
    reply.facts.streams = {video, sound, MediaStreamInfo{}};
    reply.facts.metadata = {{QStringLiteral("title"), QStringLiteral("Line\nbreak \"quoted\" é")},
                            {QStringLiteral("creation_time"), QStringLiteral("2025-01-01T00:00:00Z")}};
    const QByteArray written = MediaFacts::write(reply);
    const auto read = MediaFacts::read(written);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->identity, reply.identity);
    EXPECT_EQ(read->facts, reply.facts);

    const auto spoiled = [&](const QString& from, const QString& to) {
        QByteArray changed = written;
        changed.replace(from.toUtf8(), to.toUtf8());
        EXPECT_NE(changed, written) << from.toStdString();
        return MediaFacts::read(changed);
    };
    EXPECT_FALSE(spoiled(QStringLiteral("\"kind\":\"video\""), QStringLiteral("\"kind\":\"picture\"")));
    EXPECT_FALSE(spoiled(QStringLiteral("\"rotation\":90"), QStringLiteral("\"rotation\":\"90\"")));
    EXPECT_FALSE(spoiled(QStringLiteral("\"rotation\":90"), QStringLiteral("\"rotation\":1e300")));
    EXPECT_FALSE(spoiled(QStringLiteral("\"coded\":[1920,1080]"), QStringLiteral("\"coded\":[1920]")));
    EXPECT_FALSE(spoiled(QStringLiteral("\"inode\":\""), QStringLiteral("\"inode\":\"x")));
    EXPECT_FALSE(spoiled(QStringLiteral("\"numbers\":[1,"), QStringLiteral("\"numbers\":[\"1\",")));
    EXPECT_FALSE(spoiled(QStringLiteral("\"numbers\":[1,"), QStringLiteral("\"numbers\":[")));
    // A set-up no decoder gives is read as none, and the program's open looks for it itself.
    for (const auto& [from, to] : {std::pair{"\"numbers\":[1,1,9", "\"numbers\":[1,1,900"},
                                   std::pair{"\"numbers\":[1,", "\"numbers\":[-1,"},
                                   std::pair{"\"pixelFormat\":\"yuv420p10le\"", "\"pixelFormat\":\"yuv999p\""},
                                   std::pair{"\"size\":[1920,1088]", "\"size\":[1920,100000]"}}) {
        const auto read = spoiled(QString::fromLatin1(from), QString::fromLatin1(to));
        ASSERT_TRUE(read.has_value()) << to;
        EXPECT_FALSE(read->facts.streams[0].setup.known) << to;
        EXPECT_EQ(read->facts.streams[0].codedSize, video.codedSize) << to;
    }
    EXPECT_FALSE(spoiled(QStringLiteral("\"format\""), QStringLiteral("\"formats\"")));
    EXPECT_FALSE(MediaFacts::read(written.left(written.size() - 1)));
    EXPECT_FALSE(MediaFacts::read(QByteArray("[]")));
    // One stream's facts, as the program hands them to the reader program, read back whole too.
    EXPECT_EQ(MediaFacts::readStream(MediaFacts::writeStream(video)), video);
    EXPECT_FALSE(MediaFacts::readStream(MediaFacts::writeStream(video).replace("\"kind\"", "\"kinds\"")));

    EXPECT_EQ(MediaFacts::readRefusal(MediaFacts::writeRefusal(QStringLiteral("it is damaged"))),
              QStringLiteral("it is damaged"));
    EXPECT_EQ(MediaFacts::readRefusal(MediaFacts::writeRefusal(QStringLiteral("two\nlines"))), QStringLiteral("two lines"));
    EXPECT_FALSE(MediaFacts::readRefusal(QByteArray("{\"refused\":\"") + QByteArray(600, 'x') + "\"}"));
    EXPECT_FALSE(MediaFacts::readRefusal(written));
}
