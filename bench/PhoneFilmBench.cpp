#include "BenchPictures.h"
#include "BenchProcess.h"
#include "BenchShots.h"
#include "Platform/FrameBudget.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaReaderPictures.h"
#include "Platform/Media/MediaWriter.h"
#include "Services/Composition/Composited/CompositedFilm.h"
#include "Services/Composition/Compositor/CompositionPlan.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

// A phone's listing: portrait 4K HEVC clips at 10 bits, stored sideways with a display rotation
// as phones record them, beside HEIC photos, in a Cinema film of 16:9. The floor no such film can
// go below is x264 alone encoding the film's frames at its own thread count plus ffmpeg decoding
// the spans of the clips the film shows and scaling them to the film's size, each at its own
// threads, one after the other: the film may do both at once, and should not take much longer.
// The clips are made by ffmpeg's libx265 and the photos by heif-enc, once, and shared with the
// program started again for each core count's peak.
namespace {

// As many clips and photos as a phone's listing has, so that its photos' part weighs what a
// listing's does: twenty photos of a phone's size and detail, some 2 MB of HEIC each, no alpha.
constexpr int kPhoneClips = 12;
constexpr double kPhoneClipSeconds = 5;
constexpr int kPhonePhotos = 20;
constexpr double kPhonePhotoSeconds = 2.5;
constexpr int kPhoneRate = 30;
const QSize kPhoneFrame(1920, 1080);
const QSize kPhonePhoto(4032, 3024);
constexpr double kPhoneFloorGoal = 1.2;
constexpr double kPhonePeakGoalMB = 768;
// With the readers that decode its clips, the most the film may hold beyond ffmpeg alone decoding
// one of them on the same cores.
constexpr double kPhoneWithReadersGoalMB = 768;

// Processor seconds of the children waited for, the ffmpeg runs of the floor.
double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Sets the first track's matrix in an MP4 to a quarter turn clockwise, as a phone held upright
// records: ffmpeg of this version writes none of its own.
bool turnQuarter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("tkhd");
    if (at < 0)
        return false;
    const bool wide = bytes[at + 4] == 1;
    // Version and flags, the times, track, reserved, duration, reserved, layer, group, volume, reserved.
    const qsizetype matrix = at + 4 + 4 + (wide ? 8 + 8 + 4 + 4 + 8 : 4 + 4 + 4 + 4 + 4) + 8 + 2 + 2 + 2 + 2;
    const qint32 values[9] = {0, 0x10000, 0, -0x10000, 0, 0, 0, 0, 0x40000000};
    for (int i = 0; i < 9; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[matrix + 4 * i + b] = char((quint32(values[i]) >> (24 - 8 * b)) & 0xff);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

struct PhoneMedia {
    QStringList clips;
    QStringList photos;
};

const PhoneMedia& phoneMedia()
{
    static QTemporaryDir made;
    static const PhoneMedia media = [] {
        const QByteArray shared = qgetenv("QUINTARA_BENCH_PHONE_MEDIA");
        const QDir dir(shared.isEmpty() ? made.path() : QString::fromUtf8(shared));
        qputenv("QUINTARA_BENCH_PHONE_MEDIA", dir.path().toUtf8());
        PhoneMedia files;
        files.clips = BenchProcess::makeFiles(kPhoneClips, [&](int c) {
            const QString path = dir.filePath(QStringLiteral("phone-%1.mp4").arg(c));
            if (QFileInfo::exists(path))
                return path;
            const QString partial = path + QStringLiteral(".part.mp4");
            // Moving shapes with grain that changes every frame, at a phone's 4K rate.
            const QString source = QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=%2,noise=alls=10:allf=t,"
                                                  "scale=3840:2160,hue=h=%3")
                                       .arg(kPhoneRate)
                                       .arg(kPhoneClipSeconds)
                                       .arg(c * 40);
            if (run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                              QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source,
                                              QStringLiteral("-c:v"), QStringLiteral("libx265"), QStringLiteral("-preset"),
                                              QStringLiteral("ultrafast"), QStringLiteral("-x265-params"),
                                              QStringLiteral("log-level=error"), QStringLiteral("-pix_fmt"),
                                              QStringLiteral("yuv420p10le"), QStringLiteral("-b:v"), QStringLiteral("40M"),
                                              QStringLiteral("-tag:v"), QStringLiteral("hvc1"), partial})
                && turnQuarter(partial))
                QFile::rename(partial, path);
            return path;
        });
        files.photos = BenchProcess::makeFiles(kPhonePhotos, [&](int i) {
            const QString path = dir.filePath(QStringLiteral("photo-%1.heic").arg(i));
            if (QFileInfo::exists(path))
                return path;
            const QString png = dir.filePath(QStringLiteral("photo-%1.png").arg(i));
            BenchPictures::photo(60 + i, kPhonePhoto).save(png, "PNG", 90);
            run(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("45"), QStringLiteral("-o"), path, png});
            QFile::remove(png);
            return path;
        });
        qint64 photoBytes = 0;
        for (const QString& photo : files.photos)
            photoBytes += QFileInfo(photo).size();
        std::printf("phone film: %d clips of %.0f s, %d photos of %.1f MB on average\n", kPhoneClips, kPhoneClipSeconds,
                    kPhonePhotos, files.photos.isEmpty() ? 0.0 : photoBytes / 1e6 / double(files.photos.size()));
        return files;
    }();
    return media;
}

