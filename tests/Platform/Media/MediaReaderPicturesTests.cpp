#include "Platform/Media/AdmittedMedia.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaPictureWire.h"
#include "Platform/Media/MediaReadProcess.h"
#include "support/MediaFixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

class MediaReaderPicturesTest : public MediaFixtures::ClipFolderTest {
protected:
    void SetUp() override { AdmittedMedia::forgetAll(); }
    void TearDown() override { AdmittedMedia::forgetAll(); }
};

// The mean difference of two images of one size over their channels, in levels.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// A picture of 8 × 4 of `format`, its samples left as allocated.
MediaFFmpeg::FramePtr smallPicture(AVPixelFormat format)
{
    MediaFFmpeg::FramePtr frame = MediaFFmpeg::makeFrame();
    frame->format = format;
    frame->width = 8;
    frame->height = 4;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    return frame;
}

}  // namespace

// A clip whose decoder would hold more than its place allows is decoded in the reader program and
// comes back scaled to the place's box, a run of pictures at a time: a walk through it, a seek back
// and a grab give the same pictures at the same times as the clip decoded here, turned upright.
TEST_F(MediaReaderPicturesTest, aClipDecodedInTheReaderGivesThePicturesDecodedHere)
{
    MediaFixtures::ClipOptions options;
    options.size = QSize(320, 240);
    options.frameRate = 10;
    options.seconds = 3.0;
    options.rotation = 90;
    const QString file = clip(QStringLiteral("walk.mp4"), options);
    auto here = MediaFrameReader::open(file);
    ASSERT_TRUE(here.has_value()) << here.error().description().toStdString();
    const qint64 readsBefore = MediaReadProcess::readsStarted();
    auto there = MediaFrameReader::open(file, 1, {}, MediaDecodingPlace{QSize(100, 100), 0, 4});
    ASSERT_TRUE(there.has_value()) << there.error().description().toStdString();
    EXPECT_EQ((*there)->displaySize(), QSize(240, 320));

    // Forward through runs of four, then back to the start, then past the end.
    for (const double seconds : {0.0, 0.3, 0.6, 0.9, 1.2, 2.5, 0.1, 2.95}) {
        SCOPED_TRACE(seconds);
        MediaFrameRequest request;
        request.seconds = seconds;
        request.maxSize = QSize(60, 80);
        const auto expected = (*here)->frame(request);
        const auto got = (*there)->frame(request);
        ASSERT_TRUE(expected.has_value() && got.has_value());
        EXPECT_EQ(got->size(), expected->size());
        EXPECT_DOUBLE_EQ((*there)->pickedSeconds(), (*here)->pickedSeconds());
        // The red stripe sits where it is shown, and the greys are the frame's own.
        if (got->size() == expected->size())
            EXPECT_LT(meanDifference(*got, *expected), 6);
    }
    EXPECT_GT(MediaReadProcess::readsStarted(), readsBefore + 2);

    // Asked for a run to the clip's end, the reader is started once for a walk through it all: it
    // decodes on while the pictures are taken.
    auto walked = MediaFrameReader::open(file, 1, {}, MediaDecodingPlace{QSize(100, 100), 0, 0});
    ASSERT_TRUE(walked.has_value());
    const qint64 readsBeforeWalk = MediaReadProcess::readsStarted();
    int pictures = 0;
    for (MediaFrameRequest step; pictures < 1000; ++pictures) {
        step.maxSize = QSize(60, 80);
        step.notBefore = true;
        if (!(*walked)->frame(step))
            break;
        step.seconds = (*walked)->pickedSeconds() + 0.001;
    }
    EXPECT_EQ(pictures, 30);
    EXPECT_EQ(MediaReadProcess::readsStarted(), readsBeforeWalk + 1);

    MediaFrameRequest grab;
    grab.seconds = 2.0;
    grab.maxSize = QSize(48, 64);
    const auto grabbed = Media::grabFrame(file, grab);
    ASSERT_TRUE(grabbed.has_value());
    EXPECT_EQ(grabbed->size(), QSize(48, 64));
}

