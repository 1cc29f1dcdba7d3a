#pragma once

// What the film benchmarks share: the application's process setup, its memory high-water mark,
// its processor time, and a film measured against x264 alone encoding ready frames, twice: with
// the film's own encoder threads through the film's writer, and as a user's ffmpeg runs it.

#include "ProcessCpu.h"
#include "ReaderMemory.h"
#include "X264Floor.h"

#include "Platform/Media/MediaWriter.h"
#include "Platform/OrderedFrameQueue.h"
#include "Platform/ProcessMemory.h"
#include "Platform/Tasks.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QStringList>
#include <QThreadPool>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace BenchProcess {

inline void ensureGui()
{
    static QGuiApplication* app = [] {
        // As the application does.
        ProcessMemory::setUpAllocator();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// Fine grain of up to `amount` levels either way over an RGB32 picture, as a camera or a photo
// has: flat areas would make the encoder's work unrealistically light.
inline void addGrain(QImage& image, QRandomGenerator& random, int amount)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(2 * amount + 1)) - amount;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                           std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
}

// The paths of `count` files made on every core at once, or on at most `most` (0: no limit):
// `make(index)` writes one and gives its path.
inline QStringList makeFiles(int count, int most, const std::function<QString(int)>& make)
{
    QStringList made(count);
    QList<int> indices;
    for (int i = 0; i < count; ++i)
        indices.append(i);
    QThreadPool pool;
    if (most > 0)
        pool.setMaxThreadCount(std::min(most, pool.maxThreadCount()));
    QtConcurrent::blockingMap(&pool, indices, [&](int i) { made[i] = make(i); });
    return made;
}
inline QStringList makeFiles(int count, const std::function<QString(int)>& make)
{
    return makeFiles(count, 0, make);
}

// Kilobytes, from the kernel's record of this process.
inline long highWaterKB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// What the previous turn freed goes back to the system first, so it is not counted again.
inline void resetHighWater()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Seconds x264 alone takes for `frames` frames of `size` at the films' preset and bitrate, going
// back and forth through `ready` so that the motion never jumps.
inline double encodeReadyFrames(const std::vector<MediaVideoFrame>& ready, QSize size, qint64 frames, const QString& path,
                                qint64 heldBesideEncoder = 0)
{
    MediaWriterSettings settings;
    settings.videoSize = size;
    settings.heldBesideEncoder = heldBesideEncoder;
    settings.videoBitRate = KenBurnsVideoWriter::bitRate(size);
    const auto started = std::chrono::steady_clock::now();
    auto writer = MediaWriter::create(path, settings);
    if (!writer || ready.empty())
        return 0;
    const qint64 period = 2 * qint64(ready.size()) - 2;
    for (qint64 i = 0; i < frames; ++i) {
        const qint64 phase = period > 0 ? i % period : 0;
        (void)(*writer)->addFrame(ready[size_t(phase < qint64(ready.size()) ? phase : period - phase)].sharedCopy());
    }
    (void)(*writer)->finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The cores this process may run on, as a pinned run limits them.
inline int pinnedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
}

// The core counts whose film peaks a film benchmark prints: a small machine, the common ones and a
// large one, each simulated by telling the worker pools and the encoder that many cores.
inline const std::vector<int>& simulatedCores()
{
    static const std::vector<int> counts{2, 8, 15, 64};
    return counts;
}

// Set in a benchmark program started again to make one film on a simulated machine and print its
// peak, rather than to time it.
inline bool peakOnly()
{
    return qEnvironmentVariableIsSet("QUINTARA_BENCH_PEAK_ONLY");
}

// In a child about to start: the first `count` of the cores it was given, or all of them, as
// taskset pins a program.
inline void pinToFirstCores(int count)
{
    cpu_set_t given;
    CPU_ZERO(&given);
    if (sched_getaffinity(0, sizeof(given), &given) != 0 || CPU_COUNT(&given) <= count)
        return;
    cpu_set_t first;
    CPU_ZERO(&first);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
        if (CPU_ISSET(cpu, &given)) {
            CPU_SET(cpu, &first);
            ++taken;
        }
    sched_setaffinity(0, sizeof(first), &first);
}

