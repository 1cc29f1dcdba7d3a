/*
 * Hands out decoded pictures by path, each path being unknown, loading, decoded or failed. A
 * caller gets nothing from the first image call and asks again when changed names the path. After
 * a failure the file and its folder are watched, and a change to either lifts the failed mark so
 * that the next request decodes anew.
 */
#include "Features/Settings/ThumbnailCache.h"

#include "Platform/Stills/ImageFile.h"
#include "Platform/Tasks.h"

#include <QFileInfo>

ThumbnailCache::ThumbnailCache(Tasks& tasks, int maxPixelSize, QObject* parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_maxPixelSize(maxPixelSize)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ThumbnailCache::fileMoved);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ThumbnailCache::fileMoved);
}

std::optional<QImage> ThumbnailCache::image(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    if (const auto found = m_images.constFind(path); found != m_images.cend())
        return *found;
    if (m_loading.contains(path) || m_failed.contains(path))
        return std::nullopt;
    m_loading.insert(path);
    // The worker gets its own copies of the path and size; the cache's members are updated in
    // finished.
    m_tasks.run(
        [path, side = m_maxPixelSize](std::stop_token) -> std::optional<QImage> {
            auto decoded = ImageFile::load(path, side);
            if (!decoded || decoded->isNull())
                return std::nullopt;
            return *decoded;
        },
        this, [this, path](std::optional<QImage> image) { finished(path, std::move(image)); });
    return std::nullopt;
}

void ThumbnailCache::finished(const QString& path, std::optional<QImage> image)
{
    m_loading.remove(path);
    if (image) {
        m_images.insert(path, *image);
        emit changed(path);
        return;
    }
    m_failed.insert(path);
    // The file is watched while it exists; its folder, so that a file put back is seen too.
    if (QFileInfo::exists(path))
        m_watcher.addPath(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
}

void ThumbnailCache::fileMoved(const QString& changedPath)
{
    // Gathered first, since removing entries from the set while looping over it would upset the
    // loop.
    QStringList retry;
    for (const QString& failed : std::as_const(m_failed))
        if (failed == changedPath || QFileInfo(failed).absolutePath() == changedPath)
            retry.append(failed);
    for (const QString& path : retry) {
        m_failed.remove(path);
        m_watcher.removePath(path);
    }
    bool folderStillNeeded = false;
    for (const QString& failed : std::as_const(m_failed))
        folderStillNeeded |= QFileInfo(failed).absolutePath() == changedPath;
    if (QFileInfo(changedPath).isDir() && !folderStillNeeded)
        m_watcher.removePath(changedPath);
    // Announced after the marks are lifted, because a listener may call image at once and would
    // get nothing, with no decode started, for a path still marked as failed.
    for (const QString& path : retry)
        emit changed(path);
}
