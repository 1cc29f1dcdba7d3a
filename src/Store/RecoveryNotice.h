#pragma once

#include "Store/StoreFileKind.h"

#include <QString>

#include <optional>

// The texts that tell the user a store file needed recovery. A kept copy's name is none when
// the copy could not be written.
namespace RecoveryNotice {

QString listingsUnreadable(const QString& errorDescription);
QString listingsPartlyRead(qsizetype decoded, qsizetype inFile, qsizetype dropped, const std::optional<QString>& keptName);
QString listingsRestoredFromBackup(qsizetype restored, const std::optional<QString>& keptName);
QString listingsWithoutBackup(const std::optional<QString>& keptName);

// A profile file that is left untouched for the run, so edits to it are not saved.
QString fileLeftUntouched(StoreFileKind kind);

}  // namespace RecoveryNotice
