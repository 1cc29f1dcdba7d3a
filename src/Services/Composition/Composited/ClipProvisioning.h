#pragma once

#include "Services/Composition/ClipPlanning/ClipPlan.h"
#include "Services/Composition/Composited/CompositedCut.h"
#include "Services/Composition/RenderPipelineError.h"
#include "Services/Composition/RenderStage.h"

#include <expected>
#include <functional>
#include <stop_token>

class ClipCache;
class VideoGenerator;

// Makes a composited film's planned AI clips, at most six at a time, filling the cut's clip
// files and counting them off through the progress callback in the order they finish.
namespace ClipProvisioning {

inline constexpr int maxInFlight = 6;

using Provide = std::function<std::expected<QString, RenderPipelineError>(const ClipPlan&, std::stop_token)>;

// The provider used by films: the clip cache, else the generation registry and the generator;
// `meter` is told the price of each clip this render made (the job's meterAIClip).
Provide cachedProvider(const VideoGenerator& generator, const ClipCache& cache,
                       std::function<void(double)> meter);

// The first failure stops the clips still running and is returned; clips already made stay in
// the cache.
std::expected<void, RenderPipelineError> provision(CompositedCut& cut, const Provide& provide,
                                                   const std::function<void(const RenderStage&)>& progress,
                                                   std::stop_token stop = {});

}  // namespace ClipProvisioning
