#include "Platform/FrameBudget.h"
#include "Platform/Media/MediaComposition.h"
#include "Platform/Media/MediaCompositionRenderer.h"
#include "Platform/Media/MediaDrawnSource.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Media/MediaWriter.h"
#include "support/ColourClips.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <tuple>

namespace {

using MediaCompositionTest = MediaFixtures::ClipFolderTest;

bool near(const QColor& a, const QColor& b, int tolerance = 16)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string name(const QColor& c)
{
    return c.name().toStdString();
}

QColor meanAt(const QString& film, double seconds, QRect area = {})
{
    return FilmProbe::meanColor(FilmProbe::frameAt(film, seconds), area);
}

MediaCompositionSegment segment(const QString& path, MediaTimeRange source, MediaTimeRange target, QSize frameSize)
{
    return {path, source, target, frameSize, {}};
}

MediaLayerInstruction layer(int track, const QTransform& transform = {}, double opacity = 1)
{
    MediaLayerInstruction l;
    l.track = track;
    l.setTransform(transform, 0);
    l.setOpacity(opacity, 0);
    return l;
}

// With `clip` overwritten by bytes that are no clip, the film fails on it and leaves nothing.
void expectFailsOnRuinedClip(const MediaComposition& composition, const QString& clip, const QString& film)
{
    QFile broken(clip);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    const auto result = MediaCompositionRenderer().write(composition, film);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, MediaError::Code::openFailed);
    EXPECT_EQ(result.error().path, clip);
    EXPECT_FALSE(QFile::exists(film));
}

TEST(MediaCompositionModel, rampsHoldBeforeMoveWithinAndHoldAfter)
{
    MediaLayerInstruction l;
    l.setOpacityRamp(0, 1, {150, 50});
    l.setOpacity(0.25, 100);  // added later, still evaluated in time order
    l.setTransformRamp(QTransform(), QTransform::fromTranslate(100, 0), {600, 600});
    const struct {
        qint64 tick;
        double opacity;
        double dx;
    } cases[] = {
        {0, 0.25, 0}, {120, 0.25, 0}, {175, 0.5, 0}, {200, 1, 0}, {900, 1, 50}, {5000, 1, 100},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(l.opacityAt(c.tick), c.opacity) << c.tick;
        EXPECT_DOUBLE_EQ(l.transformAt(c.tick).dx(), c.dx) << c.tick;
    }
    EXPECT_EQ(MediaLayerInstruction().transformAt(50), QTransform());
    EXPECT_DOUBLE_EQ(MediaLayerInstruction().opacityAt(50), 1);
}

TEST(MediaCompositionModel, segmentsMapFilmTimeToSourceTimeAndLengthRoundsToFrames)
{
    MediaCompositionTrack track;
    track.segments = {segment("a", {600, 600}, {0, 1200}, {}), segment("b", {0, 300}, {1500, 300}, {})};
    EXPECT_DOUBLE_EQ(track.segmentAt(600)->sourceSecondsAt(600), 1.5);  // slowed to half speed
    EXPECT_EQ(track.segmentAt(1300), nullptr);                          // a gap
    EXPECT_EQ(track.segmentAt(1600)->path, QStringLiteral("b"));

    const struct {
        qint64 ticks;
        qint64 frames;
    } lengths[] = {{4200, 210}, {4209, 210}, {4210, 211}, {1, 1}, {0, 0}};
    for (const auto& c : lengths) {
        MediaComposition composition;
        composition.tracks = {MediaCompositionTrack{{segment("a", {0, c.ticks}, {0, c.ticks}, {})}}};
        EXPECT_EQ(composition.frameCount(), c.frames) << c.ticks;
    }
}

TEST_F(MediaCompositionTest, layersAreStackedFirstOnTopWithOpacityAndTransformOverBlack)
{
    const QString red = ColourClips::write(path("red.mp4"), Qt::red, {.seconds = 2});
    const QString blue = ColourClips::write(path("blue.mp4"), Qt::blue, {.seconds = 2});
    ASSERT_FALSE(red.isEmpty() || blue.isEmpty());
    const QSize size(160, 90);

    MediaComposition composition;
    composition.renderSize = size;
    composition.tracks = {MediaCompositionTrack{{segment(red, {0, 1200}, {0, 1200}, size)}},
                          MediaCompositionTrack{{segment(blue, {0, 1200}, {0, 1200}, size)}}};
    // 0…⅔ s blue squeezed into the left half over red; ⅔…1⅓ s blue half see-through over red;
    // then nothing: black.
    composition.instructions = {
        {{0, 400}, {layer(1, QTransform::fromScale(0.5, 1)), layer(0)}},
        {{400, 400}, {layer(1, {}, 0.5), layer(0)}},
    };
    const QString film = path("film.mp4");
    ASSERT_TRUE(MediaCompositionRenderer().write(composition, film));

    const FilmProbe::Facts facts = FilmProbe::read(film);
    EXPECT_TRUE(facts.bt709);
    EXPECT_EQ(facts.size, size);
    EXPECT_EQ(facts.frames, 60);
    EXPECT_NEAR(facts.frameRate, 30, 0.01);
    const QColor left = meanAt(film, 0.3, QRect(10, 10, 50, 70));
    const QColor right = meanAt(film, 0.3, QRect(100, 10, 50, 70));
    EXPECT_TRUE(near(left, Qt::blue)) << name(left);
    EXPECT_TRUE(near(right, Qt::red)) << name(right);
    const QColor mixed = meanAt(film, 1.0);
    EXPECT_TRUE(near(mixed, QColor(128, 0, 128), 24)) << name(mixed);
    EXPECT_TRUE(near(meanAt(film, 1.7), Qt::black));
}

