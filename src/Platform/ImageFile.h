#pragma once

#include "Platform/ImageError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <expected>

// What a still's header says, read without decoding pixels.
struct ImageHeader {
    QSize pixelSize;      // as stored, before the orientation is applied
    int orientation = 1;  // EXIF orientation 1 to 8; 5 to 8 turn the picture a quarter turn

    // The size as displayed.
    QSize orientedSize() const { return orientation > 4 ? pixelSize.transposed() : pixelSize; }
    bool operator==(const ImageHeader&) const = default;
};

// Reading, writing and rasterising stills: JPEG, PNG and what else Qt reads through
// QImageReader; HEIC and HEIF through libheif; SVG, wherever its content is found whatever the
// file is called, only through SvgImage, which refuses one that refers outside itself and hands
// the rest to Qt's renderer only in the drawing program.
// Dimensions are checked against fixed bounds before any pixel buffer is allocated.
namespace ImageFile {

inline constexpr int kMaxSide = 65535;
inline constexpr qint64 kMaxPixels = qint64(1) << 28;  // 268 megapixels
inline constexpr int kMaxRasterSide = 16384;           // vector logos and requested sizes

std::expected<ImageHeader, ImageError> readHeader(const QString& path);

// Decodes at most maxPixelSize pixels on the longer side, never enlarged, aspect kept, with
// the EXIF orientation applied. JPEGs are decoded directly at a reduced scale.
std::expected<QImage, ImageError> load(const QString& path, int maxPixelSize);

std::expected<QByteArray, ImageError> encodeJpeg(const QImage& image, int quality);

// Draws an SVG document with its longer side at maxPixelSize (never enlarged past its own size
// unless asked), on a transparent background.
std::expected<QImage, ImageError> rasterizeSvg(const QByteArray& bytes, int maxPixelSize, bool allowUpscale);

// The size that keeps the aspect of `size` with its longer side at most maxPixelSize.
QSize boundedSize(QSize size, int maxPixelSize);

}  // namespace ImageFile
