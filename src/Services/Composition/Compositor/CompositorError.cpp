#include "Services/Composition/Compositor/CompositorError.h"

#include <QFileInfo>

CompositorError CompositorError::fromMedia(const MediaError& error)
{
    if (error.isCancelled())
        return cancelled();
    // A clip is named as the user knows it, by its file's name, not by where the library keeps
    // its copy; the film being written keeps its whole path.
    MediaError named = error;
    if (error.code != MediaError::Code::encodeFailed)
        named.path = QFileInfo(error.path).fileName();
    return exportFailed(named.description());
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
