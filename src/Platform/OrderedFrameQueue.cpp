#include "Platform/OrderedFrameQueue.h"

#include "Platform/FrameBudget.h"
#include "Platform/Tasks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>

#include <sys/resource.h>
#include <unistd.h>

namespace OrderedFrames {

namespace {

Tasks& workers()
{
    // Never torn down: a film still drawing when the process ends is not waited for.
    static Tasks* pool = new Tasks(Tasks::cores());
    return *pool;
}

// The frames' workers run a little below the encoder and the window: when a core is short, the
// encoder's own threads (its lookahead above all, which every frame passes through) go first and
// the frames fill the cores it leaves, so a film ends nearer x264's own time. Linux keeps a nice
// value for each thread, so this touches no other thread of the process.
constexpr int kFrameWorkerNiceness = 4;

void yieldToEncoderOnce()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    const int thread = int(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        (void)::setpriority(PRIO_PROCESS, thread, std::min(19, now + kFrameWorkerNiceness));
}

struct FrameQueueCounters {
    std::atomic<qint64> framesTaken{0};
    std::atomic<qint64> framesWaitedFor{0};
    std::atomic<qint64> takerWaitNanos{0};
    std::atomic<qint64> inFlightAtTake{0};
    std::atomic<qint64> readyAtTake{0};
    std::atomic<qint64> jobs{0};
    std::atomic<qint64> workerWallNanos{0};
    std::atomic<qint64> workerCpuNanos{0};
};

FrameQueueCounters& frameQueueCounters()
{
    static FrameQueueCounters all;
    return all;
}

qint64 frameWorkerCpuNanos()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

Tally tally()
{
    const FrameQueueCounters& all = frameQueueCounters();
    Tally figures;
    figures.framesTaken = all.framesTaken.load();
    figures.framesWaitedFor = all.framesWaitedFor.load();
    figures.takerWaitSeconds = 1e-9 * double(all.takerWaitNanos.load());
    figures.inFlightAtTake = all.inFlightAtTake.load();
    figures.readyAtTake = all.readyAtTake.load();
    figures.jobs = all.jobs.load();
    figures.workerWallSeconds = 1e-9 * double(all.workerWallNanos.load());
    figures.workerCpuSeconds = 1e-9 * double(all.workerCpuNanos.load());
    return figures;
}

void noteTake(Clock::TimePoint::duration waited, bool hadToWait, int inFlight, int ready)
{
    FrameQueueCounters& all = frameQueueCounters();
    all.framesTaken.fetch_add(1, std::memory_order_relaxed);
    all.framesWaitedFor.fetch_add(hadToWait ? 1 : 0, std::memory_order_relaxed);
    all.takerWaitNanos.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count(),
                                 std::memory_order_relaxed);
    all.inFlightAtTake.fetch_add(inFlight, std::memory_order_relaxed);
    all.readyAtTake.fetch_add(ready, std::memory_order_relaxed);
}

int defaultWindow(qint64 bytesPerFrame)
{
    const int byMemory = int(std::max<qint64>(2, FrameBudget::kFramesAheadBytes / std::max<qint64>(1, bytesPerFrame)));
    return std::clamp(Tasks::cores() + 2, 2, byMemory);
}

void start(std::function<void()> job, const std::shared_ptr<Clock>& clock)
{
    workers().run([job = std::move(job), clock](std::stop_token) {
        yieldToEncoderOnce();
        const auto started = clock->monotonic();
        const qint64 cpuStarted = frameWorkerCpuNanos();
        job();
        FrameQueueCounters& all = frameQueueCounters();
        all.jobs.fetch_add(1, std::memory_order_relaxed);
        all.workerCpuNanos.fetch_add(frameWorkerCpuNanos() - cpuStarted, std::memory_order_relaxed);
        all.workerWallNanos.fetch_add(
            std::chrono::duration_cast<std::chrono::nanoseconds>(clock->monotonic() - started).count(),
            std::memory_order_relaxed);
    });
}

void waitForJobs()
{
    workers().waitForAll();
}

}  // namespace OrderedFrames
