/*
 * Builds per-user scratch folders with POSIX calls. privateFolder checks the name, gets the base
 * from privateBase, clears whatever stands at the path and makes the folder anew through
 * makeOwnFolder; a failed check or mkdir ends in an empty string.
 */
#include "SelfTest/PrivateScratch.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace SelfTest {

namespace {

bool isPlainComponent(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/');
}

}  // namespace

QString privateBase()
{
    const QString base = QDir(QDir::tempPath()).filePath(QStringLiteral("quintara-selftest-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(base);
    // EEXIST is no failure here: a base from an earlier run is reused once the checks below accept
    // it.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info {};
    // lstat, unlike stat, describes a link itself, so a link to a folder fails S_ISDIR.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return base;
}

void removePrivateFolder(const QString& path)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        QDir(path).removeRecursively();  // entries that are links are unlinked, not followed
    else
        ::unlink(native.constData());
}

bool makeOwnFolder(const QString& path)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0;
}

QString privateFolder(const QString& name)
{
    if (!isPlainComponent(name))
        return {};
    const QString base = privateBase();
    if (base.isEmpty())
        return {};
    const QString path = base + u'/' + name;
    // Must come first, since mkdir fails on a path that exists.
    removePrivateFolder(path);
    if (!makeOwnFolder(path))
        return {};
    return path;
}

}  // namespace SelfTest