// A clip shown whole at its own size goes to the encoder as decoded; one drawn smaller is drawn.
// Either way each half keeps its colour, so no plane is swapped or shifted on the way.
TEST_F(MediaCompositionTest, aWholeFrameClipKeepsItsColoursAsDoesADrawnOne)
{
    const QSize size(160, 90);
    const QString clip = ColourClips::write(path("halves.mp4"), QColor(200, 40, 30), QColor(30, 60, 210));
    ASSERT_FALSE(clip.isEmpty());
    for (const QSize& render : {size, QSize(80, 46)}) {
        SCOPED_TRACE(render.width());
        MediaComposition composition;
        composition.renderSize = render;
        composition.tracks = {MediaCompositionTrack{{segment(clip, {0, 600}, {0, 600}, size)}}};
        const QTransform scale = QTransform::fromScale(double(render.width()) / size.width(),
                                                       double(render.height()) / size.height());
        composition.instructions = {{{0, 600}, {layer(0, scale)}}};
        const QString film = path(QStringLiteral("whole-%1.mp4").arg(render.width()));
        ASSERT_TRUE(MediaCompositionRenderer().write(composition, film));
        EXPECT_EQ(FilmProbe::read(film).frames, 30);
        const int w = render.width(), h = render.height();
        const QColor left = meanAt(film, 0.5, QRect(w / 8, h / 4, w / 4, h / 2));
        const QColor right = meanAt(film, 0.5, QRect(5 * w / 8, h / 4, w / 4, h / 2));
        EXPECT_TRUE(near(left, QColor(200, 40, 30), 8)) << name(left);
        EXPECT_TRUE(near(right, QColor(30, 60, 210), 8)) << name(right);
    }
}

TEST_F(MediaCompositionTest, retimedAndRepeatedSegmentsShowTheirSourceTimes)
{
    MediaFixtures::ClipOptions options;
    options.audioSampleRate = 0;
    const QString greys = clip("greys.mp4", options);  // 10 frames at 10 fps, grey 20, 40, … 200
    const QSize size(64, 48);
    MediaComposition composition;
    composition.renderSize = size;
    // The whole second slowed to two, then its first half again: a jump back in the source.
    composition.tracks = {MediaCompositionTrack{
        {segment(greys, {0, 600}, {0, 1200}, size), segment(greys, {0, 300}, {1200, 300}, size)}}};
    composition.instructions = {{{0, 1500}, {layer(0)}}};
    const QString film = path("film.mp4");
    ASSERT_TRUE(MediaCompositionRenderer().write(composition, film));

    const QRect grey(40, 30, 20, 14);  // clear of the red quarter
    const struct {
        double film;
        int sourceFrame;
    } probes[] = {{0.0, 0}, {1.0, 5}, {1.9, 9}, {2.1, 1}, {2.4, 4}};
    for (const auto& p : probes) {
        const int expected = MediaFixtures::frameGrey(p.sourceFrame);
        EXPECT_TRUE(near(meanAt(film, p.film, grey), QColor(expected, expected, expected), 8))
            << p.film << " s shows " << name(meanAt(film, p.film, grey));
    }
}

// Sources are opened ahead of the frames that show them, so a film of clips a few frames long
// each is the case where that could show the wrong clip, or lose a failed open.
TEST_F(MediaCompositionTest, shortSourcesInARowShowTheirOwnPicturesAndOneThatWillNotOpenFailsTheFilm)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    const QSize size(160, 90);
    MediaComposition composition;
    composition.renderSize = size;
    MediaCompositionTrack track;
    for (int k = 0; k < 5; ++k) {
        const QString clip = ColourClips::write(path(QStringLiteral("c%1.mp4").arg(k)), colours[k]);
        track.segments.append(segment(clip, {0, 60}, {k * 60, 60}, size));  // three frames each
    }
    composition.tracks = {track};
    composition.instructions = {{{0, 300}, {layer(0)}}};
    const QString film = path("film.mp4");
    ASSERT_TRUE(MediaCompositionRenderer().write(composition, film));
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(near(meanAt(film, k * 0.1 + 0.05), colours[k])) << k << " shows " << name(meanAt(film, k * 0.1 + 0.05));

    expectFailsOnRuinedClip(composition, path("c3.mp4"), path("failed.mp4"));
}

// Clips with more than a second of the film between them open in turn, each once the one before
// has let its decoder go: each still shows its own pictures, and one that will not open still
// fails the film, without the film waiting for ever on it.
TEST_F(MediaCompositionTest, clipsApartOpenInTurnAndShowTheirOwnPictures)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    const QSize size(160, 90);
    MediaComposition composition;
    composition.renderSize = size;
    MediaCompositionTrack track;
    for (int k = 0; k < 3; ++k) {
        const QString clip = ColourClips::write(path(QStringLiteral("apart%1.mp4").arg(k)), colours[k]);
        // Half a second each, with a second and a half of black after each but the last.
        track.segments.append(segment(clip, {0, 300}, {k * 1200, 300}, size));
        composition.instructions.append({{k * 1200, 300}, {layer(0)}});
        if (k < 2)
            composition.instructions.append(MediaCompositionInstruction{{k * 1200 + 300, 900}, {}});
    }
    composition.tracks = {track};
    const QString film = path("apart.mp4");
    ASSERT_TRUE(MediaCompositionRenderer().write(composition, film));
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        for (const double at : {0.02, 0.25, 0.48})
            EXPECT_TRUE(near(meanAt(film, k * 2.0 + at), colours[k])) << at << " shows " << name(meanAt(film, k * 2.0 + at));
    }
    EXPECT_TRUE(near(meanAt(film, 1.2), Qt::black));

    expectFailsOnRuinedClip(composition, path("apart1.mp4"), path("apart-failed.mp4"));
}

// Clips that overlap in turn on two tracks keep two decoders open at each overlap, and the next
// clip is opened ahead of its frames with its first pictures decoded: none may wait for ever on
// the others or show another clip's pictures.
TEST_F(MediaCompositionTest, clipsThatOverlapInTurnOnTwoTracksShowTheirOwnPictures)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    const QSize size(160, 90);
    MediaComposition composition;
    composition.renderSize = size;
    composition.tracks = {MediaCompositionTrack{}, MediaCompositionTrack{}};
    for (int k = 0; k < 4; ++k) {
        const QString clip = ColourClips::write(path(QStringLiteral("o%1.mp4").arg(k)), colours[k]);
        ASSERT_FALSE(clip.isEmpty());
        // Half a second each, the next starting 0.4 s after it: 0.1 s of every clip beside another.
        composition.tracks[k % 2].segments.append(segment(clip, {0, 300}, {k * 240, 300}, size));
    }
    composition.instructions = {{{0, 1020}, {layer(1), layer(0)}}};
    const QString film = path("film.mp4");
    ASSERT_TRUE(MediaCompositionRenderer().write(composition, film));
    for (int k = 0; k < 4; ++k) {
        const double alone = k * 0.4 + 0.25;
        EXPECT_TRUE(near(meanAt(film, alone), colours[k])) << k << " shows " << name(meanAt(film, alone));
    }
}

