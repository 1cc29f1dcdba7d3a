#include "Features/Shared/MediaFolderWatch.h"

#include "Features/Shared/ChangeSettle.h"
#include "Features/Shared/LocalMediaPath.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QThread>

struct MediaFolderWatch::Looked {
    std::unique_ptr<QFileSystemWatcher> watcher;
    qsizetype watched = 0;
    QSet<QString> missing;
};

MediaFolderWatch::MediaFolderWatch(QObject* parent)
    : MediaFolderWatch(Tasks::shared(), Clock::system(), parent)
{
}

MediaFolderWatch::MediaFolderWatch(Tasks& tasks, std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_clock(std::move(clock))
    , m_settle(new ChangeSettle(quiet, longest, tasks, m_clock, this))
{
    connect(m_settle, &ChangeSettle::settled, this, &MediaFolderWatch::settled);
}

MediaFolderWatch::~MediaFolderWatch()
{
    m_look.cancel();
}

void MediaFolderWatch::follow(QObject* follower, const QStringList& files)
{
    QSet<QString> folders;
    for (const QString& file : files)
        if (LocalMediaPath::looksLocal(file))
            folders.insert(QFileInfo(file).path());
    if (!m_followed.contains(follower))
        connect(follower, &QObject::destroyed, this, [this](QObject* gone) {
            m_followed.remove(gone);
            wantedChanged();
        });
    m_followed.insert(follower, std::move(folders));
    wantedChanged();
}

void MediaFolderWatch::wantedChanged()
{
    QSet<QString> wanted;
    for (const QSet<QString>& folders : std::as_const(m_followed))
        for (const QString& folder : folders) {
            if (wanted.size() >= kMostFolders)
                break;
            wanted.insert(folder);
        }
    if (wanted == m_wanted)
        return;
    m_wanted = std::move(wanted);
    look();
}

void MediaFolderWatch::look()
{
    if (m_looking) {
        m_lookAgain = true;
        return;
    }
    m_looking = true;
    // A watcher of its own is made and filled on the worker, since adding a folder asks the file
    // system about it, and is handed to this thread whole; the one it replaces watches meanwhile.
    m_look = m_tasks.run(
        [wanted = QStringList(m_wanted.cbegin(), m_wanted.cend()), home = thread(),
         settle = QPointer<ChangeSettle>(m_settle)](std::stop_token stop) {
            Looked looked;
            if (stop.stop_requested())
                return looked;
            QSet<QString> folders;
            QSet<QString> above;
            for (const QString& folder : wanted) {
                if (QFileInfo(folder).isDir()) {
                    folders.insert(folder);
                    continue;
                }
                // Not there now: the nearest folder above it that is tells when it is made again.
                looked.missing.insert(folder);
                QString up = QFileInfo(folder).path();
                while (!QFileInfo(up).isDir() && up != QFileInfo(up).path())
                    up = QFileInfo(up).path();
                if (QFileInfo(up).isDir())
                    above.insert(up);
            }
            looked.watcher = std::make_unique<QFileSystemWatcher>();
            if (!folders.isEmpty())
                looked.watcher->addPaths(QStringList(folders.cbegin(), folders.cend()));
            if (!above.isEmpty())
                looked.watcher->addPaths(QStringList(above.cbegin(), above.cend()));
            looked.watched = looked.watcher->directories().size();
            // Heard from the moment it watches: a change read on the window's thread before the
            // watcher is taken there would otherwise be told to nobody.
            QObject::connect(looked.watcher.get(), &QFileSystemWatcher::directoryChanged, looked.watcher.get(),
                             [settle] {
                                 if (settle)
                                     settle->poke();
                             });
            looked.watcher->moveToThread(home);
            return looked;
        },
        this, [this](Looked looked) { took(std::move(looked)); });
}

void MediaFolderWatch::took(Looked looked)
{
    m_looking = false;
    if (m_lookAgain) {
        m_lookAgain = false;
        look();
        return;
    }
    if (!looked.watcher)
        return;
    // A folder made again between the look and its watcher's start is told by neither the old
    // watcher nor the new: once the folder above it is watched, one more look finds it.
    const bool confirm = !looked.missing.isEmpty() && looked.missing != m_missing;
    // One that came back with no change seen (made between two looks) is told as a change.
    const bool cameBack = std::any_of(m_missing.cbegin(), m_missing.cend(), [&](const QString& folder) {
        return m_wanted.contains(folder) && !looked.missing.contains(folder);
    });
    m_watcher = std::move(looked.watcher);
    m_watchedCount = looked.watched;
    m_missing = std::move(looked.missing);
    if (cameBack)
        m_settle->poke();
    if (confirm)
        look();
}

void MediaFolderWatch::settled()
{
    emit changed();
    // A watched folder that went is dropped by the watcher, and one that was missing may be back.
    const qsizetype watching = m_watcher ? m_watcher->directories().size() : 0;
    if (!m_missing.isEmpty() || watching < m_watchedCount)
        look();
}
