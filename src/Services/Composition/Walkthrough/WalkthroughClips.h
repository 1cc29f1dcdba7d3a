#pragma once

#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"
#include "Services/Composition/Job/RenderStage.h"
#include "Services/Composition/Walkthrough/WalkthroughCut.h"

#include <QMap>

#include <expected>
#include <functional>
#include <stop_token>

class ClipCache;
class VideoGenerator;

// The AI clips of a walkthrough film, one per scene: a vertical film crops the cached 16:9 clip
// of a scene where it may, every other clip comes from the clip cache or is made once through
// the generation registry. Made at most six at a time.
namespace WalkthroughClips {

// The units of a vertical cut that play their scene's cached 16:9 clip: where the lead still
// asks to be reframed from the horizontal film, or leaves it open and no vertical clip of its
// own is cached. A unit whose stills cannot be read reuses nothing. Empty for 16:9 films.
QMap<int, WalkthroughCut::Reuse> reuseTable(const WalkthroughCut& cut, const RenderJob& job,
                                            const VideoGenerator& generator, const ClipCache& cache);

// Fills the cut's clip files, reporting `generatingClips` from 0 to the unit count. A reused
// unit is ready at once, costing and noting nothing; a clip made here is metered through the
// job's meterAIClip, one taken from the cache noted as reused. The first failure stops the
// others: cancelled, out of credits, or `clipGenerationFailed` naming the scene's lead still.
std::expected<void, RenderPipelineError> provision(WalkthroughCut& cut, const RenderJob& job,
                                                   const VideoGenerator& generator, const ClipCache& cache,
                                                   const std::function<void(const RenderStage&)>& progress,
                                                   std::stop_token stop = {});

}  // namespace WalkthroughClips
