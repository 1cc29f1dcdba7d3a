#pragma once

#include "Models/Branding/LogoSet.h"
#include "Models/Listing/Project.h"
#include "Platform/FileRef.h"

#include <QString>

#include <functional>
#include <optional>

// Rewrites the stored paths of a listing, or of a profile's images, through a mapping from an
// old path to a new one. A path the mapping has no answer for stays as it was.
namespace PathHealing {

using Mapping = std::function<std::optional<QString>(const QString&)>;

// Re-roots dead paths that point into an older copy of the application folder onto the current
// one, when the file is there.
std::optional<QString> live(const QString& path);

// Answers whether any path of the listing changed. Ids, cuts and orders are never touched.
bool heal(Project& project, const Mapping& mapping);

// The same rules for the images of profiles and the paths of presets; each answers whether it
// changed anything, and an absent value is no change.
bool healPath(QString& path, const Mapping& mapping);
bool healPath(std::optional<QString>& path, const Mapping& mapping);
// A healed reference gets the new path and loses its bookmark, which pointed into the old
// place; its display name stays. A reference the mapping has no answer for keeps everything.
bool healRef(std::optional<FileRef>& ref, const Mapping& mapping);
bool healRef(FileRef& ref, const Mapping& mapping);
bool healLogos(std::optional<LogoSet>& logos, const Mapping& mapping);

}  // namespace PathHealing
