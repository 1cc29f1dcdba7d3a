#pragma once

#include "Models/Listing/TransitionStyle.h"
#include "Platform/Media/MediaComposition.h"
#include "Services/Composition/Compositor/PlacedClip.h"

#include <QList>

// The composition's instructions over the placed clips: each clip alone between transitions,
// and each transition with the outgoing clip on top of the incoming one, their opacities ramped
// by the style. A panning clip moves linearly over its moving part and holds its end framing
// through its freeze tail, continuously across the instructions it is cut into.
namespace ClipInstructions {

// The clip's track framed over `range` of the film.
MediaLayerInstruction layerInstruction(const PlacedClip& clip, MediaTimeRange range);

// Solo 0, transition 0→1, solo 1, …, solo n−1: from 0 to the film's end without gaps, given
// that no clip is shorter than the transitions it takes part in. `fade` in ticks.
QList<MediaCompositionInstruction> instructions(const QList<PlacedClip>& placed, qint64 fade, TransitionStyle style);

}  // namespace ClipInstructions
