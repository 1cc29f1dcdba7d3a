#pragma once

#include "Platform/Files/FileError.h"

#include <QByteArray>
#include <QString>

#include <expected>

struct stat;

// Which file a descriptor holds, and in what state: the device and inode name the file, its size
// and change time say it has not been written since. A file replaced, grown, cut or rewritten
// under the same name has another identity.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;

    static FileIdentity of(const struct stat& info);

    bool operator==(const FileIdentity&) const = default;
};

size_t qHash(const FileIdentity& identity, size_t seed = 0);

// A file from outside (a listing's photo, a clip, a download) opened for reading exactly once.
// The name is looked up a single time, a final symbolic link is refused rather than followed,
// and the open never waits, so a pipe, device or socket put where a photo was (even after some
// earlier look at the name) is refused from the descriptor itself instead of holding a worker.
// Everything read afterwards comes from this descriptor, never from the name again. Owns the
// descriptor; move-only; use from one thread at a time.
class OpenedFile {
public:
    // Fails with the reason: missing, unreadable, a link, or what the file is instead of a regular
    // file. The error's operation is "read".
    static std::expected<OpenedFile, FileError> open(const QString& path);

    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&& other) noexcept;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile();

    int descriptor() const { return m_fd; }
    const QString& path() const { return m_path; }
    // The size when opened.
    qint64 size() const { return m_identity.size; }
    // What the file was when opened.
    const FileIdentity& identity() const { return m_identity; }

    // Up to `count` bytes from `offset`, fewer only at the end; -1 with errno set on failure.
    qint64 readAt(qint64 offset, char* data, qint64 count) const;
    // The whole content; with a limit, a file larger than it fails (EFBIG) unread.
    std::expected<QByteArray, FileError> readAll(qint64 maxBytes = 0) const;

    // Hands the descriptor over to the caller, who closes it; this object then holds none.
    int release();

private:
    OpenedFile(int fd, QString path, const FileIdentity& identity);

    int m_fd = -1;
    QString m_path;
    FileIdentity m_identity;
};
