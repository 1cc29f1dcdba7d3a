#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Composited/CompositedCut.h"
#include "Services/Composition/RenderJob.h"
#include "Services/Composition/RenderPipelineError.h"

#include <expected>
#include <stop_token>

class VideoGenerator;

// The shot passes of a composited film, run in this order around the AI clips and the beat
// timing: looks baked into videos, every shot timed (and planned for an AI clip when it asks for
// one and a generator is given), the stills without AI clip made into moving clips, and one
// clip source per shot assembled. Files go into the cut's work folder.
namespace CompositedShots {

std::expected<void, RenderPipelineError> effectsPass(CompositedCut& cut, const RenderJob& job,
                                                     std::stop_token stop = {});

std::expected<void, RenderPipelineError> timingPass(CompositedCut& cut, const RenderJob& job, RenderFormat format,
                                                    const VideoGenerator* generator, std::stop_token stop = {});

std::expected<void, RenderPipelineError> stillClipPass(CompositedCut& cut, const RenderJob& job, RenderFormat format,
                                                       std::stop_token stop = {});

void assemblyPass(CompositedCut& cut, const RenderJob& job, RenderFormat format);

}  // namespace CompositedShots
