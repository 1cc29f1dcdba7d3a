/*
 * Turns a relative path named by a bundle into a path below a root folder, or into the error that
 * says why not. Both directions start with plainRelative, which judges the text alone, then ask
 * the disk with lstat, and finish by comparing canonical paths, since those show where links among
 * the folders lead. No state is kept, so an answer describes the disk at the moment of the call.
 */
#include "Support/ListingArchivePaths.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace ListingArchivePaths {

namespace {

// Expects canonical paths. canonicalFilePath gives an empty string for a path that does not exist,
// so empty counts as outside. The added slash keeps "/a/bc" from passing as inside "/a/b".
bool isInside(const QString& canonicalRoot, const QString& canonicalPath)
{
    if (canonicalRoot.isEmpty() || canonicalPath.isEmpty())
        return false;
    return canonicalPath == canonicalRoot || canonicalPath.startsWith(canonicalRoot + QLatin1Char('/'));
}

FileError refused(const QString& operation, const QString& path, const QString& reason)
{
    return FileError{operation, path, reason, EINVAL};
}

}  // namespace

std::optional<QString> plainRelative(const QString& stored)
{
    if (stored.isEmpty() || stored.startsWith(QLatin1Char('/')) || stored.contains(QChar(u'\0')))
        return std::nullopt;
    // split keeps empty parts, so "a//b" and "a/" are refused, while "a/..b" passes because
    // components are compared whole.
    const QStringList parts = stored.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return std::nullopt;
    return stored;
}

bool exists(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool isRegularFile(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::expected<QString, FileError> fileInside(const QString& root, const QString& relative)
{
    const QString read = QStringLiteral("read");
    const auto plain = plainRelative(relative);
    if (!plain)
        return std::unexpected(refused(read, relative, QStringLiteral("the path leaves its folder")));
    const QString path = QDir(root).filePath(*plain);
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::unexpected(FileError::fromErrno(read, path, errno));
    if (!S_ISREG(info.st_mode))
        return std::unexpected(refused(read, path, QStringLiteral("not a regular file")));
    // lstat follows links in the folders before the last name: with "photos" linked to "/other",
    // "photos/a.jpg" looks like a regular file, and its canonical path shows that it lies outside.
    if (!isInside(QFileInfo(root).canonicalFilePath(), QFileInfo(path).canonicalFilePath()))
        return std::unexpected(refused(read, path, QStringLiteral("the path leaves its folder")));
    return path;
}

std::expected<QString, FileError> destinationInside(const QString& root, const QString& relative)
{
    const QString write = QStringLiteral("write");
    const auto plain = plainRelative(relative);
    if (!plain)
        return std::unexpected(refused(write, relative, QStringLiteral("the path leaves its folder")));
    const QString path = QDir(root).filePath(*plain);
    const QString parent = QFileInfo(path).path();
    const QString createFolder = QStringLiteral("create folder");
    if (!QDir().mkpath(root))
        return std::unexpected(FileError::fromErrno(createFolder, root, errno ? errno : EIO));
    // One folder at a time, each looked at before the next is made: a link on the way would
    // have the folders beyond it made wherever it points, before any check after the fact.
    const QStringList folders = plain->split(QLatin1Char('/')).mid(0, plain->count(QLatin1Char('/')));
    // For "a/b/c.jpg" the two slashes leave a and b to walk; "c.jpg" has none and skips the loop.
    QString folder = QDir(root).path();
    for (const QString& name : folders) {
        folder += QLatin1Char('/') + name;
        struct stat info {};
        if (::lstat(QFile::encodeName(folder).constData(), &info) == 0) {
            if (S_ISLNK(info.st_mode))
                return std::unexpected(refused(write, path, QStringLiteral("the path leaves its folder")));
            if (!S_ISDIR(info.st_mode))
                return std::unexpected(FileError::fromErrno(createFolder, folder, ENOTDIR));
            continue;
        }
        if (errno != ENOENT || ::mkdir(QFile::encodeName(folder).constData(), 0755) != 0)
            return std::unexpected(FileError::fromErrno(createFolder, folder, errno));
    }
    // The parent is compared because the file itself may not exist yet and would then have no
    // canonical path. For a bare name the parent is root, which isInside accepts as equal.
    if (!isInside(QFileInfo(root).canonicalFilePath(), QFileInfo(parent).canonicalFilePath()))
        return std::unexpected(refused(write, path, QStringLiteral("the path leaves its folder")));
    return path;
}

}  // namespace ListingArchivePaths
