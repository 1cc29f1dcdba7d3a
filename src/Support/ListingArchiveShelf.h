#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One bundle found in an archive folder.
struct ArchivedListing {
    QString path;  // the bundle; also what identifies the entry
    QString name;  // the bundle's name without its extension
    QDateTime archivedAt;  // the manifest's export time, else the bundle's modification time
    std::optional<int> photoCount;  // from the manifest; none without a readable one
    std::optional<int> clipCount;

    bool operator==(const ArchivedListing&) const = default;
};

namespace ListingArchiveShelf {

// The bundles directly in the folder, newest first; entries of equal date keep the folder
// listing's order. Never fails: an unreadable folder gives none and an unreadable manifest an
// entry without counts.
QList<ArchivedListing> archivedListings(const QString& folder);

}  // namespace ListingArchiveShelf
