// Platform/Files: opening, checking, staging and writing whole the files the program names.
// Uses nothing else of ours.
#pragma once

#include "Platform/Files/FileError.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <stop_token>

// Every file the application writes or copies goes through here: the new content is written
// under a hidden temporary name in the destination's folder, flushed to disk and only then
// renamed over the destination, so a crash at any moment leaves either the old file or the
// new one, never a torn one. No temporary is left behind on any failure.
namespace AtomicFile {

struct Options {
    // The file being replaced is first copied (atomically too) to "<destination>.bak". A backup
    // that cannot be made leaves the old backup in place and does not stop the write.
    bool backup = false;
    // None: the new file takes the permissions of the one it replaces, or the default for a
    // new file.
    std::optional<QFileDevice::Permissions> permissions;
    // Told the bytes copied so far after each chunk of a copy.
    std::function<void(qint64)> progress;
};

// The suffix of a backup that Options::backup makes.
QString backupPath(const QString& path);

std::expected<void, FileError> write(const QString& path, const QByteArray& bytes, const Options& options = {});

// Copies chunk by chunk, never the whole file into memory. A source that is not a regular file
// (a pipe, a device, a folder) is refused before it is opened. A stop ends the copy before its
// next chunk with a cancelled error, leaving neither a temporary nor a destination file.
std::expected<void, FileError> copy(const QString& source, const QString& destination, const Options& options = {},
                                    std::stop_token stop = {});

// The last step on its own, for a temporary written by someone else (an encoder writing to its
// own file): flushes it to disk and renames it over the destination. On failure the temporary
// is removed.
std::expected<void, FileError> commit(const QString& temporary, const QString& destination);

// While it lives, every write, copy and commit whose destination lies under `folder` fails with
// the system error `code` before it touches the disk, as a full or read-only disk would fail it.
// This is how what the program does when its folders refuse writes is tried, without a disk of
// its own to fill.
class WriteRefusal {
public:
    WriteRefusal(const QString& folder, int code);
    ~WriteRefusal();
    WriteRefusal(const WriteRefusal&) = delete;
    WriteRefusal& operator=(const WriteRefusal&) = delete;

private:
    quint64 m_id;
};

// The error a refusal gives a write to `destination`, if one applies.
std::optional<int> refusalFor(const QString& destination);

}  // namespace AtomicFile
