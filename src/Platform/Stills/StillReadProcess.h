#pragma once

#include "Platform/ImageError.h"
#include "Platform/Files/OpenedFile.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <expected>
#include <stop_token>

// Every still from outside (photos, headshots, logos from pages, pictures in bundles) is read in
// the still reader (quintara-still-read): a process of its own, bounded in processor time and
// address space, with no core dump, no descriptor of ours and a group of its own, killed past a
// wall deadline. It decodes the still by its content, scales it there to the size asked, upright,
// and answers the pixels with what the still is; the program's own process hands no outside
// still to an image reader, libheif or the metadata library. What a still costs the readers
// grows with what it declares (a size never filled, a thousand progressive scans, pixels that
// inflate a thousandfold), and no check of its bytes bounds the next shape: a limit on a process
// reaches it whatever the shape. A still stopped by a limit is refused again without a run; one
// decoded is kept (on disk, StillDecodedFiles) by its identity and the size asked, so a second
// film of the same listing starts no reader for it. Any thread; runs go side by side.
namespace StillReadProcess {

// A 108-megapixel HEIC photo is decoded whole in the reader: some 700 MB and a few seconds.
inline constexpr int kProcessorSeconds = 15;
inline constexpr qint64 kAddressSpaceBytes = qint64(3) << 30;
inline constexpr int kDeadlineMs = 40'000;

// Which formats a caller takes: a listing's photos and an agent's headshot are JPEG, PNG, HEIC or
// HEIF, whatever their names say; a logo from a page may be any raster format the readers know.
enum class Formats { photos, any };

struct StillFacts {
    QSize storedSize;     // as stored, before the orientation is applied
    int orientation = 1;  // EXIF orientation 1 to 8
    bool vector = false;  // an SVG document: the program checks and draws it itself, never the reader
    QByteArray tags;      // when asked for: Exif, XMP and IPTC facts as the reader wrote them (JSON)
};

struct DecodedStill {
    StillFacts facts;
    QImage image;  // upright, the longer side at most the size asked; null for a vector still
};

// The reader program beside the application's, unless another was named (the tests' programs
// lie elsewhere).
QString program();
void useProgram(const QString& path);

// What the opened file is, and its tags, without its pixels.
std::expected<StillFacts, ImageError> facts(const OpenedFile& file, Formats formats, std::stop_token stop = {});

// The opened file decoded with its longer side at most maxPixelSize, never enlarged.
std::expected<DecodedStill, ImageError> decode(const OpenedFile& file, int maxPixelSize, Formats formats,
                                               std::stop_token stop = {});

// Bytes from a page or a bundle decoded the same way.
std::expected<DecodedStill, ImageError> decodeBytes(const QByteArray& bytes, int maxPixelSize, Formats formats,
                                                    std::stop_token stop = {});

// The properties of a serialized XMP packet (a sidecar, a clip's), as the reader wrote them (JSON).
std::expected<QByteArray, ImageError> packetTags(const QByteArray& packet);

// Merges an update (JSON) into the XMP of our own staged copy of a still at path, in place, in
// the reader; its answer (JSON) says whether the library could.
std::expected<QByteArray, ImageError> writeTags(const QString& path, const QByteArray& update);

// How many times the reader program has been started, for figures of what reading costs.
qint64 readsStarted();

// Forgets every still decoded (not what a limit stopped), for figures of a first reading.
void forgetDecoded();

}  // namespace StillReadProcess
