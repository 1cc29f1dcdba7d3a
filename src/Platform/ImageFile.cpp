/*
 * Turns still files and SVG bytes into headers, pixels and JPEG data. readHeader and load begin
 * alike: openStill opens the file and keeps its first bytes, HEIF content goes to ImageHeif, and
 * the rest goes to a prepared QImageReader. When that reader reports an SVG, it is used no further
 * and the document goes through readSvg instead. That test has to come before the reader is asked
 * for a size or pixels. drawnSvg does the drawing for both load and rasterizeSvg.
 */
#include "Platform/ImageFile.h"

#include "Platform/ImageHeif.h"
#include "Platform/OpenedFile.h"
#include "Platform/SvgImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Enough for the largest picture the pixel bound lets through, at four bytes a pixel.
constexpr int kAllocationLimitMB = int((ImageFile::kMaxPixels * 4) >> 20);

// Turns Qt's flags back into the EXIF number. The quarter turns must stay at 5 to 8, because
// ImageHeader::orientedSize transposes for anything above 4. No flags gives 1, upright.
int exifOrientation(QImageIOHandler::Transformations t)
{
    switch (int(t)) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

bool withinBounds(QSize size)
{
    // Both limits are needed: 65535 by 65535 passes the side check but is far over 2^28 pixels,
    // while 16384 by 16384 is exactly 2^28 and passes. The product is taken in 64 bits because it
    // can overflow an int.
    return size.width() <= ImageFile::kMaxSide && size.height() <= ImageFile::kMaxSide &&
           qint64(size.width()) * size.height() <= ImageFile::kMaxPixels;
}

// A still opened once (a pipe named like a photo would block the reader for good), with its
// first bytes to pick a decoder by content rather than by name, and a device over the same
// descriptor for Qt's readers.
struct OpenedStill {
    // Declared before device so that it is destroyed after it: the QFile works on this file's
    // descriptor.
    OpenedFile file;
    QByteArray head;
    std::unique_ptr<QFile> device;
};

std::expected<OpenedStill, ImageError> openStill(const QString& path)
{
    auto file = OpenedFile::open(path);
    if (!file)
        return std::unexpected(ImageError{ImageError::Code::openFailed, path, file.error().reason});
    QByteArray head(64, Qt::Uninitialized);
    const qint64 count = file->readAt(0, head.data(), head.size());
    if (count < 0)
        return std::unexpected(ImageError{ImageError::Code::openFailed, path, QString::fromLocal8Bit(std::strerror(errno))});
    // The buffer starts uninitialised, so a file shorter than 64 bytes must lose the tail that was
    // never written before anyone inspects it.
    head.truncate(count);
    auto device = std::make_unique<QFile>();
    // The QFile borrows the descriptor: DontCloseHandle leaves it open when the QFile is closed or
    // destroyed.
    if (!device->open(file->descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return std::unexpected(ImageError{ImageError::Code::openFailed, path, device->errorString()});
    return OpenedStill{std::move(*file), std::move(head), std::move(device)};
}

void prepare(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    // read() then returns pixels already turned, while size() still reports the stored dimensions.
    // load and readHeader both count on that difference.
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMB);
}

// Qt's reader would draw an SVG it finds by content unchecked, outside references and all.
bool isVector(const QImageReader& reader)
{
    // The prefix also matches "svgz", the compressed form.
    return reader.format().startsWith("svg");
}

std::expected<SvgImage, ImageError> readSvg(const OpenedStill& still)
{
    auto bytes = still.file.readAll(SvgImage::kMaxDocumentBytes);
    if (!bytes) {
        // EFBIG marks a document over kMaxDocumentBytes and is reported as too large; other read
        // failures count as a failed open.
        const bool large = bytes.error().code == EFBIG;
        return std::unexpected(ImageError{large ? ImageError::Code::tooLarge : ImageError::Code::openFailed,
                                          still.file.path(), bytes.error().reason});
    }
    auto svg = SvgImage::read(*bytes);
    if (!svg) {
        ImageError error = svg.error();
        // SvgImage::read is given bytes alone, so the path is filled in here.
        error.path = still.file.path();
        return std::unexpected(error);
    }
    return svg;
}

// The longer side at maxPixelSize, enlarged only when asked.
std::expected<QImage, ImageError> drawnSvg(const SvgImage& svg, const QString& path, int maxPixelSize, bool allowUpscale)
{
    const QSizeF natural = svg.naturalSize();
    // Also keeps the division below from meeting a zero side.
    if (natural.isEmpty())
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, path, QStringLiteral("no drawing size")});
    const double longer = std::max(natural.width(), natural.height());
    // A 200 by 100 drawing asked for at 512 gets scale 2.56 and becomes 512 by 256 with
    // allowUpscale; without it the scale is held at 1 and the size stays 200 by 100.
    double scale = maxPixelSize / longer;
    if (!allowUpscale)
        scale = std::min(scale, 1.0);
    // The lower clamp keeps a very thin drawing from rounding to nothing: 10000 by 2 at 100 gives
    // 100 by 0.02, drawn as 100 by 1.
    const QSize size(std::clamp(int(std::lround(natural.width() * scale)), 1, ImageFile::kMaxRasterSide),
                     std::clamp(int(std::lround(natural.height() * scale)), 1, ImageFile::kMaxRasterSide));
    auto image = svg.draw(size, QImage::Format_ARGB32_Premultiplied);
    if (!image)
        return std::unexpected(ImageError{image.error().code, path, image.error().detail});
    return image;
}

}  // namespace

