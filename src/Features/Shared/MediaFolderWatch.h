#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

// Tells a view that marks missing files when a file may have gone from, or come back to, the
// folders of the media it shows, so it looks again at once rather than when the window next
// comes forward. Only folders are watched (at most kMostFolders), and no file is read. Main thread.
class MediaFolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostFolders = 512;

    explicit MediaFolderWatch(QObject* parent = nullptr);

    // From now on the folders of these files are watched (local paths only), and no others.
    void follow(const QStringList& files);

signals:
    // Once the changes have settled (a copy into a folder reports one a file), however many came.
    void changed();

private:
    QFileSystemWatcher m_watcher;
    QSet<QString> m_folders;
    QTimer m_settle;
};
