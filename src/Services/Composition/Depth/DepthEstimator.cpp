/*
 * Keeps the process-wide estimator behind a mutex and builds the default on demand.
 */
#include "Services/Composition/Depth/DepthEstimator.h"

#include "Services/Composition/Depth/ModelDepthEstimator.h"

#include <mutex>

namespace {

std::mutex g_sharedMutex;
std::shared_ptr<DepthEstimator> g_shared;

}  // namespace

DepthEstimator& DepthEstimator::shared()
{
    std::lock_guard lock(g_sharedMutex);
    if (!g_shared)
        g_shared = std::make_shared<ModelDepthEstimator>();
    // The lock ends here and the reference carries no ownership, so setShared must not run while
    // it is in use.
    return *g_shared;
}

void DepthEstimator::setShared(std::shared_ptr<DepthEstimator> estimator)
{
    std::lock_guard lock(g_sharedMutex);
    g_shared = std::move(estimator);
}
