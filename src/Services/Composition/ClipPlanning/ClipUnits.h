#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>
#include <QString>

class VideoGenerator;

// The clip work of one cut, unit by unit, as the clip setup sheet, the clip render queue, the
// draft preview and listing archives see it.
namespace ClipUnits {

// A walkthrough cut lists its AI scenes (hero pairs and b-roll, each generated or, in a vertical
// cut whose horizontal clip is cached, reused) and then its studio stills; any other cut lists
// every shot as a studio unit. Reads and hashes the stills' files, never decodes them: call it
// off the main thread. `cacheDirectory`: the clip cache looked into (the render cache).
QList<ClipUnit> units(const RenderJob& job, RenderFormat format, const VideoGenerator& generator,
                      const QString& cacheDirectory);

}  // namespace ClipUnits