// Ten greys at ten frames a second, drawn as asked, counting what the film asked of it.
class GreysDrawn final : public MediaDrawnSource {
public:
    explicit GreysDrawn(QSize size, bool failing = false)
        : m_size(size)
        , m_failing(failing)
    {
    }
    QSize frameSize() const override { return m_size; }
    double seconds() const override { return 1.0; }
    std::expected<MediaDrawnPicture, MediaError> picture(double seconds, const MediaCompositionPlanes* planes) const override
    {
        ++(planes ? onPlanes : asImages);
        if (prepared == 0 || released > 0)
            ++outOfTurn;
        if (m_failing)
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, QStringLiteral("greys"), {}});
        const int frame = std::clamp(int(std::lround(seconds * 10)), 0, 9);
        QImage image(m_size, QImage::Format_RGB32);
        image.fill(QColor(MediaFixtures::frameGrey(frame), MediaFixtures::frameGrey(frame), MediaFixtures::frameGrey(frame)));
        if (!planes)
            return MediaDrawnPicture{std::nullopt, image};
        auto converted = MediaVideoFrame::fromImage(image);
        if (!converted)
            return std::unexpected(converted.error());
        return MediaDrawnPicture{std::move(*converted), {}};
    }
    void prepare() const override { ++prepared; }
    void release() const override { ++released; }

    mutable std::atomic<int> prepared = 0;
    mutable std::atomic<int> released = 0;
    mutable std::atomic<int> onPlanes = 0;
    mutable std::atomic<int> asImages = 0;
    mutable std::atomic<int> outOfTurn = 0;

private:
    QSize m_size;
    bool m_failing = false;
};

// A drawn source plays on a track as a clip does, crossfading with a decoded one, slowed and held
// past its end; it is prepared before its first picture and released after its last, and asked
// for planes unless the frame is drawn over anyway.
TEST_F(MediaCompositionTest, aDrawnSourceIsPreparedDrawnOnItsOwnGridAndReleasedOnce)
{
    const QSize size(64, 48);
    const QString red = ColourClips::write(path("red.mp4"), Qt::red, {.seconds = 2});
    ASSERT_FALSE(red.isEmpty());
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over);
        const auto greys = std::make_shared<const GreysDrawn>(size);
        MediaComposition composition;
        composition.renderSize = size;
        MediaCompositionSegment drawn = segment(QStringLiteral("greys"), {0, 600}, {300, 1200}, size);
        drawn.drawn = greys;
        MediaCompositionSegment held = segment(QStringLiteral("greys"), {600, 0}, {1500, 300}, size);
        held.drawn = greys;
        composition.tracks = {MediaCompositionTrack{{segment(red, {0, 600}, {0, 600}, size)}},
                              MediaCompositionTrack{{drawn, held}}};
        MediaLayerInstruction fading = layer(1);
        fading.setOpacityRamp(0, 1, {300, 300});
        composition.instructions = {{{0, 300}, {layer(0)}}, {{300, 300}, {fading, layer(0)}},
                                    {{600, 1200}, {layer(1)}}};
        MediaCompositionRenderer renderer;
        if (over)
            renderer.drawOver = [](QImage&, double) {};
        const QString film = path(QStringLiteral("drawn-%1.mp4").arg(over));
        ASSERT_TRUE(renderer.write(composition, film));

        EXPECT_EQ(FilmProbe::read(film).frames, 90);
        EXPECT_TRUE(near(meanAt(film, 0.25), Qt::red));
        // Halfway through the fade, the source's eighth of a second in: its second grey.
        const int second = MediaFixtures::frameGrey(1);
        const QColor halfway = meanAt(film, 0.75);
        EXPECT_TRUE(near(halfway, QColor((255 + second) / 2, second / 2, second / 2), 24)) << name(halfway);
        // Slowed to half speed: film second 1.5 shows the source's 0.5, its sixth grey.
        const int sixth = MediaFixtures::frameGrey(5);
        EXPECT_TRUE(near(meanAt(film, 1.5), QColor(sixth, sixth, sixth), 8)) << name(meanAt(film, 1.5));
        const int last = MediaFixtures::frameGrey(9);
        EXPECT_TRUE(near(meanAt(film, 2.75), QColor(last, last, last), 8)) << "held: " << name(meanAt(film, 2.75));
        EXPECT_EQ(greys->prepared, 1);
        EXPECT_EQ(greys->released, 1);
        EXPECT_EQ(greys->outOfTurn, 0);
        // From the first frame the fade lets it show to the end.
        EXPECT_EQ(over ? greys->asImages.load() : greys->onPlanes.load(), 74);
        if (over) {
            EXPECT_EQ(greys->onPlanes, 0);
        }
    }

    const auto failing = std::make_shared<const GreysDrawn>(size, true);
    MediaComposition composition;
    composition.renderSize = size;
    MediaCompositionSegment drawn = segment(QStringLiteral("greys"), {0, 600}, {0, 600}, size);
    drawn.drawn = failing;
    composition.tracks = {MediaCompositionTrack{{drawn}}};
    composition.instructions = {{{0, 600}, {layer(0)}}};
    const QString film = path("failed.mp4");
    const auto result = MediaCompositionRenderer().write(composition, film);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, MediaError::Code::decodeFailed);
    EXPECT_FALSE(QFile::exists(film));
}

// What the film's stills ahead did, as the sources below saw it: how many were being prepared or
// held at once, and whether the one told to wait for the next saw it start.
struct StillsLedger {
    std::mutex lock;
    std::condition_variable entered;
    int prepares = 0;
    int releases = 0;
    int mostHeld = 0;
    bool waitedInVain = false;
};

