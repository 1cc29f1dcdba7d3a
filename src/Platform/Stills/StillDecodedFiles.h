#pragma once

#include "Platform/Files/FolderHandle.h"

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
// folder of this run's own that only this user can open, under a folder that the runs alive at
// once share (StillDecodedRuns). What they keep there together stays within one bound: a run
// keeps its fair share of it, or more while the others leave room, and takes back from the
// others what they hold past theirs; past its share the least recently used of its own go
// first. Any thread.
class StillDecodedFiles {
public:
    // Makes this run's next folder in `shared`, after removing whatever held its name before.
    // With `shared` closed or the folder not made, nothing is kept and nothing recalled.
    StillDecodedFiles(FolderHandle shared, qint64 mostBytes);
    // Removes its folder.
    ~StillDecodedFiles();
    StillDecodedFiles(const StillDecodedFiles&) = delete;
    StillDecodedFiles& operator=(const StillDecodedFiles&) = delete;

    // The process-wide one, in "<caches>/Quintara/Stills"; dead runs' folders there are swept
    // when it is made, and its own folder goes as the process ends.
    static StillDecodedFiles& shared();

    std::optional<QImage> recall(const QByteArray& key);
    void keep(const QByteArray& key, const QImage& image);
    void clear();

    // Its folder's name in the shared one, and whether it has that folder to keep stills in.
    const QByteArray& name() const { return m_name; }
    bool keeps() const { return m_own.isOpen(); }

    // Removes its folder now: nothing kept before is recalled after.
    void removeFolder();

private:
    QString pathOf(const QString& name) const;
    void forgetLocked(const QString& name);

    const FolderHandle m_shared;
    const QByteArray m_name;
    FolderHandle m_own;
    QString m_folder;  // m_own's path, for the writer that puts a file in place by its name
    const qint64 m_mostBytes;
    std::mutex m_turn;
    QHash<QString, qint64> m_sizes;  // by file name
    std::deque<QString> m_order;     // least recently used first
    qint64 m_bytes = 0;
};
