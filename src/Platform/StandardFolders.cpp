/*
 * Answers where the user's folders are, from a test root when one is set and from Qt's standard
 * paths otherwise. Each folder function takes one copy of the root through testRoot(), then either
 * appends a fixed subfolder to it or asks firstLocation(). The root is the only shared state, and
 * an empty one means that no test root is set.
 */
#include "Platform/StandardFolders.h"

#include <QDir>
#include <QStandardPaths>

#include <mutex>

namespace {

std::mutex g_mutex;
QString g_root;

QString testRoot()
{
    std::lock_guard lock(g_mutex);
    // Returned by value, so callers work on their own copy after the lock is released.
    return g_root;
}

QString firstLocation(QStandardPaths::StandardLocation location, const QString& fallbackBelowHome)
{
    const QStringList found = QStandardPaths::standardLocations(location);
    if (!found.isEmpty() && !found.first().isEmpty())
        return QDir::cleanPath(found.first());
    // A machine that reports no such folder still gets the conventional one.
    return QDir::cleanPath(QDir::homePath() + u'/' + fallbackBelowHome);
}

}  // namespace

namespace StandardFolders {

QString home()
{
    const QString root = testRoot();
    return root.isEmpty() ? QDir::cleanPath(QDir::homePath()) : root;
}

QString shownPath(const QString& path, const QString& home)
{
    QString root = home;
    // Stops at one character, so "/" survives for the next check instead of becoming empty.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (root.isEmpty() || root == QLatin1String("/"))
        return path;
    if (path == root)
        return QStringLiteral("~");
    // The added slash makes the match end at a folder boundary. With home "/home/al/", root is
    // "/home/al" and "/home/al/Videos" becomes "~/Videos".
    if (path.startsWith(root + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(root.size());
    return path;
}

QString applicationSupport()
{
    const QString root = testRoot();
    if (!root.isEmpty())
        return root + QStringLiteral("/.local/share");
    return firstLocation(QStandardPaths::GenericDataLocation, QStringLiteral(".local/share"));
}

QString movies()
{
    const QString root = testRoot();
    if (!root.isEmpty())
        return root + QStringLiteral("/Videos");
    return firstLocation(QStandardPaths::MoviesLocation, QStringLiteral("Videos"));
}

QString pictures()
{
    const QString root = testRoot();
    if (!root.isEmpty())
        return root + QStringLiteral("/Pictures");
    return firstLocation(QStandardPaths::PicturesLocation, QStringLiteral("Pictures"));
}

QString configFolder()
{
    const QString root = testRoot();
    if (!root.isEmpty())
        return root + QStringLiteral("/.config/Quintara");
    return firstLocation(QStandardPaths::GenericConfigLocation, QStringLiteral(".config")) + QStringLiteral("/Quintara");
}

QString caches()
{
    const QString root = testRoot();
    if (!root.isEmpty())
        return root + QStringLiteral("/.cache");
    return firstLocation(QStandardPaths::GenericCacheLocation, QStringLiteral(".cache"));
}

void setRootForTesting(const QString& root)
{
    std::lock_guard lock(g_mutex);
    // Cleaning drops a trailing slash, so the subfolders can be appended with their own.
    g_root = QDir::cleanPath(root);
}

void clearRootForTesting()
{
    std::lock_guard lock(g_mutex);
    g_root.clear();
}

}  // namespace StandardFolders
