#pragma once

#include "Services/Composition/Compositor/ClipSource.h"
#include "Services/Composition/Compositor/OverlayMaterial.h"
#include "Services/Composition/Compositor/PlacedClip.h"
#include "Services/Composition/Layers/LayerTree.h"

#include <QList>
#include <QSize>

#include <optional>

namespace CompositorOverlays {

// The layers over the whole film: the clips' caption runs, the spoken phrases, the floating
// intro and the disclosure seal. None when there is nothing to draw, so the film is written
// without an overlay pass.
std::optional<LayerTree> overlayTool(const QList<ClipSource>& clips, const QList<PlacedClip>& placed,
                                     double fadeSeconds, const OverlayMaterial& material, double totalDuration,
                                     QSize renderSize);

}  // namespace CompositorOverlays
