#include "BenchPictures.h"
#include "BenchProcess.h"
#include "Platform/Media/MediaWriter.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Stills/StillsFilm.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

// A stills film should cost little more than encoding it: its frames are drawn on the worker
// pool while the one encoder takes them in order. Each run renders a branded 1080p 16:9 film of
// 20 photo-sized stills between an intro and an outro card, then has x264 alone encode the same
// number of ready frames at the same preset and bitrate; the ratio is the film's time over
// x264's. The film's peak memory is read from the kernel's high-water mark, reset just before
// the film, so the ready frames of x264's turn do not count. x264 takes two turns: through the
// film's writer with the film's encoder threads, and as a user's ffmpeg runs it, at its own.
namespace {

constexpr int kStills = 20;
const QSize kPhoto(4000, 3000);
const QSize kFrame(1920, 1080);
// The most a stills film may cost over x264 alone encoding its frames, in the median: a little
// less where eight cores or more leave the drawing room beside the encoder.
double stillsGoal()
{
    return BenchProcess::pinnedCores() >= 8 ? 1.10 : 1.15;
}
// The most it may cost over x264 alone at the thread count x264 picks itself, as a user's ffmpeg
// runs it: a little more on a large machine, where x264 alone spreads furthest.
double stillsFloorGoal()
{
    return BenchProcess::pinnedCores() >= 15 ? 1.20 : 1.15;
}
// The most memory a stills film may hold, on any machine.
constexpr double kStillsPeakGoalMB = 768;

const QStringList& stills()
{
    static QTemporaryDir dir;
    static const QStringList paths = BenchProcess::makeFiles(kStills, [](int i) {
        const QString path = dir.filePath(QStringLiteral("photo-%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        BenchPictures::photo(i, kPhoto).save(path, "JPEG", 88);
        return path;
    });
    return paths;
}

// A Cinema film of `shots` shots (the stills taken in turn) lasting about `seconds`.
RenderJob cinemaJob(int shots, double seconds, const QString& output)
{
    RenderJob job;
    for (int i = 0; i < shots; ++i) {
        RenderJob::Photo shot;
        shot.id = QUuid::createUuid();
        shot.path = stills()[i % kStills];
        shot.kind = MediaKind::still;
        job.photos.append(shot);
    }
    job.address = QStringLiteral("1428 Harbor View Drive, Springfield");
    job.eyebrow = QStringLiteral("Just listed");
    job.tagline = QStringLiteral("Light-filled home on a quiet street");
    job.statsLine = QStringLiteral("4 bd · 3 ba · 2,450 sq ft");
    job.price = QStringLiteral("$1,249,000");
    RenderJob::AgentCard agent;
    agent.name = QStringLiteral("Dana Whitfield");
    agent.title = QStringLiteral("Listing agent");
    agent.phone = QStringLiteral("(555) 010-2040");
    agent.email = QStringLiteral("dana@example.com");
    job.agents.append(agent);
    job.variant = RenderVariant::branded;
    job.introPresentation = IntroPresentation::card;
    job.introAfterShot = 0;
    job.cardDuration = 3.5;
    job.transitionStyle = TransitionStyle::crossfade;
    job.transitionDuration = 0.6;
    job.cardEntrance = CardEntrance::cascade;
    // Intro, shots and one outro card, overlapping by the transition, fill the length.
    const int segments = shots + 2;
    job.clipDuration = (seconds - 2 * job.cardDuration + (segments - 1) * job.transitionDuration) / shots;
    job.outputFolder = output;
    job.fileTag = QStringLiteral("bench");
    return job;
}

// Sixty frames drawn beforehand: a slow pan over one grainy still, so that x264 has motion to
// search and grain to keep as it does in the film. Not the film read back: its encoding smooths
// the grain away, and on two cores x264 took 45 to 53 ms a frame for the film decoded again,
// against 64 for these and about as much for the film's own pictures (the film's processor time
// less its workers').
std::vector<QImage> readyImages()
{
    QImage still = BenchPictures::photo(99, kPhoto).scaled(2400, 1800, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    std::vector<QImage> ready;
    for (int i = 0; i < 60; ++i) {
        QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(kFrame)), still, QRectF(i * 4.0, i * 2.0, 2133, 1200));
        painter.end();
        ready.push_back(std::move(frame));
    }
    return ready;
}

// Those frames converted beforehand, once for the film's writer and once for x264 at its own
// thread count.
struct ReadyFrames {
    std::vector<MediaVideoFrame> forWriter;
    std::vector<X264Floor::Picture> pictures;
};

ReadyFrames readyFrames()
{
    ReadyFrames ready;
    for (const QImage& frame : readyImages()) {
        ready.forWriter.push_back(std::move(*MediaVideoFrame::fromImage(frame)));
        ready.pictures.push_back(X264Floor::picture(frame));
    }
    return ready;
}

void filmVersusX264(benchmark::State& state, int shots, double seconds, const char* name, const char* filter)
{
    BenchProcess::ensureGui();
    (void)stills();
    QTemporaryDir output;
    const RenderJob job = cinemaJob(shots, seconds, output.path());
    const auto planned = StillsFilm::plan(job, RenderFormat::horizontal16x9);
    const qint64 frames = planned ? KenBurnsVideoWriter::frameCount(planned->timeline, 30) : 0;
    BenchProcess::FilmVersusX264 comparison(name, filter, kFrame, stillsGoal(), stillsFloorGoal(), kStillsPeakGoalMB);
    for (auto _ : state) {
        ReadyFrames ready;
        const bool made = comparison.turn(
            state, frames,
            [&]() -> std::optional<std::string> {
                const auto films = StillsFilm::render(job, RenderFormat::horizontal16x9, [&](const RenderStage&) {});
                if (!films)
                    return films.error().description().toStdString();
                return std::nullopt;
            },
            [&] { ready = readyFrames(); },
            [&] {
                return BenchProcess::encodeReadyFrames(ready.forWriter, kFrame, frames,
                                                       QDir(output.path()).filePath(QStringLiteral("x264.mp4")));
            },
            [&] { return X264Floor::encode(ready.pictures, kFrame, frames, KenBurnsVideoWriter::bitRate(kFrame), 0); });
        if (!made)
            return;
    }
    comparison.report(state);
}

}  // namespace

BENCHMARK_CAPTURE(filmVersusX264, sixty_seconds, kStills, 60.0, "stills film of 60 s", "^filmVersusX264/sixty_seconds/")
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(filmVersusX264, ten_minutes, 200, 600.0, "stills film of 10 minutes", "^filmVersusX264/ten_minutes/")
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(2);
