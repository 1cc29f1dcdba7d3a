/*
 * Decodes a window dump loaded whole into memory: the header's numbers are read, then checked, and
 * only then used to find the pixel rows. Sizes are held against the bytes at hand before a pixel
 * is touched, so a file cut short gives a null image.
 */
#include "support/XwdImage.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <bit>
#include <cstring>

namespace {

// The header's fields, each a big-endian 32-bit number, in the order the format gives them.
namespace XwdHeader {
// Each value is an index, so the order matters: bitsPerPixel is 11 and is read from byte 44. The
// count of 25 takes in five numbers after colourCount that have no name here.
enum Field : int {
    headerSize,
    fileVersion,
    pixmapFormat,
    pixmapDepth,
    pixmapWidth,
    pixmapHeight,
    xOffset,
    byteOrder,
    bitmapUnit,
    bitmapBitOrder,
    bitmapPad,
    bitsPerPixel,
    bytesPerLine,
    visualClass,
    redMask,
    greenMask,
    blueMask,
    bitsPerRgb,
    colormapEntries,
    colourCount,
    fieldCount = 25,
};
}  // namespace XwdHeader

constexpr quint32 zPixmap = 2;
constexpr quint32 trueColour = 4;
constexpr int colourEntryBytes = 12;

int xwdShiftOf(quint32 mask)
{
    // An empty mask would count 32 zeros, and shifting a 32-bit number that far is undefined. The
    // mask 0x00ff00 gives 8.
    return mask == 0 ? 0 : std::countr_zero(mask);
}

}  // namespace

namespace XwdImage {

QImage read(const QString& path)
{
    using namespace XwdHeader;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < fieldCount * 4)
        return {};
    std::array<quint32, fieldCount> field{};
    for (int i = 0; i < fieldCount; ++i)
        field[i] = qFromBigEndian<quint32>(bytes.constData() + i * 4);
    if (field[fileVersion] != 7 || field[pixmapFormat] != zPixmap || field[visualClass] != trueColour
        || field[bitsPerPixel] != 32)
        return {};
    const qint64 width = field[pixmapWidth];
    const qint64 height = field[pixmapHeight];
    const qint64 stride = field[bytesPerLine];
    // Pixels start after the header, at its own stated size, and the colour table: 107 bytes and
    // 256 entries give 107 + 3072 = 3179.
    const qint64 pixels = qint64(field[headerSize]) + qint64(field[colourCount]) * colourEntryBytes;
    // The height limit is tested before the product is formed: 16384 rows of a 32-bit stride stay
    // below 2^46, so the sum cannot overflow.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || stride < width * 4
        || pixels + stride * height > bytes.size())
        return {};
    const bool littleEndian = field[byteOrder] == 0;
    const quint32 masks[] = {field[redMask], field[greenMask], field[blueMask]};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const char* row = bytes.constData() + pixels + stride * y;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 value = littleEndian ? qFromLittleEndian<quint32>(row + x * 4) : qFromBigEndian<quint32>(row + x * 4);
            int channel[3];
            // With mask 0x00ff00, the value 0x00336699 leaves 0x6600, which shifted by 8 is 0x66.
            for (int c = 0; c < 3; ++c)
                channel[c] = int((value & masks[c]) >> xwdShiftOf(masks[c])) & 0xff;
            out[x] = qRgb(channel[0], channel[1], channel[2]);
        }
    }
    return image;
}

}  // namespace XwdImage
