#pragma once

#include "Models/Listing/Output.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Support/RirivStylePacks.h"

#include <QString>

#include <optional>

// How long a listing's film would run, worked out without rendering: for the length shown
// before a render and for sizing voice-over and music to the film. The only files read are the
// Ririv style packs that resolving a style consults.
namespace DurationEstimator {

// Seconds a film of this listing would run, never negative. stylesFolder: where installed Ririv
// style packs are looked up.
double estimatedSeconds(const Project& project, RenderFormat format, bool branded,
                        const std::optional<Output>& output = std::nullopt,
                        const QString& stylesFolder = RirivStylePacks::stylesFolder());

// Whole minutes and seconds, "m:ss", the seconds rounded halves away from zero.
QString formatted(double seconds);

}  // namespace DurationEstimator
