/*
 * Opens a path once and does the type check, the identity and later reads on that one descriptor.
 * Only a descriptor that passed fstat and the type check reaches the private constructor.
 * readAll() loops over readAt(), which uses pread, so neither moves the descriptor's own position.
 * An m_fd of -1 means nothing is held: moves and release() leave it so, and the destructor then
 * closes nothing.
 */
#include "Platform/Files/OpenedFile.h"

#include "Platform/Files/RegularFile.h"

#include <QFile>
#include <QHashFunctions>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

const QString kRead = QStringLiteral("read");

}  // namespace

// Covers the same fields as the defaulted operator==, so equal identities hash alike; keep the two
// in step.
size_t qHash(const FileIdentity& identity, size_t seed)
{
    return qHashMulti(seed, identity.device, identity.inode, identity.size, identity.changedSeconds,
                      identity.changedNanoseconds);
}

FileIdentity FileIdentity::of(const struct stat& info)
{
    // The change time is used because a program can set the modification time back, while the
    // kernel moves this one on itself.
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), qint64(info.st_ctim.tv_sec),
                        qint64(info.st_ctim.tv_nsec)};
}

std::expected<OpenedFile, FileError> OpenedFile::open(const QString& path)
{
    // A null character would cut the C string short: "a.jpg", null, "b" would open "a.jpg".
    if (path.isEmpty() || path.contains(QChar(0)))
        return std::unexpected(FileError::fromErrno(kRead, path, ENOENT));
    // O_NOFOLLOW concerns the last part of the path only; links among its folders are still
    // followed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        // O_NOFOLLOW answers ELOOP for a final link; say what it is.
        if (code == ELOOP)
            return std::unexpected(FileError{kRead, path, QStringLiteral("it is a symbolic link, not a regular file"), code});
        return std::unexpected(FileError::fromErrno(kRead, path, code));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Kept before ::close, which may overwrite errno.
        const int code = errno;
        ::close(fd);
        return std::unexpected(FileError::fromErrno(kRead, path, code));
    }
    if (auto regular = RegularFile::refuseUnlessRegular(path, info.st_mode); !regular) {
        ::close(fd);
        return std::unexpected(regular.error());
    }
    // Reads of a regular file never wait anyway; clearing the flag keeps them plain.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return OpenedFile(fd, path, FileIdentity::of(info));
}

OpenedFile::OpenedFile(int fd, QString path, const FileIdentity& identity)
    : m_fd(fd)
    , m_path(std::move(path))
    , m_identity(identity)
{
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_path(std::move(other.m_path))
    , m_identity(other.m_identity)
{
}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_identity = other.m_identity;
    }
    return *this;
}

OpenedFile::~OpenedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int OpenedFile::release()
{
    return std::exchange(m_fd, -1);
}

qint64 OpenedFile::readAt(qint64 offset, char* data, qint64 count) const
{
    qint64 done = 0;
    while (done < count) {
        // pread may give less than asked, so the loop goes on until count is reached or it answers
        // 0. An error after some bytes still answers -1, with part of data already filled.
        const ssize_t got = ::pread(m_fd, data + done, size_t(count - done), off_t(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

std::expected<QByteArray, FileError> OpenedFile::readAll(qint64 maxBytes) const
{
    // Zero or less means no limit, and a file of exactly maxBytes passes.
    if (maxBytes > 0 && m_identity.size > maxBytes)
        return std::unexpected(FileError::fromErrno(kRead, m_path, EFBIG));
    QByteArray bytes;
    char buffer[64 * 1024];
    for (qint64 offset = 0;;) {
        const qint64 count = readAt(offset, buffer, qint64(sizeof buffer));
        if (count < 0)
            return std::unexpected(FileError::fromErrno(kRead, m_path, errno));
        if (count == 0)
            break;
        // The file may have grown since it was opened.
        if (maxBytes > 0 && bytes.size() + count > maxBytes)
            return std::unexpected(FileError::fromErrno(kRead, m_path, EFBIG));
        bytes.append(buffer, count);
        offset += count;
    }
    return bytes;
}
