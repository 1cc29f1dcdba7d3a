/*
 * Walks and removes folder trees through open descriptors, so each step starts from a folder
 * already held instead of resolving a whole path again. folder() and ownFolder() step one name
 * down from a handle, while remove() recurses through removeEntry(), which lists each level with
 * namesIn(). A handle owns its descriptor; a failed step yields a closed handle, on which further
 * calls answer closed, empty, false, 0 or -1.
 */
#include "Platform/Files/FolderHandle.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NOFOLLOW checks the last component only, which is why callers pass single names without a
// slash.
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Deeper than a run ever makes: a tree below that was not made by us and is left alone, and
// removal holds at most this many descriptors at once.
constexpr int kDeepestRemoval = 16;

bool ownedByThisUser(int fd)
{
    struct stat facts {};
    return ::fstat(fd, &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid();
}

QList<QByteArray> namesIn(int fd)
{
    QList<QByteArray> names;
    // The listing reads through a descriptor of its own, so this one keeps its place.
    const int listed = ::openat(fd, ".", kFolderOpenFlags);
    if (listed < 0)
        return names;
    // On success the stream owns the descriptor and closedir() closes it; only a failed
    // fdopendir() leaves it to be closed here.
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

bool removeEntry(int parent, const QByteArray& name, int depth, const std::stop_token& stop)
{
    // A file or a link goes as itself; only a folder answers this with EISDIR.
    if (::unlinkat(parent, name.constData(), 0) == 0 || errno == ENOENT)
        return true;
    // POSIX names EPERM for unlinking a folder where Linux gives EISDIR. A plain file refused with
    // EPERM then fails the O_DIRECTORY open below and counts as not removed.
    if ((errno != EISDIR && errno != EPERM) || depth <= 0)
        return false;
    const int fd = ::openat(parent, name.constData(), kFolderOpenFlags);
    if (fd < 0)
        return errno == ENOENT;
    bool emptied = true;
    // The names are collected before anything is deleted, so removals cannot disturb the listing.
    for (const QByteArray& inside : namesIn(fd)) {
        if (stop.stop_requested()) {
            emptied = false;
            break;
        }
        // The recursive call comes first in the &&, so one entry that fails does not spare those
        // after it; the folder itself is then kept.
        emptied = removeEntry(fd, inside, depth - 1, stop) && emptied;
    }
    ::close(fd);
    return emptied && (::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

}  // namespace

FolderHandle::FolderHandle(int fd, QString path)
    : m_fd(fd)
    , m_path(fd >= 0 ? std::move(path) : QString())
{
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_path(std::exchange(other.m_path, QString()))
{
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::exchange(other.m_path, QString());
    }
    return *this;
}

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderHandle FolderHandle::open(const QString& path)
{
    return FolderHandle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), path);
}

FolderHandle FolderHandle::folder(const QByteArray& name) const
{
    if (m_fd < 0 || name.isEmpty() || name.contains('/'))
        return {};
    FolderHandle found(::openat(m_fd, name.constData(), kFolderOpenFlags), m_path + u'/' + QFile::decodeName(name));
    if (found.isOpen() && !ownedByThisUser(found.m_fd))
        return {};
    return found;
}

FolderHandle FolderHandle::ownFolder(const QByteArray& name) const
{
    if (m_fd < 0 || name.isEmpty() || name.contains('/'))
        return {};
    // EEXIST is accepted here because folder() then rejects a link, a plain file or another user's
    // folder under that name.
    if (::mkdirat(m_fd, name.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    FolderHandle made = folder(name);
    // One made before by an older run, or under a wider umask, is narrowed.
    if (made.isOpen() && ::fchmod(made.m_fd, 0700) != 0)
        return {};
    return made;
}

FolderHandle FolderHandle::again() const
{
    // The duplicate has its own lifetime, so either handle may be closed first; a failed fcntl()
    // gives -1 and thus a closed handle.
    return m_fd < 0 ? FolderHandle() : FolderHandle(::fcntl(m_fd, F_DUPFD_CLOEXEC, 0), m_path);
}

QList<QByteArray> FolderHandle::names() const
{
    return m_fd < 0 ? QList<QByteArray>() : namesIn(m_fd);
}

qint64 FolderHandle::fileBytes() const
{
    qint64 bytes = 0;
    for (const QByteArray& name : names()) {
        struct stat facts {};
        if (::fstatat(m_fd, name.constData(), &facts, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(facts.st_mode))
            bytes += qint64(facts.st_size);
    }
    return bytes;
}

bool FolderHandle::remove(const QByteArray& name, std::stop_token stop) const
{
    // "." and ".." would name this folder itself or its parent, not something inside it.
    if (m_fd < 0 || name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return false;
    return removeEntry(m_fd, name, kDeepestRemoval, stop);
}

int FolderHandle::mode() const
{
    struct stat facts {};
    if (m_fd < 0 || ::fstat(m_fd, &facts) != 0)
        return -1;
    // The mask drops the file type bits: a folder's 040700 becomes 0700.
    return int(facts.st_mode & 07777);
}
