#pragma once

#include "Platform/Files/FileError.h"

#include <QString>
#include <QStringView>

#include <expected>

// One file or folder name as the file systems of Linux measure it: in bytes of UTF-8, of which
// they take 255 at most.
namespace FileName {

constexpr qsizetype kMaxBytes = 255;

qsizetype bytes(QStringView name);

// The longest start of `text` that fits `maxBytes` bytes and ends where a character ends: never
// inside a letter's bytes, between a letter and its marks, or inside a joined emoji.
QString cutToBytes(const QString& text, qsizetype maxBytes);

// The longest name a file in `folder` may have there: what its file system says, at most
// kMaxBytes. The folder, or the nearest folder above it, must exist.
qsizetype maxBytesIn(const QString& folder);

// Makes `folder` and the folders above it that are missing; the system's reason when it cannot.
std::expected<void, FileError> makeFolder(const QString& folder);

}  // namespace FileName
