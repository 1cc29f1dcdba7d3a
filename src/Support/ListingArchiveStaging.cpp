/*
 * Builds a bundle under a temporary name and swaps it into place by renaming. The order is create,
 * fill the folder at path(), replace, then release once replace has succeeded. A non-empty m_path
 * means this object owns the folder and its destructor deletes it.
 */
#include "Support/ListingArchiveStaging.h"

#include "Platform/TextForms.h"
#include "Support/ListingArchiveFormat.h"
#include "Support/ListingArchivePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>
#include <sys/stat.h>

namespace {

bool isRealFolder(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Removes what is at path; a link goes itself, its target stays.
void removeItem(const QString& path)
{
    // The test uses lstat, so a link to a folder takes the second branch and is unlinked; removing
    // recursively through it would empty its target.
    if (isRealFolder(path))
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

int renameItem(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

}  // namespace

std::expected<ListingArchiveStaging, FileError> ListingArchiveStaging::create(const QString& parent)
{
    const QString path = QDir(parent).filePath(ListingArchive::stagingFolderName());
    // mkdir fails when the name is already taken, so the object, and with it the later removal,
    // only ever covers a folder made here.
    if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0)
        return std::unexpected(FileError::fromErrno(QStringLiteral("create folder"), path, errno));
    return ListingArchiveStaging(path);
}

ListingArchiveStaging::ListingArchiveStaging(ListingArchiveStaging&& other) noexcept
    : m_path(std::move(other.m_path))
{
    // A moved-from QString is not promised to be empty; a path left here would make this
    // destructor delete the folder the new owner holds.
    other.m_path.clear();
}

ListingArchiveStaging::~ListingArchiveStaging()
{
    if (!m_path.isEmpty())
        removeItem(m_path);
}

std::expected<void, FileError> ListingArchiveStaging::replace(const QString& staging, const QString& destination)
{
    const QString move = QStringLiteral("move");
    // A dangling link counts as present and so is moved aside like the rest.
    if (!ListingArchivePaths::exists(destination)) {
        if (const int code = renameItem(staging, destination))
            return std::unexpected(FileError::fromErrno(move, destination, code));
        return {};
    }
    const QString aside = QFileInfo(destination).dir().filePath(QLatin1Char('.')
                                                                + TextForms::uuidText(QUuid::createUuid())
                                                                + QStringLiteral(".quintara-old"));
    if (const int code = renameItem(destination, aside))
        return std::unexpected(FileError::fromErrno(move, destination, code));
    // code holds the errno of this rename before the rollback runs, so the caller learns why the
    // move failed whatever the rollback does.
    if (const int code = renameItem(staging, destination)) {
        (void)renameItem(aside, destination);
        return std::unexpected(FileError::fromErrno(move, destination, code));
    }
    removeItem(aside);
    return {};
}
