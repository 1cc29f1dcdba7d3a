#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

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

}  // namespace IsoBmff
