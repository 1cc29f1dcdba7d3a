#include "support/SvgFixtures.h"

namespace {

quint32 gzipCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putLittleEndian(QByteArray& out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

}  // namespace

namespace SvgFixtures {

QByteArray gzipped(const QByteArray& plain, int level)
{
    // qCompress gives a 4-byte length, a 2-byte zlib header, the deflate data and a 4-byte
    // Adler-32: the deflate data is what gzip wraps.
    // Of nothing it gives the length alone; a block holding just its end code stands in.
    const QByteArray zlib = qCompress(plain, level);
    QByteArray out("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10);
    out += plain.isEmpty() ? QByteArray("\x03\x00", 2) : zlib.mid(6, zlib.size() - 10);
    putLittleEndian(out, gzipCrc(plain));
    putLittleEndian(out, quint32(plain.size()));
    return out;
}

QByteArray pictureSvg(const QByteArray& reference)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='20' height='20'>"
           "<image x='0' y='0' width='20' height='20' xlink:href='"
        + reference + "'/></svg>";
}

QByteArray inlinePictureSvg(const QByteArray& png)
{
    return pictureSvg("data:image/png;base64," + png.toBase64());
}

QList<Shape> outsidePictureShapes(const QString& picturePath)
{
    const QByteArray plain = pictureSvg(picturePath.toUtf8());
    return {
        {"plain", plain},
        {"after a 4 KiB comment", "<!--" + QByteArray(4096, 'x') + "-->" + plain},
        {"after a 4 KiB XML declaration", "<?xml version='1.0'" + QByteArray(4096, ' ') + "?>" + plain},
        {"gzipped", gzipped(plain)},
    };
}

}  // namespace SvgFixtures