// The most ffmpeg alone holds decoding `clip` at its own thread count, on the cores this process
// may use, in megabytes.
inline double ffmpegAloneMB(const QString& clip)
{
    ReaderMemory::Watch alone;
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), clip, QStringLiteral("-f"),
                  QStringLiteral("null"), QStringLiteral("-")});
    ffmpeg.waitForFinished(-1);
    alone.stop();
    return alone.childrenMB();
}

// A film measured against x264 alone, turn by turn: the film's wall time, its processor time and
// its peak memory (the high-water mark reset just before it, so x264's ready frames do not
// count), then x264's. Each turn's ratio is its own, taken side by side on the machine as it was
// then, so the minimum and the median over several turns say more than one long average.
class FilmVersusX264 {
public:
    // `name` says which film, `filter` picks its benchmark alone (for --benchmark_filter),
    // `ratioGoal` the most its median time may be over x264's with the film's threads,
    // `floorGoal` over x264's at its own thread count, `peakGoalMB` the most memory it may hold;
    // `frameSize` is the film's.
    FilmVersusX264(std::string name, std::string filter, QSize frameSize, double ratioGoal, double floorGoal,
                   double peakGoalMB = 1024)
        : m_name(std::move(name))
        , m_filter(std::move(filter))
        , m_ratioGoal(ratioGoal)
        , m_peakGoalMB(peakGoalMB)
        , m_floorGoal(floorGoal)
        , m_frameSize(frameSize)
    {
    }

    // A film that plays clips, whose encoder gives way to their decoders.
    void setHeldBesideEncoder(qint64 bytes) { m_heldBesideEncoder = bytes; }
    // A film whose clips are decoded in reader programs: what it holds with them is held against
    // what ffmpeg alone holds decoding its largest clip on the same cores, `readersGoalMB` above it.
    void setLargestClip(QString path, double readersGoalMB)
    {
        m_largestClip = std::move(path);
        m_readersGoalMB = readersGoalMB;
    }

    // `film` makes the film and gives an error text when it fails; `readBack` makes the frames
    // x264 is given, apart from x264's own processor time; `alone` has x264 alone encode as many
    // frames through the film's writer with the film's encoder threads and gives its seconds;
    // `floor` has x264 encode them as a user's ffmpeg does (X264Floor::encode with its own thread
    // count). False when the film failed (the run is then skipped). Started again to
    // measure a peak only (peakOnly()), it makes the film once, prints its peak and ends the
    // benchmark. `frames` is read once the film is made, so a film may count its own.
    template <typename Film, typename ReadBack, typename Alone, typename Floor>
    bool turn(benchmark::State& state, const qint64& frames, Film&& film, ReadBack&& readBack, Alone&& alone,
              Floor&& floor)
    {
        resetHighWater();
        if (peakOnly()) {
            // Said, so that a profiler may attach to the film alone.
            std::printf("film starts at %.0f MB\n", highWaterKB() / 1024.0);
            std::fflush(stdout);
        }
        const OrderedFrames::Tally queuesBefore = OrderedFrames::tally();
        const double cpuBefore = cpuSeconds();
        const auto started = std::chrono::steady_clock::now();
        ReaderMemory::Watch withReaders;
        const std::optional<std::string> failed = film();
        withReaders.stop();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double tookCpu = cpuSeconds() - cpuBefore;
        const OrderedFrames::Tally queues = OrderedFrames::tally();
        m_peakMB = std::max(m_peakMB, highWaterKB() / 1024.0);
        m_withReadersMB = std::max(m_withReadersMB, withReaders.withChildrenMB());
        m_readersMB = std::max(m_readersMB, withReaders.childrenMB());
        if (failed) {
            state.SkipWithError(failed->c_str());
            return false;
        }
        if (peakOnly()) {
            std::printf("simulated film peak %.0f MB\n", m_peakMB);
            if (!m_largestClip.isEmpty())
                std::printf("simulated film with its readers %.0f MB, its readers %.0f MB, ffmpeg alone %.0f MB\n",
                            m_withReadersMB, m_readersMB, ffmpegAloneMB(m_largestClip));
            std::fflush(stdout);
            state.SkipWithError("peak only");
            return false;
        }
        readBack();
        const double cpuMiddle = cpuSeconds();
        const double x264 = alone();
        const double x264Cpu = cpuSeconds() - cpuMiddle;
        const X264Floor::Figures user = floor();
        if (x264 > 0 && user.seconds > 0) {
            m_ratios.push_back(took / x264);
            m_floorRatios.push_back(took / user.seconds);
            m_filmCores.push_back(tookCpu / took);
            m_sameThreadsCores.push_back(x264Cpu / x264);
            m_floorCores.push_back(user.busyCores());
        }
        state.SetIterationTime(took);
        // Processor time per frame tells where a machine with fewer cores will end up.
        std::printf("film %.2f s, x264 alone %.2f s for %lld frames, ratio %.3f; processor per frame %.1f ms "
                    "against %.1f ms; film peak %.0f MB, %.0f MB with its readers\n",
                    took, x264, static_cast<long long>(frames), x264 > 0 ? took / x264 : 0.0,
                    frames ? 1000 * tookCpu / double(frames) : 0.0, frames ? 1000 * x264Cpu / double(frames) : 0.0,
                    m_peakMB, m_withReadersMB);
        const int sameThreads = MediaWriter::encoderThreads(m_frameSize, Tasks::cores(), m_heldBesideEncoder);
        std::printf("  floors: x264 with the film's %d threads %.2f s (%.1f cores busy), x264's own pick of %d "
                    "threads %.2f s (%.1f cores busy); film %.1f cores busy, ratio to the own-pick floor %.3f\n",
                    sameThreads, x264, x264 > 0 ? x264Cpu / x264 : 0.0,
                    X264Floor::ownPick(m_frameSize, pinnedCores()), user.seconds, user.busyCores(), tookCpu / took,
                    user.seconds > 0 ? took / user.seconds : 0.0);
        printWaits(queuesBefore, queues, took);
        std::fflush(stdout);
        return true;
    }

