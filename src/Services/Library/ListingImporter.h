#pragma once

#include "Platform/FileRef.h"
#include "Platform/Tasks.h"
#include "Services/Library/ImportAdmission.h"
#include "Services/Library/ImportReport.h"
#include "Support/ImageLoader.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class LibraryCopier;
class ProjectStore;
class TagDetector;

// Media into listings: picked folders and files, dropped files, and what the camera-card board
// and the clips themselves say about the new listing. Every import hands over to tag detection,
// and media that stay where they were found to the library copy. Lives on the main thread
// beside the store, and must not outlive it or the services it was given.
class ListingImporter : public QObject {
    Q_OBJECT

public:
    // A zone picked for a file on the camera-card board.
    struct IngestPick {
        QString zone;
        std::optional<QString> sub;
    };

    ListingImporter(ProjectStore& store, LibraryCopier& copier, TagDetector& tags, QObject* parent = nullptr);

    // One new listing from the picked folders, named after the first that holds media.
    ImportReport importFolders(const QStringList& folders);
    // The same with the folders already scanned (away from this thread), one scan per folder.
    ImportReport importFolders(const QStringList& folders, const QList<ImageLoader::ScanResult>& scans);
    // The same with the folders' media opened first (ImportAdmission): what cannot be read is
    // left out and named in the report.
    ImportReport importFolders(const QStringList& folders, const QList<AdmittedScan>& scans);
    // Adds media to a listing after its own; the same file twice becomes two items.
    ImportReport appendFolder(const QString& folder, const QUuid& projectID);
    ImportReport appendFolder(const QString& folder, const ImageLoader::ScanResult& scan, const QUuid& projectID);
    ImportReport appendFolder(const QString& folder, const AdmittedScan& scan, const QUuid& projectID);
    ImportReport appendFiles(const QStringList& files, const QUuid& projectID);
    // Picked files already scanned and opened (ImportAdmission::admit of ImageLoader::scanFiles).
    ImportReport appendFiles(const AdmittedScan& files, const QUuid& projectID);
    // Dropped files become a new listing whose media live in its library folder. The files are
    // opened and then copied on a worker, which tells progress after each file copied; what
    // cannot be read is not copied and is named in the report; done gets the report on this
    // thread once the listing exists. A cancelled copy makes nothing and leaves no copies: done
    // gets an empty report. The handle is invalid when there was nothing to copy.
    TaskHandle importLooseFiles(const QStringList& files, std::function<void(ImportReport)> done,
                                std::function<void(int done, int total)> progress = {});
    // A new listing, first in the list, from media paths in order, with the default preset
    // applied and tag detection started; starts no library copy.
    ImportReport makeProject(const QStringList& media, const FileRef& folderRef, const QString& name,
                             const QMap<QString, int>& skipped, const std::optional<QUuid>& id = std::nullopt);
    // Manual tags from the card board, numbered per sub-code (else per zone) in master order.
    void applyIngestTags(const QUuid& projectID, const QHash<QString, IngestPick>& zonesByPath);
    // A listing of mostly clips that are mostly portrait delivers 9:16 only. The measurement
    // runs on a worker; the handle is invalid when none was needed. An item it could not read
    // (the program's readers lost under the read among the reasons) counts for nothing and is
    // told, by its file's name and why, in the log and by itemsUnread.
    TaskHandle applyOrientationDefault(const QUuid& projectID);

signals:
    // Items of a listing just imported that a look after the import could not read, as an
    // import's report names what it left out ("clip3.mp4 cannot be read: …").
    void itemsUnread(const QUuid& projectID, const QList<ImportRefusal>& unread);

private:
    ImportReport appendMedia(const QStringList& media, const QMap<QString, int>& skipped, const QList<FileRef>& refs,
                             const QUuid& projectID);

    ProjectStore& m_store;
    LibraryCopier& m_copier;
    TagDetector& m_tags;
};
