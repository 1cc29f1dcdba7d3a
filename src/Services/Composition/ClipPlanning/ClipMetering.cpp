#include "Services/Composition/ClipPlanning/ClipMetering.h"

#include "Platform/Defaults.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/VideoGenerator/KlingQualities.h"

#include <QSet>

#include <functional>
#include <mutex>

namespace {

std::function<void(double)>& hookSlot()
{
    static std::function<void(double)> hook;
    return hook;
}

}  // namespace

namespace ClipMetering {

double price(int seconds)
{
    return KlingQualities::dollarsPerSecond(KlingQualities::current(Defaults::standard())) * seconds;
}

int billedSeconds(const ClipUnit& unit)
{
    if (const auto* pair = std::get_if<ClipUnit::KlingPair>(&unit.kind))
        return pair->duration;
    if (const auto* bRoll = std::get_if<ClipUnit::KlingBRoll>(&unit.kind))
        return bRoll->duration;
    return 0;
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
    if (!isNew)
        return;
    // Read once: a hook taken away between a test and a call would be called empty. It hops to
    // the main thread itself and is called outside the lock.
    const std::function<void(double)> hook = reuseHook();
    if (hook)
        hook(price(seconds));
}

void setReuseHook(std::function<void(double)> hook) { hookSlot() = std::move(hook); }

const std::function<void(double)>& reuseHook() { return hookSlot(); }

}  // namespace ClipMetering
