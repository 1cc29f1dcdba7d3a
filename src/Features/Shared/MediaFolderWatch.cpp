#include "Features/Shared/MediaFolderWatch.h"

#include "Features/Shared/LocalMediaPath.h"

#include <QFileInfo>
#include <QTimer>

MediaFolderWatch::MediaFolderWatch(QObject* parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            emit changed();
        });
    });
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
