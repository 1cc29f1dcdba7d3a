#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Composited/CompositedCut.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"

#include <expected>
#include <stop_token>

class VideoGenerator;

// The shot passes of a composited film, run in this order around the AI clips and the beat
// timing: looks baked into videos, every shot timed (and planned for an AI clip when it asks for
// one and a generator is given), the stills without AI clip made into moving clips drawn in the
// film itself, and one clip source per shot assembled. Files go into the cut's work folder.
namespace CompositedShots {

// Starts the cut's working shots from the job's photos and bakes the looked ones.
std::expected<void, RenderPipelineError> effectsPass(CompositedCut& cut, const RenderJob& job,
                                                     std::stop_token stop = {});

std::expected<void, RenderPipelineError> timingPass(CompositedCut& cut, const RenderJob& job, RenderFormat format,
                                                    const VideoGenerator* generator, std::stop_token stop = {});

// Fails on the first still whose file names no picture; a picture that then cannot be decoded
// fails the film that draws it.
std::expected<void, RenderPipelineError> stillSourcePass(CompositedCut& cut, const RenderJob& job, RenderFormat format,
                                                         std::stop_token stop = {});

void assemblyPass(CompositedCut& cut, const RenderJob& job, RenderFormat format);

// The shot made to play `bakedPath`, which holds its source from `start` for `length` seconds:
// trimmed from 0, its ramp and sections moved by the same amount so they fall on the same frames.
RenderJob::Photo bakedShot(const RenderJob::Photo& shot, const QString& bakedPath, double start, double length);

}  // namespace CompositedShots
