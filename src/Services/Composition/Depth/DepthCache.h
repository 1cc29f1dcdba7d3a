#pragma once

#include "Platform/Files/FileError.h"
#include "Services/Composition/Depth/DepthMap.h"

#include <QString>

#include <expected>
#include <optional>

// Depth maps kept on disk, one file per analysed image and model, so a still is analysed once
// across renders and launches. An entry is named by the image's name, size and modification
// second, the model that made it and the image's folder: changing any of them makes a new
// entry, so a map is never served for another model or for a same-named photo elsewhere. The
// folder is held to a size cap, the entries used longest ago going first.
//
// File layout, little-endian: width and height as signed 32-bit integers, then width × height
// 32-bit floats row by row from the top; nothing else.
namespace DepthCache {

// "DepthCache" beside the render cache.
QString folder();

// "<file name>-<size in bytes>-<modification second>", with any "/" turned into "_". Fails with
// the file system's error when the file's attributes cannot be read.
std::expected<QString, FileError> baseKey(const QString& imagePath);

// An entry's key: the base key, then the model's id and a hash of the image's folder.
std::expected<QString, FileError> key(const QString& imagePath, const QString& modelID);

// Twelve hexadecimal digits that change with the model file's path, size or modification time.
QString modelID(const QString& modelPath);

// The most the folder's entries may hold together.
inline constexpr qint64 kDefaultCapBytes = qint64(256) << 20;

QString filePath(const QString& key);

// None when the entry is missing, unreadable or not a well-formed map of its own header's size.
// A hit counts as a use of the entry.
std::optional<DepthMap> read(const QString& key);

// Replaces the entry at once, then holds the folder to `capBytes`; a folder or file that cannot
// be written is passed over.
void write(const QString& key, const DepthMap& map, qint64 capBytes = kDefaultCapBytes);

// Removes the entries used longest ago until the rest hold at most `capBytes`; the entry named
// `keep` stays whatever its size.
void prune(qint64 capBytes, const QString& keep = {});

}  // namespace DepthCache
