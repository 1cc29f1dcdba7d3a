#pragma once

#include <QByteArray>
#include <QString>

class OpenedFile;

// Exif, XMP and IPTC of stills through the metadata library, in the still reader only. Each
// answer is the JSON text the program reads (Platform/Xmp): what the program uses of a still's
// tags, or the library's failure, never an exception.
namespace StillTags {

// {"date": Exif capture time, "mime": the media type, "xmp": [properties]} or {"error": …}.
QByteArray ofStill(const OpenedFile& file);

// {"xmp": [properties]} or {"error": …}, of a serialized packet.
QByteArray ofPacket(const QByteArray& packet);

// Merges the update (Xmp's JSON form of it) into the XMP of the opened file, our own staged copy
// of a still, and writes the result through `writable`, the same file opened for writing. {} or
// {"error": …}.
QByteArray write(const OpenedFile& file, int writable, const QByteArray& update);

}  // namespace StillTags
