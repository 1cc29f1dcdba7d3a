#pragma once

#include "Models/Listing/MediaTag.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Reads the shot tag back from each form it travels in (embedded XMP, sidecar, file name), and
// holds the shot-code tables the rest of the application shares. Every tag read has confidence
// 1.0; nothing here throws or reports errors: a file that cannot be read is untagged.
// Safe on any thread; the tables are built once, on first use.
namespace ListingTagReader {

// Sidecars larger than this are not read: a real one is well under a kilobyte.
inline constexpr qint64 kMaxSidecarBytes = 1024 * 1024;

// The tag in the file's own XMP: a still's metadata, or the XMP box of a movie.
std::optional<MediaTag> embeddedXMPTag(const QString& path);
// The tag in the "<name>.xmp" sidecar beside the file, read as XMP; one that is not well-formed
// XMP, or too crowded to parse in bounded time, is looked through as text.
std::optional<MediaTag> sidecarTag(const QString& path);
// The first shot code in a file name (or a path ending in one); the tag has no room or label.
std::optional<MediaTag> filenameTag(const QString& name);

const QSet<QString>& zoneLetters();
const QSet<QString>& subCodes();
const QHash<QString, QString>& zoneForSub();
// The room choices of the zones that have them, in menu order.
const QHash<QString, QStringList>& roomsByZone();

}  // namespace ListingTagReader
