#pragma once

#include "Platform/ImageError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>

// XMP and Exif metadata of still images. Files come from outside, so the metadata library reads
// them only in the still reader (StillReadProcess), under its limits, and what it read comes back
// as the few facts the program uses; only regular files are opened, and every failure of the
// library comes back as an ImageError carrying its own message; nothing here throws. Character
// references read as XML says, in every packet read and in what a copy keeps, whatever the
// library's own reading of them.

// One top-level property: its path "prefix:name" (the prefix registered for its namespace)
// and its values. A simple property has one value; an array has one value per item.
struct XmpProperty {
    QString path;
    QStringList values;
    bool isArray = false;

    bool operator==(const XmpProperty&) const = default;
};

struct XmpNamespace {
    QString uri;
    QString prefix;

    bool operator==(const XmpNamespace&) const = default;
};

// What a write changes in the XMP of a copy.
struct XmpUpdate {
    QList<XmpNamespace> namespaces;  // registered before the file is read
    QStringList clearedPrefixes;     // every property under these prefixes is removed first
    QList<XmpProperty> properties;   // set in order; an array replaces the whole old array as a bag

    bool operator==(const XmpUpdate&) const = default;
};

namespace Xmp {

// A packet larger than this is not read: real listing metadata is a few kilobytes, and a long
// editing history a few megabytes.
inline constexpr qsizetype kMaxPacketBytes = 16 * 1024 * 1024;
// Properties beyond this count are not reported.
inline constexpr qsizetype kMaxProperties = 4096;

// Registers namespaces so that packets read later name their properties by these prefixes,
// whatever prefix the file gave them.
std::expected<void, ImageError> registerNamespaces(const QList<XmpNamespace>& namespaces);

// The top-level XMP properties of a still image file, empty when it carries no XMP. Fails when
// the file is not a readable still (a movie included) or its packet is too large. Nested
// structures are left out.
std::expected<QList<XmpProperty>, ImageError> readImage(const QString& path);

// The EXIF capture time of a still as the camera wrote it ("2024:05:01 14:03:22"), empty when the
// file carries none. Same refusals as readImage.
std::expected<QString, ImageError> exifDateTimeOriginal(const QString& path);

// The top-level properties of a serialized XMP packet (such as one found in a movie's boxes).
// Fails for an empty, oversized or malformed packet, and for one whose properties crowd a node
// past what the XMP toolkit reads in bounded time.
std::expected<QList<XmpProperty>, ImageError> parsePacket(const QByteArray& packet);

// The media type of a still image file ("image/jpeg", "image/png", …).
std::expected<QString, ImageError> imageMimeType(const QString& path);

// Writes a copy of source to destination with the update merged into its XMP. The encoded
// image data and all other metadata are copied unchanged. The copy is made beside the
// destination and moved into place only when it is complete, so a failure leaves the
// destination as it was.
std::expected<void, ImageError> writeCopy(const QString& source, const QString& destination, const XmpUpdate& update);

}  // namespace Xmp
