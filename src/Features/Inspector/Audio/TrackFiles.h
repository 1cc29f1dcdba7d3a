#pragma once

#include "Models/Listing/Project.h"
#include "Platform/Files/FileError.h"

#include <QString>

#include <expected>

// What the music panel does with a track's file: export a copy, and delete a track of the
// music library from the disk and from the listing.
namespace TrackFiles {

// "<display name>.<extension as it stands>".
QString exportName(const QString& track);

// Copies the track over `destination` through a temporary file beside it, so a failed copy
// keeps the file that was there.
std::expected<void, FileError> exportCopy(const QString& track, const QString& destination);

// Only a file of the music library itself or of its "Generated" subfolder may be deleted, judged
// by canonical paths (links resolved); any other path can only be cleared from the listing.
bool isLibraryTrack(const QString& track, const QString& musicFolder);

// Clears every track field of the listing (Cinema, Reel, Ririv and Ping) that names the path.
void clearTrack(Project& project, const QString& track);

// Removes the library track's file; false when it is not a library track or the removal
// failed. The listing is not touched.
bool removeLibraryTrack(const QString& track, const QString& musicFolder);

}  // namespace TrackFiles