// A still of `bytes` as the frame budget counts it, one grey for four seconds; the one told to
// wait for `waitFor` prepares is prepared only once that many have started, which they do only if
// the film prepares stills ahead up to its budget, not by film time.
class LedgerStill final : public MediaDrawnSource {
public:
    LedgerStill(StillsLedger& ledger, qint64 bytes, int waitFor = 0)
        : m_ledger(ledger)
        , m_bytes(bytes)
        , m_waitFor(waitFor)
    {
    }
    QSize frameSize() const override { return QSize(32, 32); }
    double seconds() const override { return 4.0; }
    std::expected<MediaDrawnPicture, MediaError> picture(double, const MediaCompositionPlanes*) const override
    {
        QImage image(frameSize(), QImage::Format_RGB32);
        image.fill(Qt::gray);
        return MediaDrawnPicture{std::nullopt, image};
    }
    qint64 preparedBytes() const override { return m_bytes; }
    void prepare() const override
    {
        std::unique_lock guard(m_ledger.lock);
        ++m_ledger.prepares;
        m_ledger.mostHeld = std::max(m_ledger.mostHeld, m_ledger.prepares - m_ledger.releases);
        m_ledger.entered.notify_all();
        // A bound only so that a film that never starts the others fails rather than hangs.
        if (m_waitFor > 0
            && !m_ledger.entered.wait_for(guard, std::chrono::seconds(60), [&] { return m_ledger.prepares >= m_waitFor; }))
            m_ledger.waitedInVain = true;
    }
    void release() const override
    {
        std::lock_guard guard(m_ledger.lock);
        ++m_ledger.releases;
    }

private:
    StillsLedger& m_ledger;
    qint64 m_bytes = 0;
    int m_waitFor = 0;
};

// Stills are prepared ahead by what they hold, seconds of the film ahead when the budget allows:
// three fit the stills' share, so the second's preparing sees the third start although its shot
// is four seconds later; and no more than three are ever held at once, the shot on screen
// counted.
TEST_F(MediaCompositionTest, stillsArePreparedAheadAsFarAsTheirBudgetHolds)
{
    StillsLedger ledger;
    const qint64 third = FrameBudget::kStillsAheadBytes / 3;
    MediaComposition composition;
    composition.renderSize = QSize(32, 32);
    MediaCompositionTrack track;
    std::vector<std::shared_ptr<const LedgerStill>> stills;
    for (int k = 0; k < 6; ++k) {
        stills.push_back(std::make_shared<const LedgerStill>(ledger, third, k == 1 ? 3 : 0));
        MediaCompositionSegment shot = segment(QStringLiteral("still-%1").arg(k), {0, 2400}, {k * 2400, 2400}, QSize(32, 32));
        shot.drawn = stills.back();
        track.segments.append(shot);
    }
    composition.tracks = {track};
    composition.instructions = {{{0, 6 * 2400}, {layer(0)}}};
    const QString film = path("stills.mp4");
    ASSERT_TRUE(MediaCompositionRenderer().write(composition, film));

    EXPECT_EQ(FilmProbe::read(film).frames, 6 * 120);
    std::lock_guard guard(ledger.lock);
    EXPECT_FALSE(ledger.waitedInVain);
    EXPECT_EQ(ledger.prepares, 6);
    EXPECT_EQ(ledger.releases, 6);
    EXPECT_LE(ledger.mostHeld, 3);
}

TEST_F(MediaCompositionTest, drawsOverEveryFrameReportsProgressAndStopsLeavingNothing)
{
    const QString red = ColourClips::write(path("red.mp4"), Qt::red);
    const QSize size(160, 90);
    MediaComposition composition;
    composition.renderSize = size;
    composition.tracks = {MediaCompositionTrack{{segment(red, {0, 600}, {0, 600}, size)}}};
    composition.instructions = {{{0, 600}, {layer(0)}}};

    MediaCompositionRenderer renderer;
    std::mutex lock;
    std::set<double> drawnAt;
    renderer.drawOver = [&](QImage& frame, double seconds) {
        QPainter(&frame).fillRect(QRect(0, 0, 80, 90), Qt::green);
        std::lock_guard guard(lock);
        drawnAt.insert(seconds);
    };
    double lastProgress = -1;
    const QString film = path("film.mp4");
    ASSERT_TRUE(renderer.write(composition, film, [&](double p) { lastProgress = p; }));
    EXPECT_EQ(drawnAt.size(), 30u);
    EXPECT_DOUBLE_EQ(*drawnAt.rbegin(), 29.0 / 30);
    EXPECT_DOUBLE_EQ(lastProgress, 1.0);
    EXPECT_TRUE(near(meanAt(film, 0.5, QRect(10, 10, 50, 70)), Qt::green));

    std::stop_source stop;
    std::atomic<int> drawn = 0;
    renderer.drawOver = [&](QImage&, double) {
        if (++drawn == 5)
            stop.request_stop();
    };
    const QString stopped = path("stopped.mp4");
    const auto result = renderer.write(composition, stopped, {}, stop.get_token());
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isCancelled());
    EXPECT_FALSE(files().contains(QStringLiteral("stopped.mp4")));
    EXPECT_EQ(files().filter(QStringLiteral("stopped")), QStringList());
}

TEST_F(MediaCompositionTest, storedPicturesAndTheDisplayMatrixTurnAClipUpright)
{
    MediaFixtures::ClipOptions options;
    options.rotation = 90;
    options.audioSampleRate = 0;
    const QString turned = clip("turned.mp4", options);  // stored 64 × 48, red top-left quarter

    const auto info = Media::probe(turned);
    ASSERT_TRUE(info);
    const MediaStreamInfo* video = info->firstVideo();
    EXPECT_EQ(video->naturalSize, QSize(64, 48));
    EXPECT_EQ(video->displayMatrix.mapRect(QRectF(0, 0, 64, 48)).size(), QSizeF(48, 64));

    MediaFrameRequest request;
    request.storedOrientation = true;
    const auto stored = Media::grabFrame(turned, request);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), QSize(64, 48));
    EXPECT_TRUE(near(QColor(stored->pixel(8, 8)), Qt::red));

    // The display matrix as a layer transform, moved back to the origin, stands it upright: a
    // quarter turn clockwise puts the red quarter top right.
    const QRectF box = video->displayMatrix.mapRect(QRectF(0, 0, 64, 48));
    MediaComposition composition;
    composition.renderSize = QSize(48, 64);
    composition.tracks = {MediaCompositionTrack{{segment(turned, {0, 600}, {0, 600}, QSize(64, 48))}}};
    composition.instructions = {
        {{0, 600}, {layer(0, video->displayMatrix * QTransform::fromTranslate(-box.x(), -box.y()))}}};
    const QString film = path("upright.mp4");
    ASSERT_TRUE(MediaCompositionRenderer().write(composition, film));
    const QImage frame = FilmProbe::frameAt(film, 0.2);
    EXPECT_TRUE(near(FilmProbe::meanColor(frame, QRect(30, 4, 14, 20)), Qt::red));
    EXPECT_FALSE(near(FilmProbe::meanColor(frame, QRect(4, 4, 14, 20)), Qt::red));
}

