#pragma once

#include "Platform/Files/FileError.h"

#include <QByteArray>

#include <sys/types.h>

#include <expected>

// Paths come from folders the user picked and from other people's archives, so a name like
// "clip.mp4" may be a named pipe, a device or a socket. Opening a pipe blocks until someone
// writes to it and a device may never end, so every path opened for its content is checked
// here first, and refused unless it is a regular file (links are followed).
namespace RegularFile {

// Fails with the reason the path cannot be read as a file: missing, unreadable, or what it is
// instead of a regular file. The error's operation is "read".
std::expected<void, FileError> check(const QString& path);

// Refuses what a file's mode (from stat or fstat) says is not a regular file, naming what it is.
std::expected<void, FileError> refuseUnlessRegular(const QString& path, mode_t mode);

// Opens a checked path for reading without ever blocking in the open itself, and checks the
// opened file again, so a pipe swapped in after the check is refused too. Answers the
// descriptor, which the caller closes.
std::expected<int, FileError> openForReading(const QString& path);

// The whole content of a checked path. The error keeps the system's error number, so a missing
// file (ENOENT) can be told from one that exists but cannot be read. With a limit, a file that
// holds more bytes than it fails (EFBIG) without being read into memory.
std::expected<QByteArray, FileError> readAll(const QString& path, qint64 maxBytes = 0);

}  // namespace RegularFile
