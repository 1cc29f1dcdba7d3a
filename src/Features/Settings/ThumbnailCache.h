#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class Tasks;

// The You tab's small pictures of the brand-kit files, by path. A picture is decoded once,
// downsampled, on a worker; a file that failed to decode is not tried again until it (or its
// folder) changes on disk. Main thread.
class ThumbnailCache : public QObject {
    Q_OBJECT

public:
    // maxPixelSize: the longer side of each decoded picture.
    ThumbnailCache(Tasks& tasks, int maxPixelSize, QObject* parent = nullptr);

    // The picture when decoded; otherwise starts decoding it unless that is under way or the
    // file failed and has not changed since, and answers none.
    std::optional<QImage> image(const QString& path);
    // Whether the last decode of the path failed and waits for the file to change.
    bool hasFailed(const QString& path) const { return m_failed.contains(path); }

signals:
    // A picture was decoded, or a failed file changed and may be asked for again.
    void changed(const QString& path);

private:
    void finished(const QString& path, std::optional<QImage> image);
    void fileMoved(const QString& changedPath);

    Tasks& m_tasks;
    int m_maxPixelSize;
    QHash<QString, QImage> m_images;
    QSet<QString> m_loading;
    QSet<QString> m_failed;
    QFileSystemWatcher m_watcher;
};
