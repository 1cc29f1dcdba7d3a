/*
 * Turns a path or SVG bytes into a header or an image, and an image into JPEG bytes. For a path,
 * the file is opened once and handed to StillReadProcess; when the facts that come back call it a
 * vector, the same OpenedFile is read again as SVG and drawn here through SvgImage. Each step
 * returns its error at once, and errors that arise without a path are given one where the caller
 * has it.
 */
#include "Platform/Stills/ImageFile.h"

#include "Platform/Files/OpenedFile.h"
#include "Platform/Stills/StillReadProcess.h"
#include "Platform/Svg/SvgImage.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

std::expected<OpenedFile, ImageError> openStill(const QString& path)
{
    auto file = OpenedFile::open(path);
    if (!file)
        return std::unexpected(ImageError{ImageError::Code::openFailed, path, file.error().reason});
    // Moved out of one expected and into another, as the two carry different error types.
    return std::move(*file);
}

std::expected<SvgImage, ImageError> readSvg(const OpenedFile& file)
{
    auto bytes = file.readAll(SvgImage::kMaxDocumentBytes);
    if (!bytes) {
        // EFBIG is how a document past the byte limit is told apart from a file that cannot be
        // read.
        const bool large = bytes.error().code == EFBIG;
        return std::unexpected(ImageError{large ? ImageError::Code::tooLarge : ImageError::Code::openFailed,
                                          file.path(), bytes.error().reason});
    }
    auto svg = SvgImage::read(*bytes);
    if (!svg) {
        // SvgImage saw only bytes, so the path is added to its error here.
        ImageError error = svg.error();
        error.path = file.path();
        return std::unexpected(error);
    }
    return svg;
}

// The longer side at maxPixelSize, enlarged only when asked.
std::expected<QImage, ImageError> drawnSvg(const SvgImage& svg, const QString& path, int maxPixelSize, bool allowUpscale)
{
    const QSizeF natural = svg.naturalSize();
    if (natural.isEmpty())
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, path, QStringLiteral("no drawing size")});
    const double longer = std::max(natural.width(), natural.height());
    // For a drawing of 400 by 100 and a limit of 200 the scale is 0.5, giving 200 by 50. With a
    // limit of 800 it is 2, held to 1 unless enlarging is allowed. The size was found not empty
    // above, so the divisor is above zero.
    double scale = maxPixelSize / longer;
    if (!allowUpscale)
        scale = std::min(scale, 1.0);
    // The lower bound keeps a thin drawing visible: 4000 by 1 at a limit of 200 would round to a
    // height of 0, and is drawn 1 pixel high.
    const QSize size(std::clamp(int(std::lround(natural.width() * scale)), 1, ImageFile::kMaxRasterSide),
                     std::clamp(int(std::lround(natural.height() * scale)), 1, ImageFile::kMaxRasterSide));
    auto image = svg.draw(size, QImage::Format_ARGB32_Premultiplied);
    if (!image)
        return std::unexpected(ImageError{image.error().code, path, image.error().detail});
    return image;
}

}  // namespace

namespace ImageFile {

std::expected<ImageHeader, ImageError> readHeader(const QString& path, std::stop_token stop)
{
    auto file = openStill(path);
    if (!file)
        return std::unexpected(file.error());
    auto facts = StillReadProcess::facts(*file, StillReadProcess::Formats::photos, stop);
    if (!facts)
        return std::unexpected(facts.error());
    if (facts->vector) {
        auto svg = readSvg(*file);
        if (!svg)
            return std::unexpected(svg.error());
        // Rounded to whole pixels, so a side under half a unit becomes 0 and is refused below.
        const QSize natural = svg->naturalSize().toSize();
        if (natural.isEmpty())
            return std::unexpected(ImageError{ImageError::Code::notAnImage, path, QStringLiteral("no drawing size")});
        // Orientation 1, as a drawing is never turned by EXIF.
        return ImageHeader{natural, 1};
    }
    return ImageHeader{facts->storedSize, facts->orientation};
}

std::expected<QImage, ImageError> load(const QString& path, int maxPixelSize, std::stop_token stop)
{
    if (maxPixelSize < 1)
        return std::unexpected(ImageError{ImageError::Code::invalidRequest, path, QStringLiteral("no size requested")});
    auto file = openStill(path);
    if (!file)
        return std::unexpected(file.error());
    auto decoded = StillReadProcess::decode(*file, maxPixelSize, StillReadProcess::Formats::photos, stop);
    if (!decoded)
        return std::unexpected(decoded.error());
    // For a vector the decoded result serves only for its facts; the picture is drawn from the
    // document instead.
    if (decoded->facts.vector) {
        auto svg = readSvg(*file);
        if (!svg)
            return std::unexpected(svg.error());
        // A request above kMaxRasterSide is drawn at that limit, whereas rasterizeSvg refuses it.
        return drawnSvg(*svg, path, std::min(maxPixelSize, kMaxRasterSide), false);
    }
    return decoded->image;
}

std::expected<QByteArray, ImageError> encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return std::unexpected(ImageError{ImageError::Code::invalidRequest, {}, QStringLiteral("no image")});
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Clamped because Qt reads -1 as its own default quality: here -1 becomes 0, and 150 becomes
    // 100.
    writer.setQuality(std::clamp(quality, 0, 100));
    // JPEG has no transparency: flatten onto white rather than letting dark fringes appear.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        // A new QImage holds uninitialised pixels, so the white fill must come before the drawing.
        // The painter ends with this block, before the writer reads the image.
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
    auto svg = SvgImage::read(bytes);
    if (!svg)
        return std::unexpected(svg.error());
    // The bytes came from no file, so errors carry an empty path.
    return drawnSvg(*svg, {}, maxPixelSize, allowUpscale);
}

}  // namespace ImageFile