// What another process hands back is taken only whole, of the form asked and no larger than asked,
// its samples within their bits.
TEST_F(MediaReaderPicturesTest, aRunOfPicturesIsReadOnlyAsAsked)
{
    MediaFFmpeg::FramePtr frame = smallPicture(AV_PIX_FMT_YUV420P10LE);
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < (plane ? 2 : 4); ++y)
            for (int x = 0; x < (plane ? 4 : 8); ++x)
                reinterpret_cast<uint16_t*>(frame->data[plane] + y * frame->linesize[plane])[x] = 0xffff;
    std::vector<MediaPictureWire::Picture> pictures;
    const QRectF band(0.25, 0, 0.5, 1);
    pictures.push_back(MediaPictureWire::Picture{std::move(frame), 1.5, band});
    const QByteArray bytes = MediaPictureWire::write(pictures, true, -1);

    const auto run = MediaPictureWire::read(bytes, QSize(8, 8), 1);
    ASSERT_TRUE(run.has_value());
    ASSERT_EQ(run->pictures.size(), 1u);
    EXPECT_TRUE(run->ended);
    EXPECT_DOUBLE_EQ(run->pictures[0].seconds, 1.5);
    EXPECT_EQ(run->pictures[0].shows, band);
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(run->pictures[0].frame->data[0])[0], 0x3ff);
    // Where the picture's words start, after the run's own (its mark, count, end, resume, damage and
    // jumps), and where the part it shows does, after its eight words and its time.
    constexpr qsizetype kPictureAt = 4 + 4 + 4 + 8 + (8 + 4) + 4;
    constexpr qsizetype kFormatAt = kPictureAt + 2 * 4;
    constexpr qsizetype kBandAt = kPictureAt + 8 * 4 + 8;
    // A part of the picture past its sides, or of none of it.
    for (const double side : {-0.1, 0.0, 1.5, std::nan("")}) {
        SCOPED_TRACE(side);
        QByteArray outside = bytes;
        std::memcpy(outside.data() + kBandAt + 2 * 8, &side, sizeof side);  // its width
        EXPECT_FALSE(MediaPictureWire::read(outside, QSize(8, 8), 1));
    }

    EXPECT_FALSE(MediaPictureWire::read(bytes.left(bytes.size() - 1), QSize(8, 8), 1));
    EXPECT_FALSE(MediaPictureWire::read(bytes + QByteArray(1, 0), QSize(8, 8), 1));
    EXPECT_FALSE(MediaPictureWire::read(bytes, QSize(4, 4), 1)) << "larger than asked";
    EXPECT_FALSE(MediaPictureWire::read(bytes, QSize(8, 8), 0)) << "more than asked";
    QByteArray otherFormat = bytes;
    const qint32 rgb = AV_PIX_FMT_RGB24;
    std::memcpy(otherFormat.data() + kFormatAt, &rgb, sizeof rgb);
    EXPECT_FALSE(MediaPictureWire::read(otherFormat, QSize(8, 8), 1));
}

// Damage is counted in pictures of the clip's timeline: each picture once however often it is
// met (a seek back, a later run over the same stretch), runs that meet told as one, never a time
// before the clip's start.
TEST_F(MediaReaderPicturesTest, damageIsCountedInPicturesOfTheClipsTimelineEachOnce)
{
    MediaDamage met(1.0 / 30);
    for (int pass = 0; pass < 3; ++pass)
        for (int picture = 15; picture < 45; ++picture)
            met.add(picture / 30.0 + 0.001);
    EXPECT_EQ(met.pictures(), 30);
    EXPECT_EQ(met.span(), QStringLiteral("from 0.5 s to 1.5 s (30 pictures)"));

    MediaDamage early(1.0 / 30);
    early.add(-0.04);
    EXPECT_EQ(early.span(), QStringLiteral("from 0.0 s to 0.0 s (1 picture)"));

    // A later run meeting part of the same stretch and some past it.
    MediaDamage later(1.0 / 30);
    for (int picture = 40; picture < 50; ++picture)
        later.add(picture / 30.0);
    met.join(later);
    EXPECT_EQ(met.pictures(), 35);
    EXPECT_EQ(met.runs().size(), 1u);

    // Scattered past the runs it keeps apart: the nearest become one, the count never smaller.
    MediaDamage scattered(1.0);
    for (int picture = 0; picture < 3 * MediaDamage::kMostRuns; picture += 3)
        scattered.add(picture);
    EXPECT_EQ(scattered.runs().size(), size_t(MediaDamage::kMostRuns));
    EXPECT_GE(scattered.pictures(), MediaDamage::kMostRuns);
}

