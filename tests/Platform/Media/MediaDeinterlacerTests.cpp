#include "Platform/Media/AdmittedMedia.h"
#include "Platform/Media/MediaComposition.h"
#include "Platform/Media/MediaCompositionRenderer.h"
#include "Platform/Media/MediaDeinterlacer.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Media/MediaVideoDecoder.h"
#include "Platform/Media/MediaWindowReader.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <deque>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

class MediaDeinterlacerClipTest : public MediaFixtures::ClipFolderTest {
protected:
    void SetUp() override
    {
        AdmittedMedia::forgetAll();
        m_ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (m_ffmpeg.isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
    }
    void TearDown() override { AdmittedMedia::forgetAll(); }

    // A light bar moving right across a dark picture, 8 pixels a field at 60 fields a second:
    // `fields` interleaves each two of its pictures into one (as tinterlace names it), else every
    // other picture is kept, the progressive clip of the same motion.
    QString make(const QString& name, QSize size, const QString& rate, const QString& fields, const QStringList& codec)
    {
        const QString file = path(name);
        const QString moving =
            QStringLiteral("color=c=0x404040:s=%1x%2:r=%3:d=1[back];color=c=0xc0c0c0:s=40x%2:r=%3:d=1[bar];"
                           "[back][bar]overlay=x='mod(n*8,%4)':y=0,format=yuv420p")
                .arg(size.width()).arg(size.height()).arg(rate).arg(size.width() - 40);
        QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                         QStringLiteral("-i"), moving, QStringLiteral("-vf"),
                         fields.isEmpty() ? QStringLiteral("framestep=2") : QStringLiteral("tinterlace=mode=%1").arg(fields)};
        args << codec << QStringLiteral("-an") << QStringLiteral("-y") << file;
        QProcess run;
        run.start(m_ffmpeg, args);
        EXPECT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        return file;
    }

    QString m_ffmpeg;
};

// How much a picture's lines of one field differ from the lines of the other either side of
// them, in levels: comb lines where things move make it large, a whole picture keeps it near 0.
double combingOf(const QImage& picture)
{
    double sum = 0;
    qint64 count = 0;
    for (int y = 1; y + 1 < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); ++x) {
            sum += std::abs(2 * qGray(picture.pixel(x, y)) - qGray(picture.pixel(x, y - 1)) - qGray(picture.pixel(x, y + 1)));
            ++count;
        }
    return sum / double(std::max<qint64>(1, count));
}

double lumaDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

// Every picture of a clip from its start, each at the time it shows.
struct PictureWalk {
    std::vector<QImage> pictures;
    std::vector<double> seconds;
};

PictureWalk walkPictures(MediaFrameReader& reader, QSize box)
{
    PictureWalk walked;
    MediaFrameRequest step;
    step.maxSize = box;
    step.notBefore = true;
    for (int i = 0; i < 200; ++i) {
        auto picture = reader.frame(step);
        if (!picture)
            break;
        walked.pictures.push_back(*picture);
        walked.seconds.push_back(reader.pickedSeconds());
        step.seconds = reader.pickedSeconds() + 0.001;
    }
    return walked;
}

}  // namespace

