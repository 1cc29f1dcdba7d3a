#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// XMP metadata of still images, over Exiv2. Files come from outside, so every read is bounded
// and any library failure reads as "no metadata"; nothing here throws.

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

// A packet larger than this is not read: real listing metadata is a few kilobytes.
inline constexpr qsizetype kMaxPacketBytes = 4 * 1024 * 1024;
// Properties beyond this count are not reported.
inline constexpr qsizetype kMaxProperties = 4096;

// Registers namespaces so that packets read later name their properties by these prefixes.
void registerNamespaces(const QList<XmpNamespace>& namespaces);

// The top-level XMP properties of a still image file; none when the file is not a readable
// still, carries no XMP, or its packet is too large. Nested structures are left out.
std::optional<QList<XmpProperty>> readImage(const QString& path);

// The top-level properties of a serialized XMP packet (such as one found in a movie's boxes).
std::optional<QList<XmpProperty>> parsePacket(const QByteArray& packet);

// The media type of a still image file ("image/jpeg", "image/png", …); none when it cannot be read.
std::optional<QString> imageMimeType(const QString& path);

// Writes a copy of source to destination with the update merged into its XMP. The encoded
// image data and all other metadata are copied unchanged. The copy is made beside the
// destination and moved into place only when it is complete, so a failure leaves the
// destination as it was. Returns false on any failure.
bool writeCopy(const QString& source, const QString& destination, const XmpUpdate& update);

}  // namespace Xmp
