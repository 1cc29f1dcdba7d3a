/*
 * Readies a private cache folder for preview films and moves finished films into it. Both steps
 * report failure through the returned path.
 */
#include "Features/Shared/ClipPreviewFolder.h"

#include "Platform/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace ClipPreviewFolder {

namespace {

// The result of mkdir is not checked, since the folder may already exist; the lstat below decides.
// It does not follow a link, so a link under this name is refused.
bool privateFolder(const QString& folder)
{
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    return (info.st_mode & 0777) == 0700 || ::chmod(native.constData(), 0700) == 0;
}

}  // namespace

QString prepared()
{
    const QString caches = StandardFolders::caches();
    if (caches.isEmpty())
        return QString();
    const QString folder = caches + QStringLiteral("/Quintara/QuintaraPreview");
    if (!privateFolder(folder))
        return QString();
    // Once per run: a later call must not delete films this run has made.
    static std::once_flag cleared;
    std::call_once(cleared, [&folder] {
        QDir dir(folder);
        for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("QuintaraPreview-*.mp4")}, QDir::Files | QDir::System))
            QFile::remove(file.filePath());
    });
    return folder;
}

QString adopt(const QString& film)
{
    const QString folder = prepared();
    if (folder.isEmpty())
        return film;
    const QString moved = folder + u'/' + QFileInfo(film).fileName();
    // QFile::rename does not overwrite, so a name already taken also returns the old path.
    return QFile::rename(film, moved) ? moved : film;
}

}  // namespace ClipPreviewFolder
