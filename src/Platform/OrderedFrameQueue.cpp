#include "Platform/OrderedFrameQueue.h"

#include "Platform/FrameBudget.h"
#include "Platform/Tasks.h"

#include <algorithm>
#include <cerrno>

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

}  // namespace

int defaultWindow(qint64 bytesPerFrame)
{
    const int byMemory = int(std::max<qint64>(2, FrameBudget::kFramesAheadBytes / std::max<qint64>(1, bytesPerFrame)));
    return std::clamp(Tasks::cores() + 2, 2, byMemory);
}

void start(std::function<void()> job)
{
    workers().run([job = std::move(job)](std::stop_token) {
        yieldToEncoderOnce();
        job();
    });
}

}  // namespace OrderedFrames
