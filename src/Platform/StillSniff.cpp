/*
 * Compares the leading bytes with five raster signatures in turn, the first match deciding, and
 * takes the width and height from the offsets where that format stores them. Only JPEG needs a
 * walk, as its frame header has no fixed place. The byte readers check no bounds, so the length is
 * compared before they are called. A known format whose header is cut short still gives its name,
 * with an invalid size.
 */
#include "Platform/StillSniff.h"

#include <limits>

namespace {

quint32 sniffBig16(QByteArrayView b, qsizetype at)
{
    return quint32(uchar(b[at])) << 8 | uchar(b[at + 1]);
}

quint32 sniffBig32(QByteArrayView b, qsizetype at)
{
    return sniffBig16(b, at) << 16 | sniffBig16(b, at + 2);
}

quint32 sniffLittle16(QByteArrayView b, qsizetype at)
{
    return quint32(uchar(b[at + 1])) << 8 | uchar(b[at]);
}

// Signed, because a BMP height may be negative: the bytes 9C FF FF FF give -100.
qint32 sniffLittle32(QByteArrayView b, qsizetype at)
{
    return qint32(sniffLittle16(b, at + 2) << 16 | sniffLittle16(b, at));
}

// The frame header's size: the segments before it are walked by their lengths, so the look
// costs one step per segment.
QSize jpegSize(QByteArrayView b)
{
    qsizetype at = 2;
    while (at + 4 <= b.size()) {
        if (uchar(b[at]) != 0xFF)
            return {};
        const uchar marker = uchar(b[at + 1]);
        if (marker == 0xFF) {
            ++at;  // fill bytes
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker's two: a segment at 2 of length
        // 16 puts the next one at 20. Below 2 it would be malformed.
        const qsizetype length = sniffBig16(b, at + 2);
        if (length < 2)
            return {};
        // C4, C8 and CC lie in the frame range but are tables or reserved, so their bytes hold no
        // size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size())
                return {};
            return QSize(int(sniffBig16(b, at + 7)), int(sniffBig16(b, at + 5)));
        }
        // Past the picture's end or a scan header there are no more lengths to walk by.
        if (marker == 0xD9 || marker == 0xDA)
            return {};
        at += 2 + length;
    }
    return {};
}

}  // namespace

namespace StillSniff {

Sniffed sniff(QByteArrayView b)
{
    if (b.size() >= 3 && b.startsWith("\xFF\xD8\xFF"))
        return {"jpeg", jpegSize(b)};
    if (b.startsWith("\x89PNG\r\n\x1A\n")) {
        if (b.size() < 24 || b.sliced(12, 4) != "IHDR")
            return {"png", {}};
        const quint32 w = sniffBig32(b, 16), h = sniffBig32(b, 20);
        if (w > 0x7FFFFFFF || h > 0x7FFFFFFF)
            return {"png", {}};
        return {"png", QSize(int(w), int(h))};
    }
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) {
        if (b.size() < 10)
            return {"gif", {}};
        return {"gif", QSize(int(sniffLittle16(b, 6)), int(sniffLittle16(b, 8)))};
    }
    if (b.startsWith("BM")) {
        if (b.size() < 26)
            return {"bmp", {}};
        const qint32 w = sniffLittle32(b, 18), h = sniffLittle32(b, 22);
        // A negative height means rows stored top down, so its sign is dropped below; the lowest
        // qint32 has no positive counterpart and is refused first.
        if (w <= 0 || h == std::numeric_limits<qint32>::min())
            return {"bmp", {}};
        return {"bmp", QSize(w, h < 0 ? -h : h)};
    }
    if (b.size() >= 12 && b.startsWith("RIFF") && b.sliced(8, 4) == "WEBP") {
        // Each side is 24 bits, stored less one: 7F 07 00 is 1919, so 1920 pixels.
        if (b.size() >= 30 && b.sliced(12, 4) == "VP8X")
            return {"webp", QSize(int(1 + (uchar(b[24]) | uchar(b[25]) << 8 | uchar(b[26]) << 16)),
                                  int(1 + (uchar(b[27]) | uchar(b[28]) << 8 | uchar(b[29]) << 16)))};
        if (b.size() >= 30 && b.sliced(12, 4) == "VP8 ")
            return {"webp", QSize(int(sniffLittle16(b, 26) & 0x3FFF), int(sniffLittle16(b, 28) & 0x3FFF))};
        if (b.size() >= 25 && b.sliced(12, 4) == "VP8L") {
            // Two 14-bit sides, each stored less one, straddle these four bytes, hence one number
            // to shift.
            const quint32 bits = quint32(uchar(b[21])) | quint32(uchar(b[22])) << 8 | quint32(uchar(b[23])) << 16
                | quint32(uchar(b[24])) << 24;
            return {"webp", QSize(int((bits & 0x3FFF) + 1), int(((bits >> 14) & 0x3FFF) + 1))};
        }
        return {"webp", {}};
    }
    return {};
}

}  // namespace StillSniff