namespace ImageFile {

QSize boundedSize(QSize size, int maxPixelSize)
{
    const int longer = std::max(size.width(), size.height());
    // Sizes that already fit, and empty ones, come back unchanged, so callers can compare the
    // result with the input to see whether scaling is needed. 4000 by 3000 at 1000 becomes 1000 by
    // 750.
    if (longer <= maxPixelSize || longer <= 0)
        return size;
    const double scale = double(maxPixelSize) / longer;
    return QSize(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

// Reports dimensions without applying withinBounds; for raster formats read by Qt, load makes that
// check before decoding.
std::expected<ImageHeader, ImageError> readHeader(const QString& path)
{
    auto still = openStill(path);
    if (!still)
        return std::unexpected(still.error());
    if (ImageHeif::recognises(still->head)) {
        auto size = ImageHeif::displaySize(still->file);
        if (!size)
            return std::unexpected(size.error());
        // The size is already the displayed one, so any orientation other than 1 could turn it a
        // second time.
        return ImageHeader{*size, 1};
    }
    QImageReader reader(still->device.get());
    prepare(reader);
    if (isVector(reader)) {
        auto svg = readSvg(*still);
        if (!svg)
            return std::unexpected(svg.error());
        const QSize natural = svg->naturalSize().toSize();
        if (natural.isEmpty())
            return std::unexpected(ImageError{ImageError::Code::notAnImage, path, QStringLiteral("no drawing size")});
        return ImageHeader{natural, 1};
    }
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::unexpected(ImageError{ImageError::Code::notAnImage, path, reader.errorString()});
    return ImageHeader{size, exifOrientation(reader.transformation())};
}

std::expected<QImage, ImageError> load(const QString& path, int maxPixelSize)
{
    if (maxPixelSize < 1)
        return std::unexpected(ImageError{ImageError::Code::invalidRequest, path, QStringLiteral("no size requested")});
    auto still = openStill(path);
    if (!still)
        return std::unexpected(still.error());
    if (ImageHeif::recognises(still->head)) {
        auto image = ImageHeif::decode(still->file);
        if (!image)
            return std::unexpected(image.error());
        const QSize target = boundedSize(image->size(), maxPixelSize);
        if (target == image->size())
            return *image;
        // boundedSize has already kept the aspect, so the target is taken exactly rather than
        // fitted again.
        return image->scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    QImageReader reader(still->device.get());
    prepare(reader);
    if (isVector(reader)) {
        auto svg = readSvg(*still);
        if (!svg)
            return std::unexpected(svg.error());
        // A request above kMaxRasterSide is lowered here, whereas rasterizeSvg refuses it: load
        // promises at most that size, not exactly it.
        return drawnSvg(*svg, path, std::min(maxPixelSize, kMaxRasterSide), false);
    }
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return std::unexpected(ImageError{ImageError::Code::notAnImage, path, reader.errorString()});
    if (!withinBounds(stored))
        return std::unexpected(ImageError{ImageError::Code::tooLarge, path, {}});
    // The scaled size is in stored orientation; the longer side is the same either way.
    const QSize target = boundedSize(stored, maxPixelSize);
    // Scaling happens before the turn: a photo stored 4000 by 3000 with orientation 6, loaded at
    // 1000, is read at 1000 by 750 and returned as 750 by 1000.
    if (target != stored)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, path, reader.errorString()});
    return image;
}

std::expected<QByteArray, ImageError> encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return std::unexpected(ImageError{ImageError::Code::invalidRequest, {}, QStringLiteral("no image")});
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(std::clamp(quality, 0, 100));
    // JPEG has no transparency: flatten onto white rather than letting dark fringes appear.
    QImage opaque = image;
    // Images without an alpha channel skip this and are written from the shared pixels without a
    // copy.
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    if (!writer.write(opaque))
        return std::unexpected(ImageError{ImageError::Code::encodeFailed, {}, writer.errorString()});
    return bytes;
}

std::expected<QImage, ImageError> rasterizeSvg(const QByteArray& bytes, int maxPixelSize, bool allowUpscale)
{
    // Checked before parsing, so a bad size is reported as invalidRequest whatever the bytes hold.
    if (maxPixelSize < 1 || maxPixelSize > kMaxRasterSide)
        return std::unexpected(ImageError{ImageError::Code::invalidRequest, {}, QStringLiteral("unsupported size")});
    auto svg = SvgImage::read(bytes);
    if (!svg)
        return std::unexpected(svg.error());
    return drawnSvg(*svg, {}, maxPixelSize, allowUpscale);
}

}  // namespace ImageFile
