#include "Services/Composition/Composited/CompositedShots.h"

namespace CompositedShots {

std::expected<void, RenderPipelineError> effectsPass(CompositedCut&, const RenderJob&, std::stop_token) { return {}; }

std::expected<void, RenderPipelineError> timingPass(CompositedCut&, const RenderJob&, RenderFormat,
                                                    const VideoGenerator*, std::stop_token)
{
    return {};
}

std::expected<void, RenderPipelineError> stillClipPass(CompositedCut&, const RenderJob&, RenderFormat,
                                                       std::stop_token)
{
    return {};
}

void assemblyPass(CompositedCut&, const RenderJob&, RenderFormat) {}

}  // namespace CompositedShots
