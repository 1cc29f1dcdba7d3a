#include "Platform/ImageFile.h"

#include "Platform/ImageHeif.h"
#include "Platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {

// Enough for the largest picture the pixel bound lets through, at four bytes a pixel.
constexpr int kAllocationLimitMB = int((ImageFile::kMaxPixels * 4) >> 20);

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
    return size.width() <= ImageFile::kMaxSide && size.height() <= ImageFile::kMaxSide &&
           qint64(size.width()) * size.height() <= ImageFile::kMaxPixels;
}

// The first bytes of a file, to pick a decoder by content rather than by name.
std::expected<QByteArray, ImageError> readHead(const QString& path)
{
    // Refused before any open: a pipe named like a photo would block the reader for good.
    if (auto regular = RegularFile::check(path); !regular)
        return std::unexpected(ImageError{ImageError::Code::openFailed, path, regular.error().reason});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(ImageError{ImageError::Code::openFailed, path, file.errorString()});
    return file.read(64);
}

void prepare(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMB);
}

}  // namespace

namespace ImageFile {

QSize boundedSize(QSize size, int maxPixelSize)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixelSize || longer <= 0)
        return size;
    const double scale = double(maxPixelSize) / longer;
    return QSize(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

std::expected<ImageHeader, ImageError> readHeader(const QString& path)
{
    auto head = readHead(path);
    if (!head)
        return std::unexpected(head.error());
    if (ImageHeif::recognises(*head)) {
        auto size = ImageHeif::displaySize(path);
        if (!size)
            return std::unexpected(size.error());
        return ImageHeader{*size, 1};
    }
    QImageReader reader(path);
    prepare(reader);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::unexpected(ImageError{ImageError::Code::notAnImage, path, reader.errorString()});
    return ImageHeader{size, exifOrientation(reader.transformation())};
}

std::expected<QImage, ImageError> load(const QString& path, int maxPixelSize)
{
    if (maxPixelSize < 1)
        return std::unexpected(ImageError{ImageError::Code::invalidRequest, path, QStringLiteral("no size requested")});
    auto head = readHead(path);
    if (!head)
        return std::unexpected(head.error());
    if (ImageHeif::recognises(*head)) {
        auto image = ImageHeif::decode(path);
        if (!image)
            return std::unexpected(image.error());
        const QSize target = boundedSize(image->size(), maxPixelSize);
        if (target == image->size())
            return *image;
        return image->scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    QImageReader reader(path);
    prepare(reader);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return std::unexpected(ImageError{ImageError::Code::notAnImage, path, reader.errorString()});
    if (!withinBounds(stored))
        return std::unexpected(ImageError{ImageError::Code::tooLarge, path, {}});
    // The scaled size is in stored orientation; the longer side is the same either way.
    const QSize target = boundedSize(stored, maxPixelSize);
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
    if (maxPixelSize < 1 || maxPixelSize > kMaxRasterSide)
        return std::unexpected(ImageError{ImageError::Code::invalidRequest, {}, QStringLiteral("unsupported size")});
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return std::unexpected(ImageError{ImageError::Code::notAnImage, {}, {}});
    QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty())
        natural = renderer.viewBoxF().size();
    if (natural.isEmpty() || !std::isfinite(natural.width()) || !std::isfinite(natural.height()))
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, {}, QStringLiteral("no drawing size")});
    const double longer = std::max(natural.width(), natural.height());
    double scale = maxPixelSize / longer;
    if (!allowUpscale)
        scale = std::min(scale, 1.0);
    const QSize size(std::clamp(int(std::lround(natural.width() * scale)), 1, kMaxRasterSide),
                     std::clamp(int(std::lround(natural.height() * scale)), 1, kMaxRasterSide));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::unexpected(ImageError{ImageError::Code::tooLarge, {}, QStringLiteral("out of memory")});
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

}  // namespace ImageFile
