#include "Platform/OrderedFrameQueue.h"

#include "Platform/FrameBudget.h"
#include "Platform/Tasks.h"

#include <algorithm>

namespace OrderedFrames {

namespace {

Tasks& workers()
{
    // Never torn down: a film still drawing when the process ends is not waited for.
    static Tasks* pool = new Tasks(Tasks::cores());
    return *pool;
}

}  // namespace

int defaultWindow(qint64 bytesPerFrame)
{
    const int byMemory = int(std::max<qint64>(2, FrameBudget::kFramesAheadBytes / std::max<qint64>(1, bytesPerFrame)));
    return std::clamp(Tasks::cores() + 2, 2, byMemory);
}

void start(std::function<void()> job)
{
    workers().run([job = std::move(job)](std::stop_token) { job(); });
}

}  // namespace OrderedFrames
