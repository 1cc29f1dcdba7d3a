/*
 * Hands out reversed copies of clip windows, running the reverser only when no usable copy is on
 * record. The constructor prepares the folder first, and an empty m_folder carries a failure there
 * through to each request that finds no copy. A request looks its key up under the lock, reverses
 * into a fresh file without the lock, then takes the lock again to record the path.
 */
#include "Services/Composition/TrimPreview/ReverseBakeCache.h"

#include "Platform/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A real folder of this user's, closed to everyone else, and empty; none when it cannot be.
QString preparedBakeFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    // lstat does not follow links, so a symlink standing in the folder's place is refused instead
    // of being emptied at its target.
    struct stat info {};
    const QByteArray native = QFile::encodeName(folder);
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return QString();
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return QString();
    QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A link to a folder is removed as a link; descending into it would delete files outside
        // the bake folder.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    return folder;
}

}  // namespace

ReverseBakeCache::ReverseBakeCache(QString folder, Reverser reverser)
    : m_folder(preparedBakeFolder(folder))
    , m_reverser(reverser ? std::move(reverser) : Reverser(&ClipReverser::reverse))
{
}

ReverseBakeCache& ReverseBakeCache::shared()
{
    static ReverseBakeCache cache(StandardFolders::caches() + QStringLiteral("/Quintara/TrimPreview"));
    return cache;
}

QString ReverseBakeCache::windowKey(const QString& source, double start, double length)
{
    // Truncation lets near-equal windows share a copy: starts of 1.2341 and 1.2349 both become
    // 1234.
    const auto ms = [](double seconds) { return QString::number(qint64(std::trunc(seconds * 1000))); };
    return source + u'|' + ms(start) + u'|' + ms(length);
}

std::expected<QString, ClipReverser::ReverseError> ReverseBakeCache::bakedPath(const QString& source, double start,
                                                                               double length, std::stop_token stop)
{
    const QString key = windowKey(source, start, length);
    {
        const std::lock_guard hold(m_lock);
        const auto found = m_baked.constFind(key);
        // A recorded copy whose file has since disappeared is baked again under the same key.
        if (found != m_baked.constEnd() && QFileInfo(*found).isFile())
            return *found;
    }
    if (m_folder.isEmpty())
        return std::unexpected(ClipReverser::ReverseError{ClipReverser::ReverseError::Kind::writeFailed,
                                                          QStringLiteral("no private folder for reversed copies")});
    // The unique name keeps two simultaneous bakes of one window from writing into the same file.
    const QString destination = m_folder + QStringLiteral("/trimpreview-rev-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".mp4");
    if (auto reversed = m_reverser(source, start, length, destination, stop); !reversed) {
        // Whatever a failed or cancelled run wrote is dropped, and the key stays unrecorded so the
        // next request tries again.
        QFile::remove(destination);
        return std::unexpected(reversed.error());
    }
    const std::lock_guard hold(m_lock);
    m_baked.insert(key, destination);
    return destination;
}
