#pragma once

#include "Services/Library/ListingArchiveExporter.h"
#include "Services/Library/ListingArchiveImporter.h"
#include "Platform/Tasks.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ProjectStore;

// Exports and imports of listing archives as background work, so copying a listing's media never
// holds up the interface. Every report (progress, missing names, the outcome) arrives on the main
// thread, and only while receiver lives; cancelling the handle stops the copying, and the outcome
// is then a cancelled error with nothing left half-written.
namespace ListingArchiveTasks {

struct ExportCallbacks {
    std::function<void(double)> progress;
    std::function<void(const QStringList&)> missing;
    std::function<void(std::expected<ListingArchiveExporter::Result, FileError>)> done;
};

struct ImportCallbacks {
    std::function<void(double)> progress;
    std::function<void(std::expected<ListingArchiveImporter::Result, ListingArchiveError>)> done;
};

// The snapshot is taken from the store by the caller, on the main thread, before this.
TaskHandle startExport(ListingArchiveExporter::Snapshot snapshot, const QString& destination, bool includeOutputs,
                       QObject* receiver, ExportCallbacks callbacks);

// The files are copied on a worker; the profiles are settled and the listing inserted back on
// the main thread, where the store lives. The store must outlive receiver.
TaskHandle startImport(const QString& bundle, ProjectStore& store, QObject* receiver, ImportCallbacks callbacks);

}  // namespace ListingArchiveTasks
