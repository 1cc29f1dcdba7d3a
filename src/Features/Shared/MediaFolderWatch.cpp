#include "Features/Shared/MediaFolderWatch.h"

#include "Features/Shared/LocalMediaPath.h"

#include <QFileInfo>

MediaFolderWatch::MediaFolderWatch(QObject* parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(300);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_settle, &QTimer::timeout, this, &MediaFolderWatch::changed);
}

void MediaFolderWatch::follow(const QStringList& files)
{
    QSet<QString> folders;
    for (const QString& file : files) {
        if (folders.size() >= kMostFolders)
            break;
        if (LocalMediaPath::looksLocal(file))
            folders.insert(QFileInfo(file).path());
    }
    if (folders == m_folders)
        return;
    const QSet<QString> gone = m_folders - folders;
    QStringList added;
    for (const QString& folder : folders - m_folders)
        // A folder that is not there now cannot be watched; the next follow tries it again.
        if (QFileInfo(folder).isDir())
            added.append(folder);
    if (!gone.isEmpty())
        m_watcher.removePaths(QStringList(gone.cbegin(), gone.cend()));
    if (!added.isEmpty())
        m_watcher.addPaths(added);
    const QStringList watched = m_watcher.directories();
    m_folders = QSet<QString>(watched.cbegin(), watched.cend());
}