// Interlaced clips as camcorders, broadcast and editors write them (H.264 of interlaced
// macroblocks, MPEG-2 of either field first or of whole pictures whose set-up names the fields'
// order, uncompressed 4:2:2, NTSC DV) come out whole: one picture for each of the clip's own at
// its time, decoded here or in the reader program under its confinement (in runs of eight, each
// starting afresh), after a seek as in a walk, each close to the progressive clip of the same
// motion and no more combed than it. A
// progressive clip of woven fields, which says nothing of fields, is shown as it is.
TEST_F(MediaDeinterlacerClipTest, interlacedClipsComeOutWholeAtTheirOwnRate)
{
    const QSize small(320, 240);
    const QSize ntsc(720, 480);
    const QString plain = make(QStringLiteral("plain.mp4"), small, QStringLiteral("60"), {},
                               {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-qp"), QStringLiteral("0")});
    const QString plainNtsc = make(QStringLiteral("plain-ntsc.mp4"), ntsc, QStringLiteral("60000/1001"), {},
                                   {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-qp"),
                                    QStringLiteral("0"), QStringLiteral("-aspect"), QStringLiteral("4:3")});
    struct Case {
        const char* name;
        QString file;
        QString reference;
        QSize size;
        int pictures;
        double step;
        bool whole;
    };
    const QStringList intraFields{QStringLiteral("-flags"), QStringLiteral("+ildct+ilme")};
    const Case cases[] = {
        {"H.264 of interlaced macroblocks, top field first",
         make(QStringLiteral("mbaff.mp4"), small, QStringLiteral("60"), QStringLiteral("interleave_top"),
              intraFields + QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-qp"),
                                        QStringLiteral("0"), QStringLiteral("-x264opts"), QStringLiteral("tff=1")}),
         plain, small, 30, 1.0 / 30, true},
        {"MPEG-2, top field first",
         make(QStringLiteral("top.mov"), small, QStringLiteral("60"), QStringLiteral("interleave_top"),
              intraFields + QStringList{QStringLiteral("-top"), QStringLiteral("1"), QStringLiteral("-c:v"),
                                        QStringLiteral("mpeg2video"), QStringLiteral("-q:v"), QStringLiteral("2")}),
         plain, small, 30, 1.0 / 30, true},
        {"MPEG-2, bottom field first",
         make(QStringLiteral("bottom.mov"), small, QStringLiteral("60"), QStringLiteral("interleave_bottom"),
              intraFields + QStringList{QStringLiteral("-top"), QStringLiteral("0"), QStringLiteral("-c:v"),
                                        QStringLiteral("mpeg2video"), QStringLiteral("-q:v"), QStringLiteral("2")}),
         plain, small, 30, 1.0 / 30, true},
        {"MPEG-2 coded as whole pictures, set up as top field first",
         make(QStringLiteral("frames.mov"), small, QStringLiteral("60"), QStringLiteral("interleave_top"),
              {QStringLiteral("-top"), QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("mpeg2video"),
               QStringLiteral("-q:v"), QStringLiteral("2")}),
         plain, small, 30, 1.0 / 30, true},
        {"uncompressed 10-bit 4:2:2, bottom field first",
         make(QStringLiteral("v210.mov"), small, QStringLiteral("60"), QStringLiteral("interleave_bottom"),
              {QStringLiteral("-c:v"), QStringLiteral("v210")}),
         plain, small, 30, 1.0 / 30, true},
        {"NTSC DV", make(QStringLiteral("dv.mov"), ntsc, QStringLiteral("60000/1001"), QStringLiteral("interleave_bottom"),
                         {QStringLiteral("-c:v"), QStringLiteral("dvvideo"), QStringLiteral("-pix_fmt"),
                          QStringLiteral("yuv411p"), QStringLiteral("-aspect"), QStringLiteral("4:3")}),
         plainNtsc, ntsc, 30, 1001.0 / 30000, true},
        {"progressive H.264 of woven fields",
         make(QStringLiteral("woven.mp4"), small, QStringLiteral("60"), QStringLiteral("interleave_top"),
              {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-qp"), QStringLiteral("0")}),
         plain, small, 30, 1.0 / 30, false},
    };
    auto reference = MediaFrameReader::open(plain);
    ASSERT_TRUE(reference.has_value()) << reference.error().description().toStdString();
    const PictureWalk plainWalk = walkPictures(**reference, small);
    ASSERT_EQ(plainWalk.pictures.size(), 30u);
    auto referenceNtsc = MediaFrameReader::open(plainNtsc);
    ASSERT_TRUE(referenceNtsc.has_value()) << referenceNtsc.error().description().toStdString();
    const PictureWalk ntscWalk = walkPictures(**referenceNtsc, ntsc);
    ASSERT_EQ(ntscWalk.pictures.size(), 30u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureWalk& progressive = c.reference == plain ? plainWalk : ntscWalk;
        for (const bool inReader : {false, true}) {
            SCOPED_TRACE(inReader ? "in the reader program" : "here");
            AdmittedMedia::forgetAll();
            const qint64 readsBefore = MediaReadProcess::readsStarted();
            auto reader = inReader ? MediaFrameReader::open(c.file, 1, {}, MediaDecodingPlace{c.size, 0, 8})
                                   : MediaFrameReader::open(c.file);
            ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
            const PictureWalk walked = walkPictures(**reader, c.size);
            ASSERT_EQ(int(walked.pictures.size()), c.pictures);
            int combed = 0;
            for (size_t i = 0; i < walked.pictures.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_NEAR(walked.seconds[i], double(i) * c.step, 1e-3);
                const QImage& picture = walked.pictures[i];
                ASSERT_EQ(picture.size(), progressive.pictures[i].size());
                if (combingOf(picture) > combingOf(progressive.pictures[i]) + 4)
                    ++combed;
                else
                    EXPECT_LT(lumaDifference(picture, progressive.pictures[i]), 4);
            }
            EXPECT_EQ(combed, c.whole ? 0 : c.pictures);
            // Its admission, and for the reader's road a run for each eight pictures.
            EXPECT_GE(MediaReadProcess::readsStarted() - readsBefore, inReader ? 1 + c.pictures / 8 : 1);

            // Back to pictures part way, the second while one is held past the first: the
            // picture held before a seek is never the one given after it.
            for (const int index : {20, 5}) {
                SCOPED_TRACE(index);
                MediaFrameRequest back;
                back.seconds = index * c.step;
                back.maxSize = c.size;
                auto again = (*reader)->frame(back);
                ASSERT_TRUE(again.has_value());
                EXPECT_NEAR((*reader)->pickedSeconds(), index * c.step, 1e-3);
                if (c.whole) {
                    EXPECT_LT(lumaDifference(*again, progressive.pictures[size_t(index)]), 4);
                }
            }
        }
    }
}

// A stretch read as tools read it has every picture of it, whole, the last of the clip too.
TEST_F(MediaDeinterlacerClipTest, aStretchOfAnInterlacedClipHasEachOfItsPictures)
{
    const QString file = make(QStringLiteral("top.mov"), QSize(320, 240), QStringLiteral("60"),
                              QStringLiteral("interleave_top"),
                              {QStringLiteral("-flags"), QStringLiteral("+ildct+ilme"), QStringLiteral("-top"),
                               QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("mpeg2video")});
    auto reader = MediaWindowReader::open(file);
    ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
    for (const auto& [from, to, count] : {std::tuple{0.5, 2.0, 15}, std::tuple{0.0, 0.5, 15}, std::tuple{0.2, 0.4, 6}}) {
        SCOPED_TRACE(from);
        auto frames = (*reader)->read(from, to);
        ASSERT_TRUE(frames.has_value()) << frames.error().description().toStdString();
        ASSERT_EQ(int(frames->size()), count);
        for (size_t i = 0; i < frames->size(); ++i)
            EXPECT_NEAR((*frames)[i].seconds(), std::max(from, 0.0) + double(i) / 30, 1e-3);
    }
}

// A film made of an interlaced clip has no comb lines: each of its pictures is the progressive
// clip's film's, whichever field the clip shows first.
TEST_F(MediaDeinterlacerClipTest, aFilmOfAnInterlacedClipShowsItsPicturesWhole)
{
    const QSize size(320, 240);
    const QStringList fields{QStringLiteral("-flags"), QStringLiteral("+ildct+ilme"), QStringLiteral("-c:v"),
                             QStringLiteral("mpeg2video"), QStringLiteral("-q:v"), QStringLiteral("2")};
    const QString plain = make(QStringLiteral("plain.mp4"), size, QStringLiteral("60"), {},
                               {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-qp"), QStringLiteral("0")});
    const QString top = make(QStringLiteral("top.mov"), size, QStringLiteral("60"), QStringLiteral("interleave_top"),
                             fields + QStringList{QStringLiteral("-top"), QStringLiteral("1")});
    const QString bottom = make(QStringLiteral("bottom.mov"), size, QStringLiteral("60"), QStringLiteral("interleave_bottom"),
                                fields + QStringList{QStringLiteral("-top"), QStringLiteral("0")});
    const auto film = [&](const QString& clip, const QString& name) {
        MediaComposition composition;
        composition.renderSize = size;
        composition.tracks = {MediaCompositionTrack{{MediaCompositionSegment{clip, {0, 600}, {0, 600}, size, {}}}}};
        MediaLayerInstruction layer;
        layer.track = 0;
        layer.setTransform(QTransform(), 0);
        layer.setOpacity(1, 0);
        composition.instructions = {{{0, 600}, {layer}}};
        const QString made = path(name);
        const auto written = MediaCompositionRenderer().write(composition, made);
        EXPECT_TRUE(written.has_value()) << written.error().description().toStdString();
        return made;
    };
    const QString plainFilm = film(plain, QStringLiteral("plain-film.mp4"));
    for (const QString& clip : {top, bottom}) {
        SCOPED_TRACE(clip.toStdString());
        const QString made = film(clip, QStringLiteral("film.mp4"));
        EXPECT_EQ(FilmProbe::read(made).frames, 30);
        for (const int index : {0, 7, 15, 29}) {
            SCOPED_TRACE(index);
            const double seconds = (index + 0.5) / 30;
            const QImage picture = FilmProbe::frameAt(made, seconds);
            const QImage expected = FilmProbe::frameAt(plainFilm, seconds);
            ASSERT_EQ(picture.size(), size);
            ASSERT_EQ(expected.size(), size);
            EXPECT_LT(combingOf(picture), combingOf(expected) + 2);
            EXPECT_LT(lumaDifference(picture, expected), 4);
        }
    }
}

namespace {

// Pictures handed to a deinterlacer as a decoder hands them out.
class DeinterlacerFeed {
public:
    explicit DeinterlacerFeed(int fieldOrder = AV_FIELD_UNKNOWN)
    {
        m_context = avformat_alloc_context();
        m_stream = avformat_new_stream(m_context, nullptr);
        m_stream->time_base = AVRational{1, 600};
        m_stream->avg_frame_rate = AVRational{30, 1};
        m_stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        m_stream->codecpar->field_order = AVFieldOrder(fieldOrder);
        whole = MediaDeinterlacer(m_stream, 1, QStringLiteral("clip.mov"));
    }
    ~DeinterlacerFeed() { avformat_free_context(m_context); }

    // A picture of `size` in `format` at picture `index`'s time, its lines alternately dark and light.
    void picture(int index, bool interlaced, QSize size = QSize(64, 48), AVPixelFormat format = AV_PIX_FMT_YUV420P)
    {
        MediaFFmpeg::FramePtr frame = MediaFFmpeg::makeFrame();
        frame->format = format;
        frame->width = size.width();
        frame->height = size.height();
        ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
        for (int y = 0; y < size.height(); ++y)
            std::memset(frame->data[0] + y * frame->linesize[0], y % 2 ? 200 : 60, size_t(frame->linesize[0]));
        for (int plane = 1; plane < 4 && frame->data[plane]; ++plane)
            std::memset(frame->data[plane], 128, size_t(frame->linesize[plane]) * size_t(size.height() / 2));
        frame->interlaced_frame = interlaced;
        frame->top_field_first = 1;
        frame->pts = index * 20;
        frame->best_effort_timestamp = frame->pts;
        frame->key_frame = index % 10 == 0;
        decoded.push_back(std::optional<MediaTimedFrame>(MediaTimedFrame{std::move(frame), index / 30.0}));
    }
    void damage(double seconds) { decoded.push_back(std::optional<MediaTimedFrame>(MediaTimedFrame{nullptr, seconds})); }
    void end() { decoded.push_back(std::optional<MediaTimedFrame>()); }
    void error() { decoded.push_back(std::unexpected(MediaError{MediaError::Code::decodeFailed, {}, QStringLiteral("bad")})); }

    MediaDeinterlacer::Decoded next()
    {
        return whole.next([this]() -> MediaDeinterlacer::Decoded {
            ++asked;
            if (decoded.empty())
                return std::optional<MediaTimedFrame>();
            MediaDeinterlacer::Decoded first = std::move(decoded.front());
            decoded.pop_front();
            return first;
        });
    }

    MediaDeinterlacer whole;
    std::deque<MediaDeinterlacer::Decoded> decoded;
    int asked = 0;

private:
    AVFormatContext* m_context = nullptr;
    AVStream* m_stream = nullptr;
};

}  // namespace

// A progressive clip's pictures pass as the decoder gave them, one decoded for each handed out,
// with nothing set up for them.
TEST(MediaDeinterlacerTest, progressivePicturesPassAsTheyAre)
{
    for (const int order : {int(AV_FIELD_UNKNOWN), int(AV_FIELD_PROGRESSIVE)}) {
        DeinterlacerFeed feed(order);
        for (int i = 0; i < 3; ++i)
            feed.picture(i, false);
        std::vector<const uint8_t*> planes;
        for (const auto& d : feed.decoded)
            planes.push_back((*d)->frame->data[0]);
        for (int i = 0; i < 3; ++i) {
            auto got = feed.next();
            ASSERT_TRUE(got.has_value() && *got);
            EXPECT_EQ((*got)->frame->data[0], planes[size_t(i)]);
            EXPECT_EQ(feed.asked, i + 1);
        }
        EXPECT_FALSE(feed.whole.active());
    }
}

// Each interlaced picture leaves one decoded picture later, at its own time and with its own
// flags, the last at the end, before damage that gave no picture, before an error: as many out as
// in, in order. A seek forgets the one held.
TEST(MediaDeinterlacerTest, eachPictureLeavesOnceInOrderBeforeWhatFollowsIt)
{
    DeinterlacerFeed feed;
    feed.picture(0, true);
    feed.picture(1, true);
    feed.picture(2, false);  // a picture of frames in an interlaced clip passes the filter as it is
    feed.damage(0.5);
    feed.picture(20, true);
    feed.picture(21, true, QSize(96, 64));  // a clip that changes size part way
    feed.picture(22, true, QSize(96, 64));
    feed.error();
    feed.picture(30, true);
    feed.end();

    const std::vector<std::optional<int>> order{0, 1, 2, std::nullopt, 20, 21, 22};
    for (const std::optional<int>& expected : order) {
        auto got = feed.next();
        ASSERT_TRUE(got.has_value()) << got.error().detail.toStdString();
        ASSERT_TRUE(*got);
        if (!expected) {
            EXPECT_FALSE((*got)->frame);
            EXPECT_DOUBLE_EQ((*got)->seconds, 0.5);
            continue;
        }
        ASSERT_TRUE((*got)->frame);
        EXPECT_EQ((*got)->frame->pts, *expected * 20);
        EXPECT_EQ((*got)->frame->best_effort_timestamp, *expected * 20);
        EXPECT_DOUBLE_EQ((*got)->seconds, *expected / 30.0);
        EXPECT_EQ((*got)->frame->key_frame, *expected % 10 == 0);
        EXPECT_EQ((*got)->frame->width, *expected >= 21 ? 96 : 64);
    }
    EXPECT_TRUE(feed.whole.active());
    auto failed = feed.next();
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().detail, QStringLiteral("bad"));
    auto last = feed.next();
    ASSERT_TRUE(last.has_value() && *last && (*last)->frame);
    EXPECT_EQ((*last)->frame->pts, 30 * 20);
    auto ended = feed.next();
    ASSERT_TRUE(ended.has_value());
    EXPECT_FALSE(*ended);

    // After a seek, the picture held from before it never comes out.
    DeinterlacerFeed seeking;
    seeking.picture(0, true);
    seeking.picture(1, true);
    auto first = seeking.next();
    ASSERT_TRUE(first.has_value() && *first);
    EXPECT_EQ((*first)->frame->pts, 0);
    seeking.whole.reset();
    seeking.picture(15, true);
    seeking.end();
    auto afterSeek = seeking.next();
    ASSERT_TRUE(afterSeek.has_value() && *afterSeek && (*afterSeek)->frame);
    EXPECT_EQ((*afterSeek)->frame->pts, 15 * 20);
}

// A clip whose set-up says its fields' order has every picture made whole, flagged or not; one of
// pictures the filter cannot take (too few lines) is shown as it is rather than refused.
TEST(MediaDeinterlacerTest, theFieldOrderMakesAClipInterlacedAndAFormTheFilterRefusesPasses)
{
    DeinterlacerFeed ordered(AV_FIELD_BB);
    ordered.picture(0, false);
    ordered.picture(1, false);
    ordered.end();
    int out = 0;
    for (auto got = ordered.next(); got && *got; got = ordered.next()) {
        ++out;
        EXPECT_FALSE((*got)->frame->interlaced_frame);
    }
    EXPECT_EQ(out, 2);
    EXPECT_TRUE(ordered.whole.active());

    DeinterlacerFeed tiny;
    tiny.picture(0, true, QSize(64, 2));
    tiny.picture(1, true, QSize(64, 2));
    const uint8_t* plane = (*tiny.decoded.front())->frame->data[0];
    auto got = tiny.next();
    ASSERT_TRUE(got.has_value() && *got);
    EXPECT_EQ((*got)->frame->data[0], plane);
    EXPECT_EQ(tiny.asked, 1);
    EXPECT_FALSE(tiny.whole.active());
}
