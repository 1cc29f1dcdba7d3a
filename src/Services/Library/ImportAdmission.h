#pragma once

#include "Services/Library/ImportReport.h"
#include "Support/ImageLoader.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

// A scan whose media were opened before anything is made of them: a clip or still that the
// program cannot read is taken out, counted as unreadable and named with the reason, and so is
// every file the scan itself passed over.
struct AdmittedScan {
    ImageLoader::ScanResult scan;
    QList<ImportRefusal> refused;

    bool operator==(const AdmittedScan&) const = default;
};

// Opens media through the readers, so it runs on a worker, never on the GUI thread; clips a few
// at once. A clip read once is not read again for its tiles and films: the probe keeps what it
// found. A clip must hold a picture, a still must have a header its decoders take.
namespace ImportAdmission {

// After each file: how many of all the scans' media have been opened.
using Progress = std::function<void(int done, int total)>;

// Each scan with what cannot be read taken out. A stop ends early: what was not opened yet is
// kept as it was, and the caller that stopped makes nothing of it.
QList<AdmittedScan> admit(const QList<ImageLoader::ScanResult>& scans, std::stop_token stop = {},
                          const Progress& progress = {});
AdmittedScan admit(const ImageLoader::ScanResult& scan, std::stop_token stop = {});

}  // namespace ImportAdmission
