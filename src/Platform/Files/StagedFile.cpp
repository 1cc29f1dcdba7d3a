/*
 * Writes new content to a temporary beside the destination, which keeps its old content until the
 * commit. create() opens the temporary, write() and append() add to it through m_fd, and commit()
 * closes it and hands its path to AtomicFile::commit. Once m_fd is -1 those three members answer
 * EBADF; once m_path is empty there is no temporary left to remove. discard() clears whichever is
 * still set, for the destructor and for move assignment.
 */
#include "Platform/Files/StagedFile.h"

#include "Platform/Files/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// 1 MiB, which is also how often append() looks for a stop request and reports progress.
constexpr qint64 kChunk = 1 << 20;
// Tries at a fresh random name before giving up on a folder full of leftovers.
constexpr int kNameAttempts = 64;

const QString kWrite = QStringLiteral("write");

// Hidden, and named after its destination so that a leftover from a crash says where it
// belonged. The name is shortened so that the temporary's stays within the system's limit.
QString temporaryPath(const QFileInfo& destination)
{
    const QString random = QString::number(QRandomGenerator::global()->generate(), 16);
    // 48 UTF-16 units take at most 144 bytes in UTF-8; with two dots, up to 8 hex digits and
    // ".partial" that makes 162, under the usual 255.
    return destination.absolutePath() + QStringLiteral("/.") + destination.fileName().left(48) + u'.' + random
        + QStringLiteral(".partial");
}

// Answers the bare errno, as it knows no path; the callers add the name. A write may take only
// part: after 10 of 30 bytes, data moves on 10 and size drops to 20.
std::expected<void, int> writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(errno);
        }
        data += written;
        size -= written;
    }
    return {};
}

}  // namespace

std::expected<StagedFile, FileError> StagedFile::create(const QString& destination, const AtomicFile::Options& options)
{
    // A link is written through, not replaced by a file: a settings file linked from elsewhere
    // stays linked, and a link to a place that is gone fails as that place would.
    if (const std::optional<int> refused = AtomicFile::refusalFor(destination))
        return std::unexpected(FileError::fromErrno(kWrite, destination, *refused));
    QFileInfo target(destination);
    if (target.isSymLink()) {
        // Resolves the whole chain of links but is empty when the target is missing;
        // symLinkTarget() then still gives a path.
        const QString canonical = target.canonicalFilePath();
        target = QFileInfo(canonical.isEmpty() ? target.symLinkTarget() : canonical);
    }
    // Starts as EEXIST to enter the loop. Only a taken name is tried again; another error ends the
    // loop and is the one reported.
    int code = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && code == EEXIST; ++attempt) {
        const QString path = temporaryPath(target);
        // O_EXCL refuses a name that exists, even as a link, so no other file is opened or cut.
        // The umask narrows 0666.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return StagedFile(path, target.filePath(), fd, options);
        code = errno;
    }
    return std::unexpected(FileError::fromErrno(kWrite, destination, code));
}

StagedFile::StagedFile(QString path, QString destination, int fd, AtomicFile::Options options)
    : m_path(std::move(path))
    , m_destination(std::move(destination))
    , m_fd(fd)
    , m_options(std::move(options))
{
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_path(std::exchange(other.m_path, {}))
    , m_destination(std::move(other.m_destination))
    , m_fd(std::exchange(other.m_fd, -1))
    , m_options(std::move(other.m_options))
{
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        // Must come before the fields are overwritten, or this object's own temporary and
        // descriptor would be left behind.
        discard();
        m_path = std::exchange(other.m_path, {});
        m_destination = std::move(other.m_destination);
        m_fd = std::exchange(other.m_fd, -1);
        m_options = std::move(other.m_options);
    }
    return *this;
}

StagedFile::~StagedFile()
{
    discard();
}

void StagedFile::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(std::exchange(m_path, {})).constData());
}

FileError StagedFile::writeError(int code) const
{
    // Names the destination, since the temporary's name would mean nothing to the user.
    return FileError::fromErrno(kWrite, m_destination, code);
}

std::expected<void, FileError> StagedFile::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return std::unexpected(writeError(EBADF));
    if (auto written = writeAll(m_fd, bytes.constData(), bytes.size()); !written)
        return std::unexpected(writeError(written.error()));
    return {};
}

std::expected<void, FileError> StagedFile::append(const QString& source, std::stop_token stop)
{
    if (m_fd < 0)
        return std::unexpected(writeError(EBADF));
    auto opened = RegularFile::openForReading(source);
    if (!opened)
        return std::unexpected(opened.error());
    const int in = *opened;
    std::vector<char> buffer(static_cast<size_t>(kChunk));
    qint64 copied = 0;
    std::expected<void, FileError> result;
    for (;;) {
        // Chunks already written stay in the temporary and m_fd stays open, so after a failed or
        // cancelled append the object should be dropped, not committed.
        if (stop.stop_requested()) {
            result = std::unexpected(FileError{QStringLiteral("copy"), m_destination, QStringLiteral("cancelled"), ECANCELED});
            break;
        }
        const ssize_t count = ::read(in, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            result = std::unexpected(FileError::fromErrno(QStringLiteral("read"), source, errno));
            break;
        }
        if (count == 0)
            break;
        if (auto written = writeAll(m_fd, buffer.data(), count); !written) {
            result = std::unexpected(writeError(written.error()));
            break;
        }
        // Counts this call only; a second append() reports from 0 again.
        copied += count;
        if (m_options.progress)
            m_options.progress(copied);
    }
    ::close(in);
    return result;
}

std::expected<void, FileError> StagedFile::commit()
{
    if (m_fd < 0)
        return std::unexpected(writeError(EBADF));
    // Some file systems report a failed write only at close. m_path is still set here, so the
    // destructor removes the temporary.
    if (::close(std::exchange(m_fd, -1)) != 0)
        return std::unexpected(writeError(errno));

    const QByteArray native = QFile::encodeName(m_path);
    const QByteArray destination = QFile::encodeName(m_destination);
    struct stat replaced {};
    const bool replacesFile = ::stat(destination.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    // Permissions asked for win over those of the replaced file. The mask drops the file type:
    // 0100644 becomes 0644. A new file keeps the mode it was created with.
    if (m_options.permissions)
        QFile::setPermissions(m_path, *m_options.permissions);
    else if (replacesFile)
        ::chmod(native.constData(), replaced.st_mode & 07777);
    // Has to run while the destination still holds the old content. The result is dropped, so a
    // failed backup does not stop the commit.
    if (m_options.backup && replacesFile)
        (void)AtomicFile::copy(m_destination, AtomicFile::backupPath(m_destination));

    // The commit removes the temporary itself when it fails.
    return AtomicFile::commit(std::exchange(m_path, {}), m_destination);
}
