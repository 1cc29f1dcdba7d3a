/*
 * Builds the shelf's entries from a folder on disk: access to the custom folder is opened first,
 * the folder is listed, names without the bundle extension are dropped, and the rest are dated and
 * sorted. A manifest supplies date and counts together or not at all, so one bad bundle costs its
 * own details and not the listing.
 */
#include "Support/ListingArchiveShelf.h"

#include "Platform/Files/RegularFile.h"
#include "Platform/SecurityScope.h"
#include "Support/ListingArchiveFormat.h"
#include "Support/ListingArchiveManifest.h"
#include "Support/ListingArchivePaths.h"
#include "Support/OutputSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// A manifest is a few hundred bytes; anything far larger is not one.
constexpr qint64 kManifestLimit = 1 << 20;

std::optional<ListingArchiveManifest> readManifest(const QString& bundle)
{
    const auto path = ListingArchivePaths::fileInside(bundle, ListingArchive::kManifestFile);
    if (!path)
        return std::nullopt;
    const auto bytes = RegularFile::readAll(*path, kManifestLimit);
    if (!bytes)
        return std::nullopt;
    const auto document = Json::parse(*bytes);
    if (!document)
        return std::nullopt;
    // A top level that is not an object, such as an array, is passed on as a null value, so
    // fromJson alone decides what counts as a manifest.
    auto manifest = ListingArchiveManifest::fromJson(document->isObject() ? QJsonValue(document->object()) : QJsonValue());
    return manifest ? std::optional(std::move(*manifest)) : std::nullopt;
}

// A valid date in year 1, so an entry without a usable date sinks below those with ordinary ones.
QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

// Holds access to the custom archive folder for the length of one listing.
class ArchiveFolderAccess {
public:
    ArchiveFolderAccess()
    {
        if (const auto ref = LibrarySettings::customFolderRef()) {
            m_path = ref->url();
            m_started = SecurityScope::startAccess(m_path);
        }
    }
    // Stops only an access that did start, keeping the calls paired; a copy would stop it twice,
    // hence the deleted copy operations.
    ~ArchiveFolderAccess()
    {
        if (m_started)
            SecurityScope::stopAccess(m_path);
    }
    ArchiveFolderAccess(const ArchiveFolderAccess&) = delete;
    ArchiveFolderAccess& operator=(const ArchiveFolderAccess&) = delete;

private:
    QString m_path;
    bool m_started = false;
};

}  // namespace

namespace ListingArchiveShelf {

QList<ArchivedListing> archivedListings(const QString& folder)
{
    // Must stay a named local declared before the listing: its access has to last until the last
    // manifest is read.
    const ArchiveFolderAccess access;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);

    QList<ArchivedListing> found;
    for (const QFileInfo& entry : entries) {
        if (!ListingArchive::hasBundleExtension(entry.fileName()))
            continue;
        ArchivedListing listing;
        listing.path = entry.absoluteFilePath();
        listing.name = entry.completeBaseName();
        // A plain file with the bundle extension still gets an entry, dated by its modification
        // time and without counts.
        const auto manifest = entry.isDir() ? readManifest(listing.path) : std::nullopt;
        const QDateTime modified = entry.lastModified().toUTC();
        if (manifest) {
            listing.archivedAt = manifest->exportedAt;
            listing.photoCount = manifest->photoCount;
            listing.clipCount = manifest->clipCount;
        } else {
            listing.archivedAt = modified.isValid() ? modified : distantPast();
        }
        found.append(std::move(listing));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const ArchivedListing& a, const ArchivedListing& b) { return a.archivedAt > b.archivedAt; });
    return found;
}

}  // namespace ListingArchiveShelf