// A render names each damaged clip once: the damage its several readers met (the look before
// the film, each shot) told as one, and a clip that lost a shot told so alone. Clips are kept by
// their paths and told by their names, so two cards' "IMG_0001.MOV" in one film are two clips,
// each with its own damage; and the render hears only the readers that answer to its stop token,
// not a player's or another render's that end meanwhile.
TEST_F(MediaReaderPicturesTest, aRenderNamesEachDamagedClipOnceWithAllItsReadersDamage)
{
    const auto damage = [](double from, double to) {
        MediaDamage met(1.0);
        for (double at = from; at <= to; ++at)
            met.add(at);
        return met;
    };
    std::stop_source render;
    std::stop_source player;
    const std::stop_token stop = render.get_token();
    const auto heard = std::make_shared<MediaDamageNotes::Collector>();
    const auto elsewhere = std::make_shared<MediaDamageNotes::Collector>();
    {
        const MediaDamageNotes::Listening listening(heard, stop);
        const MediaDamageNotes::Listening other(elsewhere, player.get_token());
        EXPECT_TRUE(MediaDamageNotes::noteDamage(stop, QStringLiteral("/cards/A/hall.mov"), damage(1, 2)));
        EXPECT_TRUE(MediaDamageNotes::noteDamage(stop, QStringLiteral("/cards/A/garden.mov"), damage(0, 0)));
        EXPECT_TRUE(MediaDamageNotes::noteDamage(player.get_token(), QStringLiteral("/cards/A/hall.mov"), damage(7, 9)));
        EXPECT_TRUE(MediaDamageNotes::noteDamage(stop, QStringLiteral("/cards/A/hall.mov"), damage(2, 4)));
        EXPECT_FALSE(MediaDamageNotes::noteDamage(stop, QStringLiteral("/cards/A/hall.mov"), damage(2, 4))) << "told already";
        EXPECT_TRUE(MediaDamageNotes::noteDamage(stop, QStringLiteral("/cards/A/IMG_0001.MOV"), damage(0, 3)));
        EXPECT_TRUE(MediaDamageNotes::noteDamage(stop, QStringLiteral("/cards/B/IMG_0001.MOV"), damage(5, 5)));
        EXPECT_TRUE(MediaDamageNotes::noteLost(stop, QStringLiteral("/cards/A/IMG_0001.MOV"),
                                               QStringLiteral("its pictures are damaged from 0.0 s on")));
        MediaDamage jumped;
        jumped.addJump(1.5, 36000);
        EXPECT_TRUE(MediaDamageNotes::noteDamage(stop, QStringLiteral("/cards/B/porch.mov"), jumped));
        MediaDamageNotes::note({}, QStringLiteral("a note of no render's"));
    }
    // Ended: what its token's readers note now is another's.
    EXPECT_TRUE(MediaDamageNotes::noteDamage(stop, QStringLiteral("/cards/A/late.mov"), damage(0, 0)));
    const QString held = QStringLiteral(": the pictures either side of the damage are shown over it");
    EXPECT_EQ(heard->texts(),
              (QStringList{QStringLiteral("“hall.mov” is damaged from 1.0 s to 4.0 s (4 pictures)") + held,
                           QStringLiteral("“garden.mov” is damaged from 0.0 s to 0.0 s (1 picture)") + held,
                           QStringLiteral("“IMG_0001.MOV” has no good picture to show: its pictures are damaged from 0.0 s on"),
                           QStringLiteral("“IMG_0001.MOV” is damaged from 5.0 s to 5.0 s (1 picture)") + held,
                           QStringLiteral("“porch.mov” has its times jump by 10 h at 1.5 s")}))
        << heard->texts().join(u'\n').toStdString();
    EXPECT_EQ(elsewhere->texts(), QStringList{QStringLiteral("“hall.mov” is damaged from 7.0 s to 9.0 s (3 pictures)") + held});
}

// The notes a render keeps are bounded by its clips, not by its readers' ends: a clip read by
// thousands of readers is one, and past the most clips a new one is not told while those kept
// still join what more of theirs is met.
TEST_F(MediaReaderPicturesTest, aRendersNotesAreBoundedByItsClips)
{
    std::stop_source render;
    const std::stop_token stop = render.get_token();
    const auto heard = std::make_shared<MediaDamageNotes::Collector>();
    const MediaDamageNotes::Listening listening(heard, stop);
    MediaDamage one(1.0);
    one.add(0);
    for (int reader = 0; reader < 1000; ++reader)
        MediaDamageNotes::noteDamage(stop, QStringLiteral("/clips/first.mov"), one);
    for (int clip = 1; clip < MediaDamageNotes::Collector::kMostClips + 10; ++clip)
        MediaDamageNotes::noteDamage(stop, QStringLiteral("/clips/%1.mov").arg(clip), one);
    MediaDamage later(1.0);
    later.add(4);
    EXPECT_TRUE(MediaDamageNotes::noteDamage(stop, QStringLiteral("/clips/first.mov"), later));
    const QStringList texts = heard->texts();
    ASSERT_EQ(texts.size(), MediaDamageNotes::Collector::kMostClips);
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("“first.mov” is damaged from 0.0 s to 4.0 s (2 pictures)")))
        << texts.first().toStdString();
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("“%1.mov” ").arg(MediaDamageNotes::Collector::kMostClips - 1)));
}

