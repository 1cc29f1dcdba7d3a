#include "Services/Composition/MediaTools/FileSizeCap.h"

#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// The size cap re-encodes a finished film; its cost should be the encoder's. Each iteration caps
// a 720p film of moving noise with sound and, side by side, has the ffmpeg tool re-encode the
// same file with x264 at the same preset, bitrate and buffer: the ratio is ours over x264 alone.
// The peak memory is this process's: the children are spawned from it, so their own peaks would
// count its size at the spawn and are not reported.
namespace {

constexpr int kSeconds = 6;
constexpr int kRate = 30;
const QSize kSize(1280, 720);

// Runs ffmpeg and waits for it; answers whether it succeeded.
bool ffmpeg(const QStringList& arguments)
{
    std::vector<QByteArray> storage{QByteArrayLiteral("ffmpeg"), QByteArrayLiteral("-v"), QByteArrayLiteral("error"),
                                    QByteArrayLiteral("-y")};
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Moving noise with a tone: x264 has real work, and the film is far larger than the cap.
QString writeSource(const QString& path)
{
    const QString size = QStringLiteral("%1x%2").arg(kSize.width()).arg(kSize.height());
    const bool made = ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                  QStringLiteral("testsrc2=size=%1:rate=%2").arg(size).arg(kRate), QStringLiteral("-f"),
                                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                                  QStringLiteral("sine=frequency=440:sample_rate=48000"), QStringLiteral("-vf"),
                                  QStringLiteral("noise=alls=30:allf=t"), QStringLiteral("-t"), QString::number(kSeconds),
                                  QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-crf"),
                                  QStringLiteral("12"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                  QStringLiteral("-c:a"), QStringLiteral("aac"), path});
    return made ? path : QString();
}

// This process's peak: the source is made by a child, so it is the cap's own.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void capVersusX264(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString source = writeSource(dir.filePath(QStringLiteral("source.mp4")));
    if (source.isEmpty()) {
        state.SkipWithError("could not write the source film");
        return;
    }
    const double capMB = double(QFileInfo(source).size()) / 1048576.0 / 4;
    const qint64 bitrate = FileSizeCap::bitrate(capMB, kSeconds, true);
    const QString film = dir.filePath(QStringLiteral("film.mp4"));
    const QString x264Film = dir.filePath(QStringLiteral("x264.mp4"));

    double ours = 0;
    double x264 = 0;
    for (auto _ : state) {
        QFile::remove(film);
        QFile::copy(source, film);
        const auto start = std::chrono::steady_clock::now();
        FileSizeCap::apply(film, capMB);
        const auto middle = std::chrono::steady_clock::now();
        const bool encoded = ffmpeg(
            {QStringLiteral("-i"), source, QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
             QStringLiteral("veryfast"), QStringLiteral("-profile:v"), QStringLiteral("high"), QStringLiteral("-pix_fmt"),
             QStringLiteral("yuv420p"), QStringLiteral("-b:v"), QString::number(bitrate), QStringLiteral("-maxrate"),
             QString::number(bitrate * 3 / 2), QStringLiteral("-bufsize"), QString::number(bitrate * 2),
             QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("96000"),
             QStringLiteral("-ar"), QStringLiteral("44100"), QStringLiteral("-ac"), QStringLiteral("2"), x264Film});
        if (!encoded)
            state.SkipWithError("ffmpeg could not encode the film");
        const auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        x264 += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    if (QFileInfo(film).size() >= QFileInfo(source).size())
        state.SkipWithError("the film was not re-encoded");
    state.counters["ratio_to_x264"] = x264 > 0 ? ours / x264 : 0;
    state.counters["peak_MB"] = peakMegabytes();
}

}  // namespace

BENCHMARK(capVersusX264)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
