#include "Services/Composition/Compositor/CompositorError.h"

CompositorError CompositorError::fromMedia(const MediaError& error)
{
    if (error.isCancelled())
        return cancelled();
    return exportFailed(error.description());
}

QString CompositorError::description() const
{
    switch (kind) {
    case Kind::missingVideoTrack:
        return QStringLiteral("Clip %1 has no video track.").arg(detail);
    case Kind::exportFailed:
        return QStringLiteral("Export failed: %1").arg(detail);
    case Kind::emptyTimeline:
        return QStringLiteral("Nothing to composite.");
    case Kind::cancelled:
        return QStringLiteral("Cancelled");
    }
    return {};
}
