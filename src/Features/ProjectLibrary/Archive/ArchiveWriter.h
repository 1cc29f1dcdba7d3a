#pragma once

#include "Models/Listing/Project.h"
#include "Platform/Files/FileError.h"
#include "Platform/Tasks.h"
#include "Services/Library/ListingArchiveExporter.h"

#include <QObject>
#include <QString>

#include <expected>
#include <functional>

class ProjectStore;

// Writes one listing as an archive bundle in the background. Everything read of the store and
// the settings (profiles, the listing's film plans, the AI back end's identity) is taken on the
// main thread when the write starts, so the worker never races the store; the worker then works
// out which cached AI clips the films use and writes the bundle. The outcome comes back on the
// main thread, and only while receiver lives.
namespace ArchiveWriter {

using Outcome = std::expected<ListingArchiveExporter::Result, FileError>;

TaskHandle start(const Project& listing, const ProjectStore& store, const QString& destination, bool includeOutputs,
                 QObject* receiver, std::function<void(Outcome)> done);

}  // namespace ArchiveWriter
