#pragma once

#include "Services/Composition/ClipPlanning/ClipPlan.h"
#include "Services/Composition/Composited/CompositedCut.h"
#include "Services/Composition/Job/RenderPipelineError.h"
#include "Services/Composition/Job/RenderStage.h"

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

// One clip of a list, made on a worker thread and answered with its file.
using Task = std::function<std::expected<QString, RenderPipelineError>(int index, std::stop_token)>;

// Makes clips 0 … total - 1, at most six at a time. Reports `generatingClips(0, total)` first;
// then, on the calling thread and in the order they finish, hands each clip to `finished` and
// reports the count so far. The first failure stops the clips still running and is returned;
// clips already made stay in the cache.
std::expected<void, RenderPipelineError> provisionEach(int total, const Task& task,
                                                       const std::function<void(int index, const QString&)>& finished,
                                                       const std::function<void(const RenderStage&)>& progress,
                                                       std::stop_token stop = {});

// The cut's planned clips, made as provisionEach makes them, filling its clip files.
std::expected<void, RenderPipelineError> provision(CompositedCut& cut, const Provide& provide,
                                                   const std::function<void(const RenderStage&)>& progress,
                                                   std::stop_token stop = {});

}  // namespace ClipProvisioning
