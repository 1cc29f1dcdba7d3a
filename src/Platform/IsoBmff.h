#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>
#include <stop_token>

// A bounded walker over the boxes of ISO base media files (MP4, MOV, M4V). Only box headers are
// read while walking; a payload is read only when it is the one asked for. Sizes, nesting and
// the number of boxes visited are capped, and only "moov" and its "udta" are ever entered, so a
// damaged or hostile file ends the walk early instead of driving it.
namespace IsoBmff {

struct Limits {
    qint64 maxPayloadBytes = 4 * 1024 * 1024;
    int maxBoxes = 10000;
};

// The UUID of the box that carries an XMP packet at the top level of a file.
inline constexpr char kXmpUuid[16] = {char(0xBE), char(0x7A), char(0xCF), char(0xCB), char(0x97), char(0xA9),
                                      char(0x42), char(0xE8), char(0x9C), char(0x71), char(0x99), char(0x94),
                                      char(0x91), char(0xE3), char(0xAF), char(0xAC)};

// The XMP packet of a movie: the payload of a top-level "uuid" box with the XMP UUID, else the
// payload of "moov/udta/XMP_". None when there is neither, when the file is not made of boxes,
// or when the packet is larger than the limit.
std::optional<QByteArray> findXmpPacket(QIODevice& device, const Limits& limits = {});
std::optional<QByteArray> findXmpPacket(const QString& path, const Limits& limits = {});

// How a file is cut into movie fragments, seen from its top-level boxes alone.
struct Fragments {
    qint64 count = 0;        // top-level "moof" boxes
    qint64 bytesWalked = 0;  // from the start to where the walk ended
    qint64 references = 0;   // segments listed by top-level "sidx" boxes
};

// Far past the boxes of any real movie (an hour at 60 frames a second, a fragment a frame, is
// 432,000 boxes), and still a walk of about a second.
inline constexpr int kMaxTopLevelBoxes = 1'000'000;

// Counts the "moof" boxes at the top level of a file and the segments its top-level "sidx" boxes
// list, reading only box headers and the head of each "sidx", one after another: linear in the
// number of boxes and ended by the cap, a damaged header or the stop.
Fragments countFragments(QIODevice& device, int maxBoxes = kMaxTopLevelBoxes, std::stop_token stop = {});

// True when a file holds thousands of fragments that carry hardly more than their own headers,
// or so many fragments and segment references that FFmpeg's indexing, whose work grows with
// their product, would run for more than a few seconds. No camera, phone or encoder writes
// either (a clip fragmented at every frame still carries a picture in each), and FFmpeg has been
// seen indexing a damaged file of the first shape for minutes.
bool implausiblyFragmented(const Fragments& fragments);

}  // namespace IsoBmff
