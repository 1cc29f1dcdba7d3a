#pragma once

#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Walkthrough/WalkthroughCut.h"

// A walkthrough cut that also holds videos or studio stills is finished as a composited film:
// once its AI clips exist, each scene's clip takes the place of its lead still, the partners
// drop out, and the places the job names by shot move with the shortened list.
namespace WalkthroughHandOff {

// The cut holds a video or a still drawn locally.
bool needed(const RenderJob& job);

// The job with the scenes' clips (the cut's clip files, all present) in place of their stills.
RenderJob rewrite(const RenderJob& job, const WalkthroughCut& cut);

}  // namespace WalkthroughHandOff
