#pragma once

#include "Platform/Files/FileError.h"

#include <QString>

#include <expected>
#include <optional>

// A bundle is someone else's folder: every path it names is checked here before anything is
// read from it or written for it. Read, a path must be relative, free of "." and ".."
// components, name a regular file itself (a link is refused, not followed) and still lie inside
// its folder once every link of the folders on the way is resolved. Written, it must land inside
// the folder it was meant for.
namespace ListingArchivePaths {

// The stored path when it is a plain relative path: not empty, not absolute, and made only of
// real names (no empty, "." or ".." components, no NUL).
std::optional<QString> plainRelative(const QString& stored);

// Whether something is at the path itself, without following a link there.
bool exists(const QString& path);
// Whether the path itself is a regular file; a link to one is not.
bool isRegularFile(const QString& path);

// The file the relative path names below root. Fails "read" with ENOENT when nothing is there,
// and with EINVAL when the path is not plain, is not a regular file, or leaves root.
std::expected<QString, FileError> fileInside(const QString& root, const QString& relative);

// Where the relative path lands below root, with its parent folders made. Fails with EINVAL
// when the path is not plain, a folder on the way is a link, or its parent resolves outside
// root, and with the system's error when a folder cannot be made; nothing is made past the
// point of refusal.
std::expected<QString, FileError> destinationInside(const QString& root, const QString& relative);

}  // namespace ListingArchivePaths
