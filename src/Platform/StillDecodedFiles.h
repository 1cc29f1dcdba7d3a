#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <deque>
#include <mutex>
#include <optional>

// The stills decoded in this run, kept on disk rather than in memory: a film lets go of each
// still once it has passed, and twenty kept at a film's size would hold some 350 MB beside it.
// Each picture is a file of its pixels, which this program wrote and reads back as they lie, in a
// folder of this process's own that only this user can open, emptied when it is made; past the
// bound in bytes the least recently used go first. Any thread.
class StillDecodedFiles {
public:
    // `folder` is made (0700) or emptied.
    StillDecodedFiles(QString folder, qint64 mostBytes);

    // The process-wide one, in "<caches>/Quintara/Stills/<process>"; folders of processes that
    // have ended are removed when it is made.
    static StillDecodedFiles& shared();

    std::optional<QImage> recall(const QByteArray& key);
    void keep(const QByteArray& key, const QImage& image);
    void clear();

private:
    QString pathOf(const QString& name) const;
    void forgetLocked(const QString& name);

    const QString m_folder;
    const qint64 m_mostBytes;
    std::mutex m_turn;
    QHash<QString, qint64> m_sizes;  // by file name
    std::deque<QString> m_order;     // least recently used first
    qint64 m_bytes = 0;
};
