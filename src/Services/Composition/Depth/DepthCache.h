#pragma once

#include "Platform/FileError.h"
#include "Services/Composition/Depth/DepthMap.h"

#include <QString>

#include <expected>
#include <optional>

// Depth maps kept on disk, one file per analysed image, so a still is analysed once across
// renders and launches. A file is named by the image's name, size and modification second:
// changing any of them makes a new entry, and nothing is ever removed. The key says nothing of
// the model, so a map stored by one model serves every model.
//
// File layout, little-endian: width and height as signed 32-bit integers, then width × height
// 32-bit floats row by row from the top; nothing else.
namespace DepthCache {

// "DepthCache" beside the render cache.
QString folder();

// "<file name>-<size in bytes>-<modification second>", with any "/" turned into "_". Fails with
// the file system's error when the file's attributes cannot be read.
std::expected<QString, FileError> key(const QString& imagePath);

QString filePath(const QString& key);

// None when the entry is missing, unreadable or not a well-formed map of its own header's size.
std::optional<DepthMap> read(const QString& key);

// Replaces the entry at once; a folder or file that cannot be written is passed over.
void write(const QString& key, const DepthMap& map);

}  // namespace DepthCache
