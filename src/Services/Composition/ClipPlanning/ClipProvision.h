#pragma once

#include "Models/Listing/BRollMove.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"
#include "Services/Composition/ClipPlanning/ClipPlan.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"

#include <QString>

#include <expected>
#include <functional>
#include <stop_token>

class ClipCache;
class VideoGenerator;

// AI clips planned and handed out: from the clip cache when any render has made them, else made
// once through the generation registry and kept in the cache. Every operation may run on any
// worker, several at once.
// A generation can go on after the request that started it has stopped waiting (another render
// may still want the clip): it works on its own copy of the generator, and calls the meter it
// was started with, which must therefore be safe to call after the render has ended.
namespace ClipProvision {

// Told the price in US dollars of a clip just made; any thread.
using Meter = std::function<void(double)>;
using Result = std::expected<QString, RenderPipelineError>;

// The plan of a shot's single-still clip; fails only when the still's file cannot be read.
std::expected<ClipPlan, RenderPipelineError> clipPlan(const RenderJob::Photo& photo, double clipDuration,
                                                      RenderFormat format, const VideoGenerator& generator);

// The plans of every AI shot of a job (its stills that ask for the generator), in shot order,
// all asking for the length the job's clip duration calls for. Fails as the first still that
// cannot be read.
std::expected<QList<ClipPlan>, RenderPipelineError> clipPlans(const RenderJob& job, RenderFormat format,
                                                              const VideoGenerator& generator);

// The planned clip's file. Reports no reuse; a clip made here (not one taken from the cache or
// from another render's generation) is metered once, so a render can book what it paid for.
Result provideClip(const ClipPlan& plan, const VideoGenerator& generator, const ClipCache& cache,
                   const Meter& meter = {}, std::stop_token stop = {},
                   ClipGenerationRegistry& registry = ClipGenerationRegistry::shared());

// A b-roll clip of one still; a reuse is noted, a fresh clip metered. Out of credits comes back
// as its own error kind so that a clip queue can pause on it.
Result provideBRollClip(const QString& photoPath, BRollMove move, int duration, bool portrait, double centerX,
                        const VideoGenerator& generator, const ClipCache& cache, const Meter& meter,
                        std::stop_token stop = {},
                        ClipGenerationRegistry& registry = ClipGenerationRegistry::shared());

// A walkthrough clip from still A to still B, metered and noted as b-roll is.
Result provideWalkthroughClip(const QString& photoA, const QString& photoB, int duration, bool portrait,
                              double centerA, double centerB, const VideoGenerator& generator,
                              const ClipCache& cache, const Meter& meter, std::stop_token stop = {},
                              ClipGenerationRegistry& registry = ClipGenerationRegistry::shared());

// Makes one unit's clip for the clip queue; `force` first drops the unit's cached clip.
Result generate(const ClipUnit& unit, const VideoGenerator& generator, const ClipCache& cache, bool force,
                const Meter& meter, std::stop_token stop = {},
                ClipGenerationRegistry& registry = ClipGenerationRegistry::shared());

}  // namespace ClipProvision
