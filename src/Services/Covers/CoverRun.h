#pragma once

#include "Platform/Files/FileError.h"
#include "Services/Composition/Job/CoverRequest.h"

#include <QList>
#include <QString>

#include <expected>
#include <functional>
#include <stop_token>

// Turns a listing's heroes into cover files: per format the branded cover in the chosen layout
// (or the A/B/C test set) and the unbranded copy, written into the output folder. Blocking: runs
// on a worker, reads every hero picture afresh and writes each file atomically. Progress texts
// come from the calling thread.
namespace CoverRun {

struct CoverRunError {
    enum class Kind { noPhotos, nothingWritten, folderFailed, writeFailed, cancelled };
    Kind kind = Kind::noPhotos;
    std::optional<FileError> file;  // folderFailed, writeFailed

    QString description() const;
    bool operator==(const CoverRunError&) const = default;
};

// "9x16" for the vertical 9:16 format, "16x9" for every other one.
QString formatTag(RenderFormat format);

// The covers written, in the order written. A format whose tag repeats one already drawn in
// this run is skipped, so no file is written or listed twice. A stop ends the run between
// covers; files already written stay.
std::expected<QList<QString>, CoverRunError> render(const CoverRequest& request,
                                                    const std::function<void(const QString&)>& progress,
                                                    std::stop_token stop = {});

// The run behind the render coordinator's cover step.
CoverRenderer coordinatorRenderer();

}  // namespace CoverRun