RenderJob phoneJob(const QString& output)
{
    const PhoneMedia& media = phoneMedia();
    static const char order[] = "CCCCCCCCCCCCSSSSSSSSSSSSSSSSSSSS";
    static_assert(sizeof order - 1 == kPhoneClips + kPhonePhotos);
    RenderJob job;
    job.photos = benchShotsInOrder(order, media.clips, media.photos, kPhoneClipSeconds);
    job.address = QStringLiteral("22 Orchard Lane, Springfield");
    job.eyebrow = QStringLiteral("Just listed");
    job.price = QStringLiteral("$689,000");
    job.variant = RenderVariant::branded;
    job.introPresentation = IntroPresentation::card;
    job.introAfterShot = 0;
    job.cardDuration = 3;
    job.clipDuration = kPhonePhotoSeconds;
    job.transitionStyle = TransitionStyle::crossfade;
    job.transitionDuration = 0.6;
    job.outputFolder = output;
    job.fileTag = QStringLiteral("bench");
    return job;
}

// What the film's encoder gives way to: the pictures one clip's reader program hands back (each as
// large as the film shows the clip, filling its width upright), and the pictures the clip before
// hands over with its own for their crossfade.
qint64 phoneHeldBesideEncoder()
{
    const int shown = int(std::ceil(3840.0 * kPhoneFrame.width() / 2160 * 1.05));
    const qint64 decoder = MediaReaderPictures::heldBytes(QSize(3840, 2160), QSize(shown, shown), 10);
    const qint64 handedOver = qint64(std::llround(0.6 * kPhoneRate)) * FrameBudget::convertedFrameBytes(kPhoneFrame);
    return FrameBudget::clipDecodersHeld(decoder + handedOver, 4);
}

// ffmpeg decoding the spans of the clips the film shows, upright, and scaling them to fill the
// film's frame, at its own threads: seconds and processor seconds.
std::pair<double, double> decodeClipSpans()
{
    const double cpuBefore = childCpuSeconds();
    const auto started = std::chrono::steady_clock::now();
    for (const QString& clip : phoneMedia().clips)
        run(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-t"), QString::number(kPhoneClipSeconds),
             QStringLiteral("-i"), clip, QStringLiteral("-vf"),
             QStringLiteral("scale=%1:-2,crop=%1:%2").arg(kPhoneFrame.width()).arg(kPhoneFrame.height()),
             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
            childCpuSeconds() - cpuBefore};
}

qint64 phoneFilmFrames(const QString& film)
{
    const auto info = Media::probe(film);
    const MediaStreamInfo* video = info ? info->firstVideo() : nullptr;
    return video ? qint64(std::llround(ClipFacts::pictureSeconds(*info, *video) * kPhoneRate)) : 0;
}

void phoneFilmVersusFloor(benchmark::State& state)
{
    BenchProcess::ensureGui();
    (void)phoneMedia();
    QTemporaryDir output;
    const RenderJob job = phoneJob(output.path());
    // Against x264 alone with the film's threads the film also decodes its 4K clips, which that
    // floor does not, so its goal there is loose: the floor with the decoding is the one that tells.
    BenchProcess::FilmVersusX264 comparison("phone film", "^phoneFilmVersusFloor", kPhoneFrame, 2.0, kPhoneFloorGoal,
                                            kPhonePeakGoalMB);
    comparison.setHeldBesideEncoder(phoneHeldBesideEncoder());
    comparison.setLargestClip(phoneMedia().clips.front(), kPhoneWithReadersGoalMB);
    qint64 frames = 0;
    QString filmPath;
    for (auto _ : state) {
        std::vector<X264Floor::Picture> pictures;
        std::vector<MediaVideoFrame> ready;
        const bool made = comparison.turn(
            state, frames,
            [&]() -> std::optional<std::string> {
                const auto films = CompositedFilm::render(job, RenderFormat::horizontal16x9, nullptr, {});
                if (!films)
                    return films.error().description().toStdString();
                filmPath = films->first();
                frames = phoneFilmFrames(filmPath);
                return std::nullopt;
            },
            [&] {
                pictures = X264Floor::decodeFilm(filmPath, frames, output.path());
                for (const X264Floor::Picture& picture : pictures)
                    if (auto frame = MediaVideoFrame::fromDecoded(*picture))
                        ready.push_back(std::move(*frame));
            },
            [&] {
                return BenchProcess::encodeReadyFrames(ready, kPhoneFrame, frames,
                                                       QDir(output.path()).filePath(QStringLiteral("x264.mp4")),
                                                       phoneHeldBesideEncoder());
            },
            [&] {
                ready = std::vector<MediaVideoFrame>();
                X264Floor::Figures figures = X264Floor::encode(pictures, kPhoneFrame, frames,
                                                               KenBurnsVideoWriter::bitRate(kPhoneFrame), 0);
                pictures = std::vector<X264Floor::Picture>();
                const auto [decodeSeconds, decodeCpu] = decodeClipSpans();
                std::printf("  the floor: x264 at its own pick %.2f s (%.1f cores busy), ffmpeg decoding and "
                            "scaling the clips' spans %.2f s (%.1f cores busy)\n",
                            figures.seconds, figures.busyCores(), decodeSeconds,
                            decodeSeconds > 0 ? decodeCpu / decodeSeconds : 0.0);
                if (figures.seconds > 0) {
                    figures.seconds += decodeSeconds;
                    figures.cpuSeconds += decodeCpu;
                }
                return figures;
            });
        if (!made)
            return;
    }
    comparison.report(state);
}

}  // namespace

BENCHMARK(phoneFilmVersusFloor)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);
