#pragma once

// What the film benchmarks share: the application's process setup, its memory high-water mark,
// its processor time, and x264 alone encoding ready frames to measure a film against.

#include "Platform/MediaWriter.h"
#include "Platform/ProcessMemory.h"
#include "Services/Composition/KenBurnsVideoWriter.h"

#include <QGuiApplication>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace BenchProcess {

inline void ensureGui()
{
    static QGuiApplication* app = [] {
        // As the application does.
        ProcessMemory::shareAllocatorArenas();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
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

// Processor seconds of every thread of this process.
inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Seconds x264 alone takes for `frames` frames of `size` at the films' preset and bitrate, going
// back and forth through `ready` so that the motion never jumps.
inline double encodeReadyFrames(const std::vector<MediaVideoFrame>& ready, QSize size, qint64 frames, const QString& path)
{
    MediaWriterSettings settings;
    settings.videoSize = size;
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

}  // namespace BenchProcess