// A checkerboard of coloured cells over a gradient, drifting a pixel a frame: a picture moved
// by as little as a pixel, or a plane put half a sample off, no longer matches.
QString writeCheckers(const QString& path, QSize size, int seed)
{
    MediaWriterSettings settings;
    settings.videoSize = size;
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return {};
    for (int i = 0; i < 30; ++i) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const bool on = ((x + i) / 8 + y / 8 + seed) % 2;
                image.setPixel(x, y, on ? qRgb(230 - x, 40 + seed * 60, 2 * y) : qRgb(20 + y, 200 - x, 60 + seed * 80));
            }
        if (!(*writer)->addFrame(image))
            return {};
    }
    return (*writer)->finish() ? path : QString();
}

// Frames that only move, enlarge and fade their clips are composed on the decoded planes; the
// same frames drawn in RGB (something drawn over them forces that) look the same.
TEST_F(MediaCompositionTest, zoomsAndCrossfadesOnThePlanesMatchDrawnOnes)
{
    const QSize size(160, 90);
    const QString first = writeCheckers(path("first.mp4"), size, 0);
    const QString second = writeCheckers(path("second.mp4"), size, 1);
    ASSERT_FALSE(first.isEmpty() || second.isEmpty());
    MediaComposition composition;
    composition.renderSize = size;
    composition.tracks = {MediaCompositionTrack{{segment(first, {0, 600}, {0, 600}, size)}},
                          MediaCompositionTrack{{segment(second, {0, 600}, {300, 600}, size)}}};
    // The first zoomed and panning, then fading out over the second, itself zoomed and moved by
    // a fraction of a pixel; then the second alone, half see-through over black.
    MediaLayerInstruction zoomed;
    zoomed.track = 0;
    zoomed.setTransformRamp(QTransform(1.5, 0, 0, 1.5, -10, -20), QTransform(1.5, 0, 0, 1.5, -70, -25), {0, 600});
    zoomed.setOpacityRamp(1, 0, {300, 300});
    const QTransform moved(1.3, 0, 0, 1.25, -7.3, -4.6);
    composition.instructions = {{{0, 300}, {zoomed}},
                                {{300, 300}, {zoomed, layer(1, moved)}},
                                {{600, 300}, {layer(1, moved, 0.5)}}};
    const QString onPlanes = path("planes.mp4");
    ASSERT_TRUE(MediaCompositionRenderer().write(composition, onPlanes));
    MediaCompositionRenderer drawing;
    drawing.drawOver = [](QImage&, double) {};
    const QString drawn = path("drawn.mp4");
    ASSERT_TRUE(drawing.write(composition, drawn));

    for (const double seconds : {0.2, 0.6, 0.75, 0.9, 1.3}) {
        SCOPED_TRACE(seconds);
        const QImage a = FilmProbe::frameAt(onPlanes, seconds);
        const QImage b = FilmProbe::frameAt(drawn, seconds);
        ASSERT_EQ(a.size(), size);
        ASSERT_EQ(b.size(), size);
        // Encoding twice and how sharply each keeps colour edges at 4:2:0 make up the
        // difference; a picture a pixel off makes well over this.
        EXPECT_LT(FilmProbe::meanDifference(a, b), 5.0);
    }
}

