#include "Services/Composition/Composited/ClipProvisioning.h"

#include "Services/Composition/ClipPlanning/ClipProvision.h"

namespace ClipProvisioning {

Provide cachedProvider(const VideoGenerator& generator, const ClipCache& cache, std::function<void(double)> meter)
{
    return [&generator, &cache, meter = std::move(meter)](const ClipPlan& plan, std::stop_token stop) {
        return ClipProvision::provideClip(plan, generator, cache, meter, stop);
    };
}

std::expected<void, RenderPipelineError> provision(CompositedCut&, const Provide&,
                                                   const std::function<void(const RenderStage&)>&, std::stop_token)
{
    return {};
}

}  // namespace ClipProvisioning
