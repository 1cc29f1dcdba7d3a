#include "Platform/OrderedFrameQueue.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace OrderedFrames {

namespace {

QThreadPool& workers()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        p->setExpiryTimeout(30'000);
        return p;
    }();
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
    workers().start(std::move(job));
}

}  // namespace OrderedFrames
