#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Job/CoverRequest.h"

#include <QList>

#include <optional>

class ProjectStore;

// What the Covers tab needs to know of a listing and its brand to preview or render its covers.
// Main thread: reads the store.
namespace CoverSetup {

// The formats whose cover is wanted, 16:9 first; an unset switch reads the app-wide default.
QList<RenderFormat> enabledFormats(const Project& project);
bool wants(const Project& project, RenderFormat format);

// The resolved brokerage's theme, else the house theme.
BrandingTheme theme(const Project& project, const ProjectStore& store);

// The listing's cover settings, or the defaults a first edit starts from.
ThumbnailConfig configOrDefault(const Project& project);

// The headline drawn on covers: the cover headline when it has any character, else the label.
QString coverHeadline(const Project& project);

// A cover run for the listing as it stands; none without heroes or without a wanted format.
std::optional<CoverRequest> request(const Project& project, const ProjectStore& store, bool testSet);

}  // namespace CoverSetup
