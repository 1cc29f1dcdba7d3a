#include "BenchPictures.h"
#include "BenchProcess.h"
#include "BenchShots.h"
#include "Platform/FrameBudget.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaWriter.h"
#include "Services/Composition/Composited/CompositedFilm.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

// A composed film should cost little more than encoding it: its sources are decoded, scaled,
// drawn and converted on the worker pool while the one encoder takes the frames in order. Each
// run composes six 4-second 1080p clips with crossfades (one panning across its zoomed picture,
// one zoomed in) into a 1080p film, then has x264 alone encode the same number of ready frames
// at the same preset and bitrate: the film's own frames, read back from it. The ratio is the
// film's time over x264's. The film's peak memory is read from the kernel's high-water mark,
// reset just before the film. x264 takes two turns: through the film's writer with the film's
// encoder threads, and as a user's ffmpeg runs it, on the film decoded again, at its own.
//
// The mixed film is what most listings make: a Cinema film of grainy phone clips beside photos,
// between its intro and outro cards, each still drawn with its camera move in the film itself.
// It is measured the same way, against the same two floors, on its own frames read back.
namespace {

constexpr int kClips = 6;
constexpr double kClipSeconds = 4;
constexpr int kClipRate = 30;
const QSize kFrame(1920, 1080);
// The most a composed film may cost over x264 alone encoding its frames, in the median: a
// little less where eight cores or more leave the composing room beside the encoder.
double composedGoal()
{
    return BenchProcess::pinnedCores() >= 8 ? 1.2 : 1.3;
}
// The most it may cost over x264 alone at the thread count x264 picks itself, as a user's ffmpeg
// runs it.
double composedFloorGoal()
{
    const int cores = BenchProcess::pinnedCores();
    return cores >= 15 ? 1.30 : cores >= 8 ? 1.25 : 1.30;
}
// The most memory a composed film may hold, on any machine.
constexpr double kComposedPeakGoalMB = 768;

// A scene larger than the frame, with shapes and fine grain, so that a camera moving over it
// gives the decoder and the encoder the detail and motion of real footage.
QImage scene(int seed)
{
    QImage image(2400, 1400, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed + 7));
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor::fromHsv((190 + seed * 9) % 360, 90, 230));
    sky.setColorAt(1, QColor::fromHsv((25 + seed * 7) % 360, 60, 110));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 140; ++i) {
        const QRectF box(random.bounded(image.width()), random.bounded(image.height()), 40 + random.bounded(500),
                         40 + random.bounded(400));
        painter.setBrush(QColor::fromHsv(random.bounded(360), 40 + random.bounded(150), 60 + random.bounded(190)));
        if (i % 2)
            painter.drawRect(box);
        else
            painter.drawEllipse(box);
    }
    painter.end();
    BenchProcess::addGrain(image, random, 6);
    return image;
}

// Frame `i` of a camera drifting across `scene`.
QImage shot(const QImage& scene, int i)
{
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(kFrame)), scene, QRectF(i * 3.0, i * 1.5, 2000, 1125));
    return frame;
}

const QStringList& clips()
{
    static QTemporaryDir dir;
    static const QStringList paths = BenchProcess::makeFiles(kClips, [](int c) {
        const QString path = dir.filePath(QStringLiteral("clip-%1.mp4").arg(c));
        const QImage picture = scene(c);
        MediaWriterSettings settings;
        settings.videoSize = kFrame;
        settings.frameRate = kClipRate;
        settings.videoBitRate = 12'000'000;
        auto writer = MediaWriter::create(path, settings);
        if (!writer)
            return path;
        for (int i = 0; i < int(kClipSeconds * kClipRate); ++i)
            (void)(*writer)->addFrame(shot(picture, i));
        (void)(*writer)->finish();
        return path;
    });
    return paths;
}

ClipCompositor::Request request()
{
    ClipCompositor::Request request;
    for (const QString& path : clips()) {
        ClipSource clip;
        clip.path = path;
        request.clips.append(clip);
    }
    request.clips[1].zoom = 1.3;
    request.clips[1].cropCenterX = 0.3;
    request.clips[1].cropCenterEndX = 0.7;
    request.clips[3].zoom = 1.5;
    request.crossfade = 0.6;
    request.transitionStyle = TransitionStyle::crossfade;
    request.renderSize = kFrame;
    return request;
}

