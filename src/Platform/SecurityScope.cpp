/*
 * Turns existing paths into tagged bytes and back, and counts the starts and stops of access by
 * path. The counts share one table under a mutex.
 */
#include "Platform/SecurityScope.h"

#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace SecurityScope {

namespace {

const QByteArray kMagic = QByteArrayLiteral("quintara-bookmark-v1\n");

std::mutex g_mutex;
QHash<QString, int> g_open;

}  // namespace

std::optional<QByteArray> makeBookmark(const QString& path)
{
    // Empty when nothing exists at the path; symbolic links are resolved.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    return kMagic + canonical.toUtf8();
}

std::optional<QString> resolveBookmark(const QByteArray& bookmark)
{
    if (!bookmark.startsWith(kMagic))
        return std::nullopt;
    const QString path = QString::fromUtf8(bookmark.mid(kMagic.size()));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

bool startAccess(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isReadable())
        return false;
    std::lock_guard lock(g_mutex);
    // Counted by the exact text, so a stop must spell the path as its start did.
    ++g_open[path];
    return true;
}

void stopAccess(const QString& path)
{
    std::lock_guard lock(g_mutex);
    auto it = g_open.find(path);
    if (it == g_open.end())
        return;
    // Two starts and one stop leave 1; a second stop removes the entry.
    if (--it.value() <= 0)
        g_open.erase(it);
}

int openAccessCount(const QString& path)
{
    std::lock_guard lock(g_mutex);
    return g_open.value(path, 0);
}

}  // namespace SecurityScope