// The damage the reader says its decoder met is taken only as a decoder could have met it: a
// picture duration a clip may have, and runs in order, apart, within any clip's length.
TEST_F(MediaReaderPicturesTest, theDamageTheReaderSaysIsTakenOnlyAsADecoderMeetsIt)
{
    MediaDamage two(1.0 / 30);
    for (const double seconds : {0.5, 0.5 + 1.0 / 30, 2.0})
        two.add(seconds);
    const QByteArray said = MediaPictureWire::write({}, true, -1, two);
    // After the magic, the count, the end and where to resume: the picture duration, the number
    // of runs and the runs.
    constexpr qsizetype kDuration = 4 + 4 + 4 + 8;
    constexpr qsizetype kRuns = kDuration + 8;
    constexpr qsizetype kFirstRun = kRuns + 4;
    const auto with = [&](qsizetype at, auto value) {
        QByteArray bytes = said;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool taken;
    };
    const Case cases[] = {
        {"none", MediaPictureWire::write({}, true, -1, {}), true},
        {"two runs", said, true},
        {"a duration that is no number", with(kDuration, std::numeric_limits<double>::quiet_NaN()), false},
        {"no duration", with(kDuration, 0.0), false},
        {"more runs than a clip keeps", with(kRuns, qint32(MediaDamage::kMostRuns + 1)), false},
        {"more runs than are said", with(kRuns, qint32(3)), false},
        {"a run before the start", with(kFirstRun, qint64(-1)), false},
        {"a run ending before it starts", with(kFirstRun, qint64(20)), false},
        {"runs out of order", with(kFirstRun + 16, qint64(10)), false},
        {"a run past any clip's length", with(kFirstRun + 24, qint64(1) << 60), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = MediaPictureWire::read(c.bytes, QSize(8, 8), 1);
        ASSERT_EQ(run.has_value(), c.taken);
    }
    const auto run = MediaPictureWire::read(said, QSize(8, 8), 1);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->damage.span(), two.span());
    EXPECT_EQ(run->damage.span(), QStringLiteral("from 0.5 s to 2.0 s (3 pictures)"));
}

// The reader's pictures are read as records, however its words are split on their way: a picture
// of one, the end with where it stopped, or a refusal, after which nothing is taken.
TEST_F(MediaReaderPicturesTest, theReadersRecordsAreTakenWholeAndNothingAfterARefusal)
{
    std::vector<MediaPictureWire::Picture> one;
    one.push_back(MediaPictureWire::Picture{smallPicture(AV_PIX_FMT_YUV420P), 0.5});
    const QByteArray picture = MediaPictureWire::writeRecord(one, false, -1);
    const QByteArray end = MediaPictureWire::writeRecord({}, false, 2.0);
    const QByteArray refusal = MediaPictureWire::writeRefusalRecord("{\"refused\":\"bad\"}");

    struct Case {
        const char* what;
        QByteArray said;
        QSize box;
        bool taken;
        int runs;
        bool refused;
    };
    const Case cases[] = {
        {"a picture and the end", picture + end, QSize(8, 8), true, 2, false},
        {"a refusal after a picture", picture + refusal, QSize(8, 8), true, 1, true},
        {"anything after a refusal", refusal + end, QSize(8, 8), false, 0, true},
        {"a picture larger than the box", picture, QSize(4, 4), false, 0, false},
        {"a length that is no record", QByteArray(8, '\x7f'), QSize(8, 8), false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int part : {1, 7, 1 << 20}) {
            MediaPictureWire::RecordReader records(c.box);
            int runs = 0;
            bool taken = true;
            for (qsizetype at = 0; at < c.said.size() && taken; at += part)
                taken = records.take(QByteArrayView(c.said.constData() + at, std::min<qsizetype>(part, c.said.size() - at)), [&](MediaPictureWire::Run&& run) {
                    ++runs;
                    return run.pictures.size() <= 1;
                });
            EXPECT_EQ(taken, c.taken) << part;
            EXPECT_EQ(runs, c.runs) << part;
            EXPECT_EQ(records.refusal().has_value(), c.refused) << part;
        }
    }
}