// The film's own frames, read back from it and converted beforehand, for x264 alone to encode:
// the same pictures, crossfades and zooms included, in the same number, so that the ratio is
// what composing costs over encoding and not a difference between two sets of pictures. Read
// after the film's peak is taken, so that holding them does not count against it; what reading
// them cost is said apart.
std::vector<MediaVideoFrame> readFilmFrames(const QString& film, qint64 frames)
{
    const double before = BenchProcess::cpuSeconds();
    std::vector<MediaVideoFrame> ready;
    auto reader = MediaFrameReader::open(film, 2);
    if (!reader)
        return ready;
    ready.reserve(size_t(frames));
    for (qint64 i = 0; i < frames; ++i) {
        MediaFrameRequest request;
        request.seconds = double(i) / kClipRate;
        auto image = (*reader)->frame(request);
        if (!image)
            return {};
        auto converted = MediaVideoFrame::fromImage(*image);
        if (!converted)
            return {};
        ready.push_back(std::move(*converted));
    }
    std::printf("reading the film back for x264: processor per frame %.1f ms\n",
                1000 * (BenchProcess::cpuSeconds() - before) / double(frames));
    return ready;
}

// x264 at its own thread count on the film's own frames, decoded as a user's ffmpeg decodes them.
X264Floor::Figures encodeDecodedFilm(const QString& film, qint64 frames)
{
    const std::vector<X264Floor::Picture> ready = X264Floor::decodeFilm(film, frames);
    if (qint64(ready.size()) != frames)
        return {};
    return X264Floor::encode(ready, kFrame, frames, KenBurnsVideoWriter::bitRate(kFrame), 0);
}

// One turn of `film` (which makes the film at `filmPath` and says what failed) against x264 alone
// on the film's own frames read back: through the film's writer, then as a user's ffmpeg runs it.
// False when the film failed.
template <typename Film>
bool turnAgainstX264(BenchProcess::FilmVersusX264& comparison, benchmark::State& state, const qint64& frames,
                     Film&& film, const QString& filmPath, const QString& folder)
{
    std::vector<MediaVideoFrame> ready;
    comparison.setHeldBesideEncoder(FrameBudget::kClipDecodersBytes);
    return comparison.turn(
        state, frames, std::forward<Film>(film), [&] { ready = readFilmFrames(filmPath, frames); },
        [&] {
            return BenchProcess::encodeReadyFrames(ready, kFrame, frames, QDir(folder).filePath(QStringLiteral("x264.mp4")),
                                                   FrameBudget::kClipDecodersBytes);
        },
        [&] {
            // The writer's frames go before the floor decodes its own.
            ready = std::vector<MediaVideoFrame>();
            return encodeDecodedFilm(filmPath, frames);
        });
}

void composeVersusX264(benchmark::State& state)
{
    BenchProcess::ensureGui();
    (void)clips();
    QTemporaryDir output;
    const ClipCompositor::Request film = request();
    const QString filmPath = QDir(output.path()).filePath(QStringLiteral("film.mp4"));
    BenchProcess::FilmVersusX264 comparison("composed film", "^composeVersusX264/", kFrame, composedGoal(),
                                            composedFloorGoal(), kComposedPeakGoalMB);
    for (auto _ : state) {
        const auto facts = ClipCompositor::readFacts(film.clips);
        if (!facts) {
            state.SkipWithError(facts.error().description().toStdString().c_str());
            return;
        }
        const auto planned = ClipCompositor::plan(film, *facts);
        if (!planned) {
            state.SkipWithError(planned.error().description().toStdString().c_str());
            return;
        }
        const qint64 frames = planned->composition.frameCount();
        const bool made = turnAgainstX264(
            comparison, state, frames,
            [&]() -> std::optional<std::string> {
                const auto composed = ClipCompositor::compose(film, filmPath);
                if (!composed)
                    return composed.error().description().toStdString();
                return std::nullopt;
            },
            filmPath, output.path());
        if (!made)
            return;
    }
    comparison.report(state);
}

constexpr int kMixedClips = 4;
constexpr double kMixedClipSeconds = 3;
constexpr int kMixedStills = 6;
constexpr double kMixedStillSeconds = 2.5;
const QSize kMixedPhoto(4000, 3000);
// As a phone's: 15 Mbit/s, and grain that changes every frame.
constexpr qint64 kGrainyClipBitRate = 15'000'000;
constexpr int kClipGrain = 20;

// The most a mixed film may cost over x264 alone at the thread count x264 picks itself.
constexpr double kMixedFloorGoal = 1.25;

// Grain of up to `amount` levels either way, laid over every frame at a fresh place in a field
// of it, so that no two frames carry the same grain.
class TemporalGrain {
public:
    explicit TemporalGrain(int amount)
    {
        QRandomGenerator random(17);
        m_field.resize(size_t(1) << 22);
        for (qint8& level : m_field)
            level = qint8(int(random.bounded(2 * amount + 1)) - amount);
    }
    void over(QImage& frame, QRandomGenerator& random) const
    {
        const size_t mask = m_field.size() - 1;
        size_t at = random.generate() & mask;
        for (int y = 0; y < frame.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb p = line[x];
                const int r = qRed(p) + m_field[at & mask];
                const int g = qGreen(p) + m_field[(at + 1) & mask];
                const int b = qBlue(p) + m_field[(at + 2) & mask];
                at += 3;
                line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
            }
        }
    }