    // The figures beside their goals, as counters and as one line of their own.
    void report(benchmark::State& state) const
    {
        if (m_ratios.empty())
            return;
        std::vector<double> sorted = m_ratios;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        state.counters["ratio_min"] = sorted.front();
        state.counters["ratio_median"] = median;
        state.counters["ratio_goal"] = m_ratioGoal;
        state.counters["film_peak_MB"] = m_peakMB;
        state.counters["peak_goal_MB"] = m_peakGoalMB;
        std::printf("%s on %d cores: ratio to x264 min %.3f, median %.3f over %zu runs (goal at most %.2f: %s); "
                    "film peak %.0f MB (goal under %.0f MB: %s)\n",
                    m_name.c_str(), pinnedCores(), sorted.front(), median, n, m_ratioGoal,
                    median <= m_ratioGoal ? "met" : "missed", m_peakMB, m_peakGoalMB,
                    m_peakMB < m_peakGoalMB ? "met" : "missed");
        const double floorMedian = medianOf(m_floorRatios);
        state.counters["floor_ratio_median"] = floorMedian;
        state.counters["floor_ratio_goal"] = m_floorGoal;
        std::printf("%s on %d cores: ratio to x264 at its own thread count min %.3f, median %.3f (goal at most "
                    "%.2f: %s); cores busy, median: film %.1f, x264 at the film's threads %.1f, at its own %.1f\n",
                    m_name.c_str(), pinnedCores(), *std::min_element(m_floorRatios.begin(), m_floorRatios.end()),
                    floorMedian, m_floorGoal, floorMedian <= m_floorGoal ? "met" : "missed", medianOf(m_filmCores),
                    medianOf(m_sameThreadsCores), medianOf(m_floorCores));
        std::fflush(stdout);
        reportSimulatedPeaks(state);
    }

private:
    static double medianOf(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    // Where the film waited: the encoder's thread for its next frame, and the frames' workers.
    static void printWaits(const OrderedFrames::Tally& before, const OrderedFrames::Tally& after, double took)
    {
        const qint64 taken = after.framesTaken - before.framesTaken;
        if (taken <= 0 || took <= 0)
            return;
        const double waited = after.takerWaitSeconds - before.takerWaitSeconds;
        std::printf("  waits: encoder waited %.2f s for its next frame (%.0f%% of the film, %.0f%% of frames); "
                    "%.1f frames in flight at a take, %.1f of them made; workers busy %.1f cores "
                    "(%.1f on processor) of %d\n",
                    waited, 100 * waited / took,
                    100 * double(after.framesWaitedFor - before.framesWaitedFor) / double(taken),
                    double(after.inFlightAtTake - before.inFlightAtTake) / double(taken),
                    double(after.readyAtTake - before.readyAtTake) / double(taken),
                    (after.workerWallSeconds - before.workerWallSeconds) / took,
                    (after.workerCpuSeconds - before.workerCpuSeconds) / took, Tasks::cores());
    }

    // Each core count's film peak, from this program started again with the pools and the encoder
    // told that many cores and running only this benchmark, once, on as many of this process's
    // cores as it has up to that count: the readers and ffmpeg pick their threads by the cores
    // they may use. A peak is what the film holds, not how fast it goes.
    void reportSimulatedPeaks(benchmark::State& state) const
    {
        std::string line = m_name + " film peak by cores told:";
        std::string readersLine = m_name + " film with its readers by cores told:";
        bool met = true;
        bool readersMet = true;
        for (int count : simulatedCores()) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QUINTARA_CORES"), QString::number(count));
            environment.insert(QStringLiteral("QUINTARA_BENCH_PEAK_ONLY"), QStringLiteral("1"));
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.setChildProcessModifier([count] { pinToFirstCores(count); });
            child.start(QStringLiteral("/proc/self/exe"),
                        {QStringLiteral("--benchmark_filter=") + QString::fromStdString(m_filter)});
            child.waitForFinished(-1);
            const QString said = QString::fromUtf8(child.readAllStandardOutput());
            const auto found = QRegularExpression(QStringLiteral("simulated film peak (\\d+) MB")).match(said);
            const double peak = found.hasMatch() ? found.captured(1).toDouble() : -1;
            if (!m_largestClip.isEmpty()) {
                const auto readers = QRegularExpression(QStringLiteral(
                                                            "with its readers (\\d+) MB, its readers (\\d+) MB, ffmpeg alone (\\d+) MB"))
                                         .match(said);
                char figure[160];
                if (readers.hasMatch()) {
                    const double with = readers.captured(1).toDouble();
                    const double alone = readers.captured(3).toDouble();
                    readersMet = readersMet && with <= alone + m_readersGoalMB;
                    state.counters["with_readers_MB_" + std::to_string(count) + "_cores"] = with;
                    std::snprintf(figure, sizeof figure, " %d: %.0f MB (readers %.0f, ffmpeg alone %.0f)", count, with,
                                  readers.captured(2).toDouble(), alone);
                } else {
                    readersMet = false;
                    std::snprintf(figure, sizeof figure, " %d: failed", count);
                }
                readersLine.append(figure);
            }
            met = met && peak >= 0 && peak < m_peakGoalMB;
            state.counters["peak_MB_" + std::to_string(count) + "_cores"] = peak;
            char figure[64];
            if (peak >= 0)
                std::snprintf(figure, sizeof figure, " %d: %.0f MB", count, peak);
            else
                std::snprintf(figure, sizeof figure, " %d: failed", count);
            line.append(figure);
        }
        std::printf("%s (goal under %.0f MB: %s)\n", line.c_str(), m_peakGoalMB, met ? "met" : "missed");
        if (!m_largestClip.isEmpty())
            std::printf("%s (goal at most %.0f MB above ffmpeg alone: %s)\n", readersLine.c_str(), m_readersGoalMB,
                        readersMet ? "met" : "missed");
        std::fflush(stdout);
    }

    std::string m_name;
    std::string m_filter;
    double m_ratioGoal = 0;
    double m_peakGoalMB = 0;
    double m_floorGoal = 0;
    QSize m_frameSize;
    std::vector<double> m_ratios;
    std::vector<double> m_floorRatios;
    std::vector<double> m_filmCores;
    std::vector<double> m_sameThreadsCores;
    qint64 m_heldBesideEncoder = 0;
    std::vector<double> m_floorCores;
    double m_peakMB = 0;
    QString m_largestClip;
    double m_readersGoalMB = 0;
    double m_withReadersMB = 0;
    double m_readersMB = 0;
};

}  // namespace BenchProcess
