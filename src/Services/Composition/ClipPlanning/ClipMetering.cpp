#include "Services/Composition/ClipPlanning/ClipMetering.h"

#include "Platform/Defaults.h"
#include "Services/Composition/RenderPipeline.h"
#include "Services/VideoGenerator/KlingQualities.h"

#include <QSet>

#include <mutex>

namespace ClipMetering {

double price(int seconds)
{
    return KlingQualities::dollarsPerSecond(KlingQualities::current(Defaults::standard())) * seconds;
}

void noteCacheReuse(const QString& key, int seconds)
{
    static std::mutex lock;
    static QSet<QString> countedKeys;  // only grows: a reuse is metered once per process
    bool isNew = false;
    {
        const std::scoped_lock guard(lock);
        if (!countedKeys.contains(key)) {
            countedKeys.insert(key);
            isNew = true;
        }
    }
    // The hook hops to the main thread itself; it is called outside the lock.
    if (isNew && RenderPipeline::meterCacheReuse())
        RenderPipeline::meterCacheReuse()(price(seconds));
}

}  // namespace ClipMetering