// Clips shrunk, cropped and turned as phones' footage is shown are placed on the frame's planes in
// one pass; the same frames drawn in RGB look the same, crossfades included.
TEST_F(MediaCompositionTest, shrunkAndTurnedClipsOnThePlanesMatchDrawnOnes)
{
    const QSize stored(160, 90);
    const QString first = writeCheckers(path("first.mp4"), stored, 0);
    const QString second = writeCheckers(path("second.mp4"), stored, 1);
    ASSERT_FALSE(first.isEmpty() || second.isEmpty());
    struct Case {
        const char* name;
        QSize frame;
        QTransform transform;
    };
    const Case cases[] = {
        {"shrunk and cropped", {96, 50}, QTransform::fromScale(0.75, 0.75) * QTransform::fromTranslate(-10, -8)},
        {"turned upright and cropped to fill", {80, 60},
         QTransform().rotate(90) * QTransform::fromTranslate(90, 0) * QTransform::fromScale(0.9, 0.9)
             * QTransform::fromTranslate(-1, -40)},
        {"turned back and shrunk", {44, 80},
         QTransform().rotate(-90) * QTransform::fromTranslate(0, 160) * QTransform::fromScale(0.5, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaComposition composition;
        composition.renderSize = c.frame;
        composition.tracks = {MediaCompositionTrack{{segment(first, {0, 600}, {0, 600}, stored)}},
                              MediaCompositionTrack{{segment(second, {0, 600}, {300, 600}, stored)}}};
        MediaLayerInstruction fading = layer(0, c.transform);
        fading.setOpacityRamp(1, 0, {300, 300});
        composition.instructions = {{{0, 300}, {layer(0, c.transform)}},
                                    {{300, 300}, {fading, layer(1, c.transform)}},
                                    {{600, 300}, {layer(1, c.transform)}}};
        const QString onPlanes = path("placed.mp4");
        ASSERT_TRUE(MediaCompositionRenderer().write(composition, onPlanes));
        MediaCompositionRenderer drawing;
        drawing.drawOver = [](QImage&, double) {};
        const QString drawn = path("drawn.mp4");
        ASSERT_TRUE(drawing.write(composition, drawn));
        for (const double seconds : {0.2, 0.75, 1.3}) {
            SCOPED_TRACE(seconds);
            const QImage a = FilmProbe::frameAt(onPlanes, seconds);
            const QImage b = FilmProbe::frameAt(drawn, seconds);
            ASSERT_EQ(a.size(), c.frame);
            ASSERT_EQ(b.size(), c.frame);
            // Placing crops the picture on whole samples of its chroma, up to a pixel of the
            // clip off where drawing samples in between, and shrinks it more sharply: on these
            // small cells that makes up to some ten levels, where a picture turned or mirrored
            // the wrong way, or a cell off, makes several times as much.
            EXPECT_LT(FilmProbe::meanDifference(a, b), 14.0);
        }
    }
}

// Clips whose decoders together would hold more than the film may spend on them take turns: one
// the next crossfades with hands its last pictures over with its decoder before the crossfade,
// and one the next follows at a cut lets it open after its last picture. The film looks as it
// does with both decoders open; a clip that will not open after a hand-over fails the film.
TEST_F(MediaCompositionTest, largeClipsTakeTurnsWithTheirDecodersAndLookTheSame)
{
    const QSize size(160, 90);
    const QString clips[] = {writeCheckers(path("a.mp4"), size, 0), writeCheckers(path("b.mp4"), size, 1),
                             writeCheckers(path("c.mp4"), size, 2)};
    ASSERT_FALSE(clips[0].isEmpty() || clips[1].isEmpty() || clips[2].isEmpty());
    // Three one-second clips on alternating tracks, `overlap` ticks of each crossfading into the next.
    const auto film = [&](qint64 overlap, const QString& third) {
        MediaComposition composition;
        composition.renderSize = size;
        const qint64 step = 600 - overlap;
        composition.tracks = {MediaCompositionTrack{{segment(clips[0], {0, 600}, {0, 600}, size),
                                                     segment(third, {0, 600}, {2 * step, 600}, size)}},
                              MediaCompositionTrack{{segment(clips[1], {0, 600}, {step, 600}, size)}}};
        for (int k = 0; k < 3; ++k) {
            const int track = k % 2;
            const qint64 alone = k == 0 ? 0 : k * step + overlap;
            const qint64 end = k == 2 ? 3 * step + overlap : (k + 1) * step;
            composition.instructions.append({{alone, end - alone}, {layer(track)}});
            if (k < 2 && overlap > 0) {
                MediaLayerInstruction fading = layer(track);
                fading.setOpacityRamp(1, 0, {end, overlap});
                composition.instructions.append({{end, overlap}, {fading, layer(1 - track)}});
            }
        }
        return composition;
    };
    MediaCompositionRenderer inTurn;
    inTurn.decodersBytes = 1;  // every two clips' decoders are too many
    for (const qint64 overlap : {qint64(180), qint64(0)}) {
        SCOPED_TRACE(overlap);
        const MediaComposition composition = film(overlap, clips[2]);
        const QString together = path("together.mp4");
        const QString turns = path("turns.mp4");
        ASSERT_TRUE(MediaCompositionRenderer().write(composition, together));
        ASSERT_TRUE(inTurn.write(composition, turns));
        for (const double seconds : {0.5, 0.8, 0.95, 1.2, 1.5, 1.7}) {
            SCOPED_TRACE(seconds);
            EXPECT_LT(FilmProbe::meanDifference(FilmProbe::frameAt(together, seconds), FilmProbe::frameAt(turns, seconds)),
                      1.5);
        }
    }
    const QString missing = path("missing.mp4");
    const QString failed = path("failed.mp4");
    const auto result = inTurn.write(film(180, missing), failed);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().path, missing);
    EXPECT_FALSE(QFile::exists(failed));
}

// A phone's kind of clip, HEVC at 10 bits, of `frames` pictures at `size`.
MediaShapes::EncodedClip hevcAtTenBits(QSize size, int frames)
{
    MediaShapes::EncodedClip encoded;
    encoded.encoder = "libx265";
    encoded.pixelFormat = "yuv420p10le";
    encoded.muxer = "mp4";
    encoded.stretches = {MediaShapes::Stretch{size, frames}};
    encoded.options = {{"preset", "ultrafast"}, {"x265-params", "log-level=error"}};
    return encoded;
}

// A clip whose decoder would hold more than the film gives a clip's (4K at 10 bits) is decoded in
// the reader program, its pictures handed back at the size the film shows them, and only the band
// of them the film shows where that is far less than the whole: the film shows the clip's own
// pictures, shrunk whole, zoomed into a band on the planes, and panning across one as drawn.
TEST_F(MediaCompositionTest, aLargeClipIsDecodedInTheReaderAndShowsItsOwnPictures)
{
    const QString clip = MediaShapes::encodeClip(path(QStringLiteral("large.mp4")), hevcAtTenBits(QSize(3840, 2160), 10));
    ASSERT_FALSE(clip.isEmpty());
    const auto probed = Media::probe(clip);
    ASSERT_TRUE(probed.has_value() && probed->hasVideo());

    const QSize size(192, 108);
    const QTransform tenth = QTransform::fromScale(0.1, 0.1);
    struct Case {
        const char* name;
        QTransform from, to;
        double scale;    // of the clip's own pictures the film shows…
        int left, top;   // …and where in them at the film's start, moving to `panTo` across by its end
        int panTo;
    } cases[] = {
        {"shrunk whole", QTransform::fromScale(0.05, 0.05), QTransform::fromScale(0.05, 0.05), 0.05, 0, 0, 0},
        {"a band, still", QTransform::fromTranslate(-960, -540) * tenth, QTransform::fromTranslate(-960, -540) * tenth,
         0.1, 96, 54, 96},
        {"a band, panning", QTransform::fromTranslate(-960, -540) * tenth, QTransform::fromTranslate(-1600, -540) * tenth,
         0.1, 96, 54, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaComposition composition;
        composition.renderSize = size;
        MediaCompositionSegment large = segment(clip, {0, 600}, {0, 600}, QSize(3840, 2160));
        large.bitDepth = 10;
        large.pictureBytes = probed->firstVideo()->pictureBytes;
        composition.tracks = {MediaCompositionTrack{{large}}};
        MediaLayerInstruction shown = layer(0);
        shown.setTransformRamp(c.from, c.to, {0, 600});
        composition.instructions.append({{0, 600}, {shown}});
        const QString film = path(QStringLiteral("film.mp4"));
        QFile::remove(film);
        const qint64 readsBefore = MediaReadProcess::readsStarted();
        ASSERT_TRUE(MediaCompositionRenderer().write(composition, film));
        EXPECT_GT(MediaReadProcess::readsStarted(), readsBefore);
        for (const double seconds : {0.0, 0.5, 0.9}) {
            SCOPED_TRACE(seconds);
            MediaFrameRequest request;
            request.seconds = seconds;
            request.maxSize = QSize(int(3840 * c.scale), int(2160 * c.scale));
            const auto own = Media::grabFrame(clip, request);
            ASSERT_TRUE(own.has_value());
            const int left = int(std::lround(c.left + (c.panTo - c.left) * seconds));
            EXPECT_LT(FilmProbe::meanDifference(FilmProbe::frameAt(film, seconds), own->copy(QRect(QPoint(left, c.top), size))),
                      6);
        }
    }
}

// The reader program hands back only the band asked for, at the scale the whole picture takes,
// and says which part of the stored picture it holds.
TEST_F(MediaCompositionTest, aReaderHandsBackOnlyTheBandAskedFor)
{
    const QString clip = MediaShapes::encodeClip(path(QStringLiteral("band.mp4")), hevcAtTenBits(QSize(1280, 720), 3));
    ASSERT_FALSE(clip.isEmpty());
    MediaFrameRequest request;
    request.storedOrientation = true;
    request.maxSize = QSize(640, 360);
    const auto pictureOf = [&](const QRectF& band) -> std::expected<MediaFramePicture, MediaError> {
        auto reader = MediaFrameReader::open(clip, 2, {}, MediaDecodingPlace{QSize(640, 640), 0, 0, band});
        if (!reader)
            return std::unexpected(reader.error());
        return (*reader)->pick(request);
    };
    const auto wholePicture = pictureOf(QRectF(0, 0, 1, 1));
    ASSERT_TRUE(wholePicture.has_value());
    const auto whole = wholePicture->toImage();
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), QSize(640, 360));
    struct Case {
        QRectF band;
        QRect pixels;  // of the stored picture: the band widened to whole blocks
    } cases[] = {
        {QRectF(0.3, 0, 0.2, 1), QRect(384, 0, 256, 720)},
        {QRectF(0.01, 0.25, 0.98, 0.5), QRect(0, 176, 1280, 368)},
        {QRectF(0.01, 0.01, 0.98, 0.98), QRect(0, 0, 1280, 720)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels.x() + c.pixels.y());
        const auto picture = pictureOf(c.band);
        ASSERT_TRUE(picture.has_value());
        const QRectF stored(0, 0, 1280, 720);
        const QRectF expected(c.pixels.x() / stored.width(), c.pixels.y() / stored.height(),
                              c.pixels.width() / stored.width(), c.pixels.height() / stored.height());
        EXPECT_EQ(picture->shows(), expected);
        EXPECT_EQ(QSize(picture->decoded()->width, picture->decoded()->height), c.pixels.size() / 2);
        const auto image = picture->toImage();
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->size(), c.pixels.size() / 2);
        EXPECT_LT(FilmProbe::meanDifference(*image, whole->copy(QRect(c.pixels.topLeft() / 2, c.pixels.size() / 2))), 1);
    }
}

