#pragma once

#include "Platform/Clock.h"
#include "Platform/Tasks.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class ChangeSettle;
class QFileSystemWatcher;

// Tells the views that mark missing files when a file may have gone from, or come back to, the
// folders of the media they show, so they look again at once rather than when the window next
// comes forward. One watch serves a window: each view follows its own files, and the folders of
// all of them are watched (at most kMostFolders). Only folders are watched and no file is read;
// the folders are looked at on the pool, so a slow or hung disk never holds the window. A folder
// that is not there (a card taken out) is waited for at the nearest folder above it that is, and
// watched again once it is made again. Main thread.
class MediaFolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostFolders = 512;
    // A copy into a folder reports one change a file: told once they rest this long, and at the
    // latest this long after the first, however often the folder changes.
    static constexpr Clock::Duration quiet = std::chrono::milliseconds(300);
    static constexpr Clock::Duration longest = std::chrono::milliseconds(1000);

    explicit MediaFolderWatch(QObject* parent = nullptr);
    MediaFolderWatch(Tasks& tasks, std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~MediaFolderWatch() override;

    // From now on the folders of these files (local paths only) are watched for `follower`, in
    // place of those it followed before; once the follower is gone, its folders are no longer.
    void follow(QObject* follower, const QStringList& files);

signals:
    // Once the changes have settled, however many came.
    void changed();

private:
    struct Looked;
    void wantedChanged();
    void look();
    void took(Looked looked);
    void settled();

    Tasks& m_tasks;
    std::shared_ptr<Clock> m_clock;
    ChangeSettle* m_settle;
    QHash<QObject*, QSet<QString>> m_followed;
    QSet<QString> m_wanted;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    qsizetype m_watchedCount = 0;  // folders the last look watched; the watcher drops one that goes
    QSet<QString> m_missing;       // wanted folders that were not there at the last look
    bool m_looking = false;
    bool m_lookAgain = false;
    TaskHandle m_look;
};
