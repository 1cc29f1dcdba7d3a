#pragma once

#include "Platform/Files/FileError.h"
#include "Platform/FileRef.h"

#include <expected>

// Brand images the user picks are copied into the application's own folder, so a stored
// reference no longer depends on the user's file staying where it was.
namespace BrandAssetStore {

// Copies the picked file to "<new UUID>.<extension>" in the brand-asset folder and answers a
// reference to the copy (no bookmark, the picked file's name to show). Nothing half-written
// is ever left under the final name.
std::expected<FileRef, FileError> importAsset(const QString& pickedPath);

}  // namespace BrandAssetStore
