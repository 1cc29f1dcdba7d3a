#include "Platform/OrderedFrameQueue.h"

#include "Platform/Tasks.h"

#include <QThread>

#include <algorithm>

namespace OrderedFrames {

namespace {

Tasks& workers()
{
    // Never torn down: a film still drawing when the process ends is not waited for.
    static Tasks* pool = new Tasks(std::max(1, QThread::idealThreadCount()));
    return *pool;
}

}  // namespace

int defaultWindow(qint64 bytesPerFrame)
{
    const int byMemory = int(std::max<qint64>(2, (qint64(256) << 20) / std::max<qint64>(1, bytesPerFrame)));
    return std::clamp(std::max(1, QThread::idealThreadCount()) + 2, 2, byMemory);
}

void start(std::function<void()> job)
{
    workers().run([job = std::move(job)](std::stop_token) { job(); });
}

}  // namespace OrderedFrames
