#pragma once

#include "Features/MediaGrid/GridLanes.h"
#include "Features/MediaGrid/InventorySort.h"
#include "Platform/FileRef.h"
#include "Platform/Tasks.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>

struct Project;

// The facts of a listing's files that the grid reads off the main thread: each file's date and
// size (for the Date and Size sorts) and whether it is shown landscape (for the type filter).
// A run whose listing changed meanwhile is dropped: the current paths win. Types are kept per
// item and path, so an item is tested once unless its file changes.
class GridMediaFacts : public QObject {
    Q_OBJECT
public:
    // Blocking readers, called on a worker; replaced in tests.
    struct Readers {
        std::function<FileMeta(const QString& path)> fileMeta;
        std::function<bool(const QString& path, bool isVideo)> isLandscape;
    };
    static Readers standardReaders();

    explicit GridMediaFacts(Readers readers = standardReaders(), Tasks& tasks = Tasks::shared(),
                            QObject* parent = nullptr);
    ~GridMediaFacts() override;

    // Starts the reads this listing needs; a listing whose files are unchanged starts nothing.
    // Dates and sizes are read only when asked for.
    void follow(const Project& project, bool wantsFileMeta);

    const FileMetaMap& fileMeta() const { return m_fileMeta; }
    const MediaTypeMap& types() const { return m_types; }

    // Only an absolute path of a regular file is handed to a decoder; a URL, a resource path or
    // a pipe is not, and reads as unreadable.
    static bool isDecodablePath(const QString& path);

signals:
    void fileMetaChanged();
    // One item was classified.
    void typesChanged();
    // Every item of the latest listing has a type.
    void classificationFinished();

private:
    struct Entry {
        QUuid id;
        QString path;
        bool isVideo = false;
        bool operator==(const Entry&) const = default;
    };

    void startFileMeta();
    void startClassification();

    Readers m_readers;
    Tasks& m_tasks;
    QList<Entry> m_entries;
    QList<FileRef> m_refs;
    bool m_metaWanted = false;
    FileMetaMap m_fileMeta;
    MediaTypeMap m_types;
    QHash<QUuid, QString> m_typedPath;  // the path each type was found for
    TaskHandle m_metaTask;
    TaskHandle m_classifyTask;
    quint64 m_generation = 0;
};
