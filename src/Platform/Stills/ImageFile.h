// Platform/Stills: stills read and scaled in the still reader through its door, their cache, and
// ImageFile. Uses the top, Files, Readers and Svg (an image file may be a drawing); never Media.
#pragma once

#include "Platform/ImageError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cmath>
#include <expected>
#include <stop_token>

// What a still's header says, read without decoding pixels.
struct ImageHeader {
    QSize pixelSize;      // as stored, before the orientation is applied
    int orientation = 1;  // EXIF orientation 1 to 8; 5 to 8 turn the picture a quarter turn

    // The size as displayed.
    QSize orientedSize() const { return orientation > 4 ? pixelSize.transposed() : pixelSize; }
    bool operator==(const ImageHeader&) const = default;
};

// Reading, writing and rasterising stills. A still from outside is JPEG, PNG, HEIC or HEIF by its
// content, whatever it is called, and is read and decoded only in the still reader
// (StillReadProcess), which scales it there to the size asked; SVG, wherever its content is
// found, only through SvgImage, which refuses one that refers outside itself and hands the rest
// to Qt's renderer only in the drawing program. Any thread; calls go side by side.
namespace ImageFile {

inline constexpr int kMaxSide = 65535;
inline constexpr qint64 kMaxPixels = qint64(1) << 28;  // 268 megapixels
inline constexpr int kMaxRasterSide = 16384;           // vector logos and requested sizes

// A stop ends a reading under way.
std::expected<ImageHeader, ImageError> readHeader(const QString& path, std::stop_token stop = {});

// Fails with the reason: unreadable, not an image, a format no photo is (a WebP, TIFF or BMP, a
// clip or a sound file under a photo's name, each named for what its bytes say it is), declaring
// more than is ever decoded, cut short, or damaged.

// Decodes at most maxPixelSize pixels on the longer side, never enlarged, aspect kept, with
// the EXIF orientation applied. JPEGs are decoded directly at a reduced scale.
std::expected<QImage, ImageError> load(const QString& path, int maxPixelSize, std::stop_token stop = {});

std::expected<QByteArray, ImageError> encodeJpeg(const QImage& image, int quality);

// Draws an SVG document with its longer side at maxPixelSize (never enlarged past its own size
// unless asked), on a transparent background.
std::expected<QImage, ImageError> rasterizeSvg(const QByteArray& bytes, int maxPixelSize, bool allowUpscale);

// The size that keeps the aspect of `size` with its longer side at most maxPixelSize.
inline QSize boundedSize(QSize size, int maxPixelSize)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixelSize || longer <= 0)
        return size;
    const double scale = double(maxPixelSize) / longer;
    return QSize(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

}  // namespace ImageFile