private:
    std::vector<qint8> m_field;
};

// The mixed film's clips and photos, made once and shared with the program started again for
// each core count's peak, which would otherwise make them all again.
struct MixedMedia {
    QStringList clips;
    QStringList photos;
};

const MixedMedia& mixedMedia()
{
    static QTemporaryDir made;
    static const MixedMedia media = [] {
        const QByteArray shared = qgetenv("QUINTARA_BENCH_MIXED_MEDIA");
        const QDir dir(shared.isEmpty() ? made.path() : QString::fromUtf8(shared));
        qputenv("QUINTARA_BENCH_MIXED_MEDIA", dir.path().toUtf8());
        static const TemporalGrain grain(kClipGrain);
        MixedMedia files;
        files.clips = BenchProcess::makeFiles(kMixedClips, [&](int c) {
            const QString path = dir.filePath(QStringLiteral("grainy-%1.mp4").arg(c));
            if (QFileInfo::exists(path))
                return path;
            const QImage picture = scene(20 + c);
            MediaWriterSettings settings;
            settings.videoSize = kFrame;
            settings.frameRate = kClipRate;
            settings.videoBitRate = kGrainyClipBitRate;
            const QString partial = path + QStringLiteral(".part.mp4");
            auto writer = MediaWriter::create(partial, settings);
            if (!writer)
                return path;
            QRandomGenerator random(quint32(c + 3));
            for (int i = 0; i < int(kMixedClipSeconds * kClipRate); ++i) {
                QImage frame = shot(picture, i).convertToFormat(QImage::Format_RGB32);
                grain.over(frame, random);
                (void)(*writer)->addFrame(frame);
            }
            if ((*writer)->finish())
                QFile::rename(partial, path);
            return path;
        });
        files.photos = BenchProcess::makeFiles(kMixedStills, [&](int i) {
            const QString path = dir.filePath(QStringLiteral("photo-%1.jpg").arg(i));
            if (!QFileInfo::exists(path))
                BenchPictures::photo(40 + i, kMixedPhoto).save(path, "JPEG", 88);
            return path;
        });
        return files;
    }();
    return media;
}

// A branded Cinema film of the clips and photos mixed as a listing mixes them, between its intro
// card and its outro card.
RenderJob mixedJob(const QString& output)
{
    const MixedMedia& media = mixedMedia();
    static const char order[] = "CSSCSCSSCS";
    static_assert(sizeof order - 1 == kMixedClips + kMixedStills);
    RenderJob job;
    job.photos = benchShotsInOrder(order, media.clips, media.photos, kMixedClipSeconds);
    job.address = QStringLiteral("1428 Harbor View Drive, Springfield");
    job.eyebrow = QStringLiteral("Just listed");
    job.tagline = QStringLiteral("Light-filled home on a quiet street");
    job.price = QStringLiteral("$1,249,000");
    RenderJob::AgentCard agent;
    agent.name = QStringLiteral("Dana Whitfield");
    agent.phone = QStringLiteral("(555) 010-2040");
    job.agents.append(agent);
    job.variant = RenderVariant::branded;
    job.introPresentation = IntroPresentation::card;
    job.introAfterShot = 0;
    job.cardDuration = 3.5;
    job.clipDuration = kMixedStillSeconds;
    job.transitionStyle = TransitionStyle::crossfade;
    job.transitionDuration = 0.6;
    job.outputFolder = output;
    job.fileTag = QStringLiteral("bench");
    return job;
}

qint64 filmFrames(const QString& film)
{
    const auto info = Media::probe(film);
    const MediaStreamInfo* video = info ? info->firstVideo() : nullptr;
    return video ? qint64(std::llround(ClipFacts::pictureSeconds(*info, *video) * kClipRate)) : 0;
}

void mixedFilmVersusX264(benchmark::State& state)
{
    BenchProcess::ensureGui();
    (void)mixedMedia();
    QTemporaryDir output;
    const RenderJob job = mixedJob(output.path());
    BenchProcess::FilmVersusX264 comparison("mixed film", "^mixedFilmVersusX264", kFrame, composedGoal(),
                                            kMixedFloorGoal, kComposedPeakGoalMB);
    qint64 frames = 0;
    QString filmPath;
    for (auto _ : state) {
        const bool made = turnAgainstX264(
            comparison, state, frames,
            [&]() -> std::optional<std::string> {
                const auto films = CompositedFilm::render(job, RenderFormat::horizontal16x9, nullptr, {});
                if (!films)
                    return films.error().description().toStdString();
                filmPath = films->first();
                frames = filmFrames(filmPath);
                return std::nullopt;
            },
            filmPath, output.path());
        if (!made)
            return;
    }
    comparison.report(state);
}

}  // namespace

BENCHMARK(mixedFilmVersusX264)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(composeVersusX264)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);
