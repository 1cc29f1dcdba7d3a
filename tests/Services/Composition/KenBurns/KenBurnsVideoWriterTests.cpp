#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include "Services/Composition/Job/StillPicture.h"
#include "support/FilmProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace {

const QSize kWriterTestSize(64, 36);

QImage solidStill(const QColor& colour)
{
    QImage image(96, 54, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

RenderSegment stillSegment(const QColor& colour, double duration)
{
    RenderSegment segment;
    segment.image = solidStill(colour);
    segment.duration = duration;
    return segment;
}

KenBurnsVideoWriter writerOfTestSize()
{
    KenBurnsVideoWriter writer;
    writer.renderSize = kWriterTestSize;
    return writer;
}

// Channels within a few steps of each other: H.264 does not give pixels back exactly.
bool near(const QColor& a, const QColor& b, int tolerance = 14)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class KenBurnsVideoWriterTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QStringList filesLeft() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

TEST_F(KenBurnsVideoWriterTest, writesAPlayableH264FilmWithItsTransitions)
{
    // Red 0…1.5 s and blue 0.5…2 s: they overlap for a second, the blue laid over the red.
    const RenderTimeline timeline({stillSegment(Qt::red, 1.5), stillSegment(Qt::blue, 1.5)}, 1.0,
                                  TransitionStyle::crossfade);
    const QString film = path(QStringLiteral("film.mp4"));
    ASSERT_TRUE(writerOfTestSize().write(timeline, film));

    const FilmProbe::Facts facts = FilmProbe::read(film);
    EXPECT_TRUE(facts.h264High);
    EXPECT_TRUE(facts.yuv420p);
    EXPECT_TRUE(facts.bt709);
    EXPECT_TRUE(facts.indexFirst);
    EXPECT_FALSE(facts.hasAudio);
    EXPECT_EQ(facts.size, kWriterTestSize);
    EXPECT_EQ(facts.frames, 60);
    EXPECT_NEAR(facts.frameRate, 30, 0.01);
    EXPECT_NEAR(facts.duration, 2.0, 0.05);

    EXPECT_TRUE(near(FilmProbe::meanColor(FilmProbe::frameAt(film, 0.2)), Qt::red));
    const QColor middle = FilmProbe::meanColor(FilmProbe::frameAt(film, 1.0));
    EXPECT_TRUE(near(middle, QColor(128, 0, 128), 24)) << middle.name().toStdString();
    EXPECT_TRUE(near(FilmProbe::meanColor(FilmProbe::frameAt(film, 1.9)), Qt::blue));
    EXPECT_EQ(filesLeft(), QStringList{QStringLiteral("film.mp4")});
}

TEST_F(KenBurnsVideoWriterTest, aDipToBlackReachesBlackAndAFlashTurnsWhite)
{
    const QString dip = path(QStringLiteral("dip.mp4"));
    ASSERT_TRUE(writerOfTestSize().write(
        RenderTimeline({stillSegment(Qt::red, 1.5), stillSegment(Qt::green, 1.5)}, 1.0, TransitionStyle::dipToBlack),
        dip));
    EXPECT_TRUE(near(FilmProbe::meanColor(FilmProbe::frameAt(dip, 1.0)), Qt::black));

    const QString flash = path(QStringLiteral("flash.mp4"));
    ASSERT_TRUE(writerOfTestSize().write(
        RenderTimeline({stillSegment(Qt::black, 1.0), stillSegment(Qt::black, 1.0)}, 0.2, TransitionStyle::flash),
        flash));
    // 0.9 of white at the cut, over black.
    EXPECT_GT(FilmProbe::meanColor(FilmProbe::frameAt(flash, 1.0)).lightness(), 200);
    EXPECT_LT(FilmProbe::meanColor(FilmProbe::frameAt(flash, 0.5)).lightness(), 20);
}

TEST_F(KenBurnsVideoWriterTest, framesComeOutInTimeOrderWhateverTheWorkersDo)
{
    // Each frame of the source is a grey that names its time, so a frame out of place shows.
    RenderSegment ramp;
    ramp.duration = 3.0;
    ramp.frameSource = [](double t) {
        QImage frame(kWriterTestSize, QImage::Format_ARGB32_Premultiplied);
        frame.fill(QColor::fromRgb(int(t * 80), int(t * 80), int(t * 80)));
        return frame;
    };
    // One frame at a time, several, and as many as the writer picks for the machine.
    for (const int inFlight : {1, 5, 0}) {
        KenBurnsVideoWriter writer = writerOfTestSize();
        writer.framesInFlight = inFlight;
        const QString film = path(QStringLiteral("ramp-%1.mp4").arg(inFlight));
        ASSERT_TRUE(writer.write(RenderTimeline({ramp}, 0, TransitionStyle::crossfade), film)) << inFlight;
        EXPECT_EQ(FilmProbe::read(film).frames, 90) << inFlight;
        for (double t : {0.5, 1.0, 1.5, 2.0, 2.9})
            EXPECT_NEAR(FilmProbe::meanColor(FilmProbe::frameAt(film, t)).red(), t * 80, 8) << inFlight << " at " << t;
    }
}

TEST_F(KenBurnsVideoWriterTest, reportsProgressEveryThirtyFramesAndThenOne)
{
    QList<double> reported;
    ASSERT_TRUE(writerOfTestSize().write(RenderTimeline({stillSegment(Qt::gray, 2.5)}, 0, TransitionStyle::crossfade),
                                         path(QStringLiteral("p.mp4")),
                                         [&](double fraction) { reported.append(fraction); }));
    EXPECT_EQ(reported, (QList<double>{0.0, 30.0 / 75, 60.0 / 75, 1.0}));
}

TEST_F(KenBurnsVideoWriterTest, failuresLeaveTheFilmThatWasThereAndNothingElse)
{
    const QString film = path(QStringLiteral("film.mp4"));
    QFile old(film);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older film");
    old.close();

    // Shorter than one frame: a clear error instead of a film no player opens.
    const auto tooShort =
        writerOfTestSize().write(RenderTimeline({stillSegment(Qt::red, 0.02)}, 0, TransitionStyle::cut), film);
    ASSERT_FALSE(tooShort);
    EXPECT_EQ(tooShort.error().kind, KenBurnsVideoWriter::WriterError::Kind::setupFailed);

    // Cancelled after the first reported frames.
    std::stop_source stop;
    const auto cancelled = writerOfTestSize().write(
        RenderTimeline({stillSegment(Qt::red, 4)}, 0, TransitionStyle::cut), film,
        [&](double fraction) {
            if (fraction > 0)
                stop.request_stop();
        },
        stop.get_token());
    ASSERT_FALSE(cancelled);
    EXPECT_TRUE(cancelled.error().isCancelled());

    // A still that cannot be decoded fails the film and names its file.
    RenderSegment broken;
    broken.duration = 1;
    broken.still = std::make_shared<const StillPicture>(path(QStringLiteral("gone.jpg")), 2400);
    const auto unreadable =
        writerOfTestSize().write(RenderTimeline({broken}, 0, TransitionStyle::cut), film);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().kind, KenBurnsVideoWriter::WriterError::Kind::stillUnreadable);
    EXPECT_EQ(unreadable.error().message, QStringLiteral("gone.jpg"));
    EXPECT_FALSE(unreadable.error().reason.isEmpty());

    // The film of an earlier render is only ever replaced by a whole one.
    EXPECT_EQ(filesLeft(), QStringList{QStringLiteral("film.mp4")});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an older film"));
}

TEST_F(KenBurnsVideoWriterTest, aStopEndsDrawingWithinTheFramesInFlight)
{
    // Ten seconds of frames, each drawn by the source and counted; the stop comes with the
    // progress report of frame 60.
    constexpr int kInFlight = 4;
    std::atomic<int> drawn{0};
    std::atomic<int> drawnAtStop{-1};
    RenderSegment counted;
    counted.duration = 10;
    counted.frameSource = [&](double) {
        ++drawn;
        QImage frame(kWriterTestSize, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::darkGreen);
        return frame;
    };
    KenBurnsVideoWriter writer = writerOfTestSize();
    writer.framesInFlight = kInFlight;
    std::stop_source stop;
    const QString film = path(QStringLiteral("long.mp4"));
    const auto cancelled = writer.write(
        RenderTimeline({counted}, 0, TransitionStyle::cut), film,
        [&](double fraction) {
            if (fraction >= 60.0 / 300 && drawnAtStop < 0) {
                drawnAtStop = drawn.load();
                stop.request_stop();
            }
        },
        stop.get_token());
    ASSERT_FALSE(cancelled);
    EXPECT_TRUE(cancelled.error().isCancelled());
    // Frame 60 was encoded, so it and the frames before it were drawn; at most the frames
    // already being drawn come after the stop.
    ASSERT_GE(drawnAtStop.load(), 61);
    EXPECT_LE(drawn.load() - drawnAtStop.load(), kInFlight);
    EXPECT_LE(drawn.load(), 61 + kInFlight);
    EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(u',').toStdString();
}

TEST(KenBurnsVideoWriterRulesTest, bitRateAndFrameCount)
{
    EXPECT_EQ(KenBurnsVideoWriter::bitRate(QSize(1920, 1080)), 16'000'000);
    EXPECT_EQ(KenBurnsVideoWriter::bitRate(QSize(3840, 2160)), 64'000'000);
    EXPECT_EQ(KenBurnsVideoWriter::bitRate(QSize(1080, 1350)), 16'000'000);
    EXPECT_EQ(KenBurnsVideoWriter::bitRate(QSize(192, 108)), 16'000'000);

    RenderSegment segment;
    segment.duration = 2.5;
    EXPECT_EQ(KenBurnsVideoWriter::frameCount(RenderTimeline({segment}, 0, TransitionStyle::cut), 30), 75);
    segment.duration = 0.999;
    EXPECT_EQ(KenBurnsVideoWriter::frameCount(RenderTimeline({segment}, 0, TransitionStyle::cut), 30), 29);
    EXPECT_EQ(KenBurnsVideoWriter::frameCount(RenderTimeline(), 30), 0);
}

// A still's detail: a gradient each way under a checker of small squares, so that a window a
// pixel off or sampled otherwise shows.
QImage detailedStill(int seed)
{
    QImage image(240, 180, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int checker = ((x / 6 + y / 6 + seed) % 2) * 60;
            image.setPixel(x, y, qRgb((x + 40 * seed) % 256, (y * 2 + checker) % 256, (200 - checker + 30 * seed) % 256));
        }
    return image;
}

RenderSegment movingStill(int seed, double duration, const CameraMove& move)
{
    RenderSegment segment;
    segment.still = std::make_shared<StillPicture>(detailedStill(seed));
    segment.cameraMove = move;
    segment.duration = duration;
    return segment;
}

// Frames of nothing but stills, and of cards blending with them, are made on the stills' planes;
// the same frames drawn in RGB (something drawn over them, however see-through, forces that) look
// the same, shrunk to the frame, zoomed past it and crossfaded alike.
TEST_F(KenBurnsVideoWriterTest, stillsMovingAndCrossfadingOnThePlanesMatchDrawnOnes)
{
    CameraMove zoomIn;
    zoomIn.end = CameraKeyframe{0.2, 0.7, 1.8};
    CameraMove drift;
    drift.start = CameraKeyframe{0.9, 0.1, 1.3};
    drift.end = CameraKeyframe{0.3, 0.5, 1.0};
    // The card blends into the first still and the second into a card: both crossfades are
    // made on the planes too.
    RenderSegment card;
    card.duration = 0.9;
    card.frameSource = [](double t) {
        QImage picture(160, 90, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor::fromHsvF(float(std::min(t, 1.0) * 0.5), 0.6, 0.8));
        return picture;
    };
    RenderSegment outro = card;
    outro.frameSource = [](double) { return detailedStill(3).scaled(160, 90).convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    const RenderTimeline timeline({card, movingStill(0, 1.2, zoomIn), movingStill(1, 1.2, drift), outro}, 0.6,
                                  TransitionStyle::crossfade);
    KenBurnsVideoWriter onPlanes;
    onPlanes.renderSize = QSize(160, 90);
    const QString planed = path(QStringLiteral("planes.mp4"));
    ASSERT_TRUE(onPlanes.write(timeline, planed));
    KenBurnsVideoWriter drawing = onPlanes;
    drawing.persistentCaption = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    drawing.persistentCaption.fill(Qt::transparent);
    const QString drawn = path(QStringLiteral("drawn.mp4"));
    ASSERT_TRUE(drawing.write(timeline, drawn));

    for (const double seconds : {0.1, 0.5, 0.8, 1.0, 1.2, 1.7, 2.0, 2.3}) {
        SCOPED_TRACE(seconds);
        const QImage a = FilmProbe::frameAt(planed, seconds);
        const QImage b = FilmProbe::frameAt(drawn, seconds);
        ASSERT_EQ(a.size(), onPlanes.renderSize);
        ASSERT_EQ(b.size(), onPlanes.renderSize);
        // Encoding twice and how sharply each keeps colour edges at 4:2:0 make up the
        // difference; a window a pixel off makes well over this.
        EXPECT_LT(FilmProbe::meanDifference(a, b), 5.0);
    }
}

}  // namespace
