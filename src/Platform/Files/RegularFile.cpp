/*
 * Tells regular files from everything else by their mode and reads only the regular ones.
 * readAll() builds on openForReading(), which runs check() on the name and then tests the opened
 * descriptor; both tests end in refuseUnlessRegular(), which looks at mode bits and touches no
 * file. No state is shared, and each failure after the open closes the descriptor.
 */
#include "Platform/Files/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

const QString kRead = QStringLiteral("read");

}  // namespace

std::expected<void, FileError> refuseUnlessRegular(const QString& path, mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    // A directory has an error number of its own; the kinds below are described in words.
    if (S_ISDIR(mode))
        return std::unexpected(FileError::fromErrno(kRead, path, EISDIR));
    QString what = QStringLiteral("a special file");
    if (S_ISFIFO(mode))
        what = QStringLiteral("a named pipe");
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        what = QStringLiteral("a device");
    else if (S_ISSOCK(mode))
        what = QStringLiteral("a socket");
    // A pipe gives "it is a named pipe, not a regular file". The number is 0 because no system
    // call failed.
    return std::unexpected(FileError{kRead, path, QStringLiteral("it is %1, not a regular file").arg(what), 0});
}

std::expected<void, FileError> check(const QString& path)
{
    struct stat info {};
    if (path.isEmpty())
        return std::unexpected(FileError::fromErrno(kRead, path, ENOENT));
    // stat rather than lstat judges a link by its target, so a dangling link fails with ENOENT.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::unexpected(FileError::fromErrno(kRead, path, errno));
    return refuseUnlessRegular(path, info.st_mode);
}

std::expected<int, FileError> openForReading(const QString& path)
{
    // Looking first keeps ::open away from devices, where opening alone can have effects.
    if (auto checked = check(path); !checked)
        return std::unexpected(checked.error());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::unexpected(FileError::fromErrno(kRead, path, errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return std::unexpected(FileError::fromErrno(kRead, path, code));
    }
    if (auto regular = refuseUnlessRegular(path, info.st_mode); !regular) {
        ::close(fd);
        return std::unexpected(regular.error());
    }
    // Reads of a regular file never wait anyway; clearing the flag keeps them plain.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::expected<QByteArray, FileError> readAll(const QString& path, qint64 maxBytes)
{
    auto opened = openForReading(path);
    if (!opened)
        return std::unexpected(opened.error());
    const int fd = *opened;
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            return std::unexpected(FileError::fromErrno(kRead, path, code));
        }
        if (count == 0)
            break;
        // Tested before the append, so bytes stays within the limit. With maxBytes 100000, a first
        // chunk of 65536 passes and a full second one would make 131072, which fails.
        if (maxBytes > 0 && bytes.size() + count > maxBytes) {
            ::close(fd);
            return std::unexpected(FileError::fromErrno(kRead, path, EFBIG));
        }
        bytes.append(buffer, count);
    }
    ::close(fd);
    return bytes;
}

}  // namespace RegularFile