// Two clips decoded one after the other in reader programs: side by side where both readers fit
// what one decoder of the larger at the machine's own thread count holds, else in turns where the
// film lets them, else side by side on fewer threads; and never more threads than one reader's
// share holds.
TEST(MediaReaderTurns, readersTakeTurnsOrGiveUpThreadsWhereTheirShareAsks)
{
    const qint64 fourKDeep = qint64(3840) * 2160 * 3;  // 4:2:0 at 10 bits
    const qint64 eightKDeep = qint64(7680) * 4320 * 3;
    const qint64 hd = qint64(1920) * 1080 * 3 / 2;
    struct Case {
        const char* name;
        qint64 earlier, later;
        int wanted, cores;
        bool mayTakeTurns;
        FrameBudget::ReaderTurns expected;
    };
    const Case cases[] = {
        {"4K at 10 bits, 15 cores, at a cut", fourKDeep, fourKDeep, 7, 15, true, {7, 7, true}},
        {"4K at 10 bits, 8 cores, at a cut", fourKDeep, fourKDeep, 4, 8, true, {4, 4, true}},
        {"4K at 10 bits, 2 cores, at a cut", fourKDeep, fourKDeep, 2, 2, true, {2, 2, true}},
        {"4K at 10 bits, 15 cores, shown together", fourKDeep, fourKDeep, 7, 15, false, {3, 3, false}},
        {"4K at 10 bits, 8 cores, shown together", fourKDeep, fourKDeep, 4, 8, false, {2, 2, false}},
        {"8K at 10 bits, 15 cores, shown together", eightKDeep, eightKDeep, 7, 15, false, {4, 3, false}},
        {"8K at 10 bits, 64 cores, at a cut", eightKDeep, eightKDeep, 32, 64, true, {9, 9, true}},
        {"4K at 10 bits, 15 cores, a thread a core", fourKDeep, fourKDeep, 15, 15, true, {9, 9, true}},
        {"4K at 10 bits, 8 cores, a thread a core", fourKDeep, fourKDeep, 8, 8, true, {6, 6, true}},
        {"1080p, 15 cores, shown together", hd, hd, 7, 15, false, {2, 2, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameBudget::ReaderTurns turns =
            FrameBudget::readerTurns(c.earlier, c.later, c.wanted, c.cores, c.mayTakeTurns);
        EXPECT_EQ(turns.earlierThreads, c.expected.earlierThreads);
        EXPECT_EQ(turns.laterThreads, c.expected.laterThreads);
        EXPECT_EQ(turns.laterWaits, c.expected.laterWaits);
        const qint64 share = FrameBudget::readersShare(std::max(c.earlier, c.later), c.cores);
        const qint64 together = FrameBudget::readerBytes(c.earlier, turns.earlierThreads)
            + FrameBudget::readerBytes(c.later, turns.laterThreads);
        EXPECT_TRUE(turns.laterWaits || together <= share || turns.laterThreads == FrameBudget::kLeastReaderThreads);
        EXPECT_LE(FrameBudget::readerBytes(c.earlier, turns.earlierThreads), share);
    }
}

// A film of large clips decoded in reader programs, crossfading one into the next, runs one reader
// at a time: each hands its last pictures over before the next one's reader starts, drawn over or
// not, in BT.709 or HLG, and its crossfades drawn over show what they show composed on the planes.
TEST_F(MediaCompositionTest, largeClipsInReadersRunOneReaderAtATime)
{
    MediaShapes::EncodedClip encoded;
    encoded.encoder = "libx265";
    encoded.pixelFormat = "yuv420p10le";
    encoded.muxer = "mp4";
    encoded.stretches = {MediaShapes::Stretch{QSize(3840, 2160), 10}};
    // Tagged BT.709: the small pictures the reader hands back for this small film are placed on
    // the planes by their tags, where untagged ones would be taken for SD.
    encoded.options = {{"preset", "ultrafast"},
                       {"x265-params", "log-level=error:colorprim=bt709:transfer=bt709:colormatrix=bt709"}};
    const QString first = MediaShapes::encodeClip(path(QStringLiteral("a.mp4")), encoded);
    ASSERT_FALSE(first.isEmpty());
    // The middle one as a phone records, in HLG: its pictures come back in colours the planes do
    // not take as they are, and are drawn on them to be handed over.
    encoded.options["x265-params"] = "log-level=error:colorprim=bt2020:transfer=arib-std-b67:colormatrix=bt2020nc";
    const QString hlg = MediaShapes::encodeClip(path(QStringLiteral("b.mp4")), encoded);
    ASSERT_FALSE(hlg.isEmpty());
    const QString clips[] = {first, hlg, path(QStringLiteral("c.mp4"))};
    ASSERT_TRUE(QFile::copy(first, clips[2]));
    const auto probed = Media::probe(first);
    ASSERT_TRUE(probed.has_value() && probed->hasVideo());

    // Three one-second clips on alternating tracks, each crossfading into the next for 0.3 s.
    const QSize size(192, 108);
    const qint64 overlap = 180;
    const qint64 step = 600 - overlap;
    const auto large = [&](const QString& clip, qint64 at) {
        MediaCompositionSegment s = segment(clip, {0, 600}, {at, 600}, QSize(3840, 2160));
        s.bitDepth = 10;
        s.pictureBytes = probed->firstVideo()->pictureBytes;
        return s;
    };
    const QTransform shrunk = QTransform::fromScale(1.0 / 20, 1.0 / 20);
    MediaComposition composition;
    composition.renderSize = size;
    composition.tracks = {MediaCompositionTrack{{large(clips[0], 0), large(clips[2], 2 * step)}},
                          MediaCompositionTrack{{large(clips[1], step)}}};
    for (int k = 0; k < 3; ++k) {
        const int track = k % 2;
        const qint64 alone = k == 0 ? 0 : k * step + overlap;
        const qint64 end = k == 2 ? 3 * step + overlap : (k + 1) * step;
        composition.instructions.append({{alone, end - alone}, {layer(track, shrunk)}});
        if (k < 2) {
            MediaLayerInstruction fading = layer(track, shrunk);
            fading.setOpacityRamp(1, 0, {end, overlap});
            composition.instructions.append({{end, overlap}, {fading, layer(1 - track, shrunk)}});
        }
    }
    const QString film = path(QStringLiteral("film.mp4"));
    (void)MediaReadProcess::takeMostPictureRunsAtOnce();
    const qint64 readsBefore = MediaReadProcess::readsStarted();
    ASSERT_TRUE(MediaCompositionRenderer().write(composition, film));
    EXPECT_EQ(MediaReadProcess::takeMostPictureRunsAtOnce(), 1);
    EXPECT_GE(MediaReadProcess::readsStarted() - readsBefore, 3);
    // Drawn over: a mark in a corner.
    const QRect mark(0, 0, 16, 16);
    MediaCompositionRenderer drawnOver;
    drawnOver.drawOver = [&](QImage& frame, double) { QPainter(&frame).fillRect(mark, Qt::white); };
    const QString overFilm = path(QStringLiteral("over.mp4"));
    ASSERT_TRUE(drawnOver.write(composition, overFilm));
    EXPECT_EQ(MediaReadProcess::takeMostPictureRunsAtOnce(), 1);
    for (const double seconds : {0.2, 0.85, 1.2, 1.55, 2.0}) {
        SCOPED_TRACE(seconds);
        QImage over = FilmProbe::frameAt(overFilm, seconds);
        ASSERT_FALSE(over.isNull());
        EXPECT_TRUE(near(FilmProbe::meanColor(over, mark), Qt::white));
        QPainter(&over).fillRect(mark, Qt::black);
        QImage plain = FilmProbe::frameAt(film, seconds);
        QPainter(&plain).fillRect(mark, Qt::black);
        // The painter's way and the planes' differ by a few levels; a picture misplaced, by tens.
        EXPECT_LT(FilmProbe::meanDifference(over, plain), 6);
    }
    // Each clip's own pictures where it plays alone: the film's time and the clip's.
    const std::tuple<double, double, QString> shown[] = {{0.2, 0.2, clips[0]}, {1.2, 0.5, clips[1]}, {2.0, 0.6, clips[2]}};
    for (const auto& [seconds, own, clip] : shown) {
        SCOPED_TRACE(seconds);
        MediaFrameRequest request;
        request.seconds = own;
        request.maxSize = size;
        const auto picture = Media::grabFrame(clip, request);
        ASSERT_TRUE(picture.has_value());
        EXPECT_LT(FilmProbe::meanDifference(FilmProbe::frameAt(film, seconds), *picture), 6);
    }
}

TEST_F(MediaCompositionTest, notAfterTakesTheLatestFrameAtOrBeforeTheTime)
{
    MediaFixtures::ClipOptions options;
    options.audioSampleRate = 0;
    const QString greys = clip("greys.mp4", options);
    MediaFrameRequest request;
    request.seconds = 0.48;
    const auto nearest = Media::grabFrame(greys, request);
    request.notAfter = true;
    const auto before = Media::grabFrame(greys, request);
    ASSERT_TRUE(nearest && before);
    EXPECT_NEAR(qRed(nearest->pixel(50, 40)), MediaFixtures::frameGrey(5), 6);
    EXPECT_NEAR(qRed(before->pixel(50, 40)), MediaFixtures::frameGrey(4), 6);
}

}  // namespace
