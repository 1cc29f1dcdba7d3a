#include "Services/Composition/ClipPlanning/ClipUnits.h"

namespace ClipUnits {

QList<ClipUnit> units(const RenderJob&, RenderFormat, const VideoGenerator&, const QString&) { return {}; }

QSet<QString> cacheKeys(const Project&, const ProjectStore&) { return {}; }

}  // namespace ClipUnits
