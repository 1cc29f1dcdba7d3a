#include "Services/Composition/Composited/ClipProvisioning.h"

#include "Services/Composition/ClipPlanning/ClipProvision.h"

namespace ClipProvisioning {

Provide cachedProvider(const VideoGenerator& generator, const ClipCache& cache)
{
    return [&generator, &cache](const ClipPlan& plan, std::stop_token stop) {
        return ClipProvision::provideClip(plan, generator, cache, stop);
    };
}

std::expected<void, RenderPipelineError> provision(CompositedCut&, const Provide&,
                                                   const std::function<void(const RenderStage&)>&, std::stop_token)
{
    return {};
}

}  // namespace ClipProvisioning
