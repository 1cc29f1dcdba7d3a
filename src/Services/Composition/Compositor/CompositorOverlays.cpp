#include "Services/Composition/Compositor/CompositorOverlays.h"

namespace CompositorOverlays {

std::optional<LayerTree> overlayTool(const QList<ClipSource>&, const QList<PlacedClip>&, double,
                                     const OverlayMaterial&, double, QSize)
{
    return std::nullopt;
}

}  // namespace CompositorOverlays
