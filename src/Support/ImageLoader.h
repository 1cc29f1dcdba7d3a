#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

// The one loader of stills, and the scan that turns folders or picked files into the media a
// listing can hold. Paths are absolute local paths. Nothing here keeps state.
namespace ImageLoader {

// Still extensions, lower case: "jpg", "jpeg", "png", "heic", "heif".
const QSet<QString>& supportedExtensions();
// Stills and clips (the media kind's video extensions) together.
const QSet<QString>& acceptedExtensions();
// Folders of a delivered listing that hold other versions of its stills: "true", "originals",
// "annotations". A folder scan never enters them.
const QSet<QString>& listingStillSideFolders();

// A file the scan left out: its path and the key it is counted under in `skipped`, or, for one
// that is not counted there (a pipe, a link inside a folder, a file without an extension), no
// key and why it was left out.
struct PassedOver {
    QString path;
    QString key;
    QString why;

    bool operator==(const PassedOver&) const = default;
};

struct ScanResult {
    QStringList urls;              // accepted media files, in natural order
    QMap<QString, int> skipped;    // lower-case extension, or "unreadable" for empty media files
    QList<PassedOver> passedOver;  // each file left out but hidden ones, in the order met

    bool operator==(const ScanResult&) const = default;
};

inline const QString kUnreadable = QStringLiteral("unreadable");

// Every file below the folder: hidden entries and symbolic links are passed over (links named
// in passedOver), the side folders are not entered. Sorted by full path in natural order.
ScanResult scanFolder(const QString& folder);
// After each file of a folder scan: how many of all the folders' files have been looked at.
using ScanProgress = std::function<void(int done, int total)>;
// scanFolder of each folder in turn, one result each. A stop ends the scan early with what it
// has, which may be fewer results than folders; progress is called on the scanning thread.
QList<ScanResult> scanFolders(const QStringList& folders, std::stop_token stop, const ScanProgress& progress);
// Exactly these files, in natural order of their file names; folders are ignored. A pipe, a
// socket or a device is never opened, only named in passedOver.
ScanResult scanFiles(const QStringList& files);
// Sorts one file into a result.
void classify(const QString& path, ScanResult& into);

// Finder-like order: case-insensitive, runs of digits compare by their value.
int naturalCompare(const QString& a, const QString& b);

// The still with its orientation applied and at most maxPixelSize pixels on its longer side;
// none when it cannot be read.
std::optional<QImage> loadImage(const QString& path, int maxPixelSize);
// As loadImage, and vector logos the decoders reject are rasterised, never enlarged. An SVG that
// refers to anything outside itself is never drawn; the log says why.
std::optional<QImage> loadLogoImage(const QString& path, int maxPixelSize);

}  // namespace ImageLoader
