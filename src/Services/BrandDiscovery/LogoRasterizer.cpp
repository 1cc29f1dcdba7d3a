/*
 * Checks the size of the bytes, has them decoded, works out the target size and encodes the drawn
 * picture as PNG. Raster logos use the still reader's pixels, while a vector one is read again
 * from the original bytes and drawn straight at the target size. Both ways share targetSize and
 * encodedPng, and failures come back as an ImageError, which pngData drops.
 */
#include "Services/BrandDiscovery/LogoRasterizer.h"

#include "Platform/Stills/StillReadProcess.h"
#include "Platform/Svg/SvgImage.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Fits the longer side to maxPixel and keeps the proportions, apart from rounding and the limits
// on each side. With 1000 asked, a 400x100 logo becomes 1000x250 if it may grow and stays 400x100
// if not; a 50x10 one stops at 8 times, 400x80.
std::optional<QSize> targetSize(QSizeF natural, double maxPixel, bool allowUpscale)
{
    const double longer = std::max(natural.width(), natural.height());
    // Written as negated comparisons so that NaN is refused too.
    if (!(longer > 0) || !(maxPixel > 0) || !std::isfinite(maxPixel))
        return std::nullopt;
    double scale = maxPixel / longer;
    if (!allowUpscale)
        scale = std::min(scale, 1.0);
    scale = std::min(scale, 8.0);
    // The cap comes before lround so the value fits an int. The lower bound keeps thin logos
    // drawable: 4000x2 scaled by 0.1 gives 400x1.
    auto side = [&](double length) {
        return std::clamp(int(std::lround(std::min(length * scale, double(LogoRasterizer::maxSide)))), 1,
                          LogoRasterizer::maxSide);
    };
    return QSize(side(natural.width()), side(natural.height()));
}

std::expected<QByteArray, ImageError> encodedPng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::unexpected(ImageError{ImageError::Code::encodeFailed, {}, {}});
    return png;
}

ImageError logoError(ImageError::Code code, const char* detail = nullptr)
{
    return ImageError{code, {}, detail ? QString::fromLatin1(detail) : QString()};
}

ImageError logoError(ImageError::Code code, const QString& detail)
{
    return ImageError{code, {}, detail};
}

}  // namespace

namespace LogoRasterizer {

std::expected<QByteArray, ImageError> rasterized(const QByteArray& bytes, double maxPixel, bool allowUpscale)
{
    if (bytes.isEmpty())
        return std::unexpected(logoError(ImageError::Code::notAnImage));
    if (bytes.size() > maxInputBytes)
        return std::unexpected(logoError(ImageError::Code::tooLarge));

    // Decoded in the still reader, at no more than the size drawn: what the page's bytes declare
    // costs the program nothing. An SVG comes back undecoded, for the program's own check.
    const int asked = int(std::clamp(std::ceil(std::isfinite(maxPixel) ? maxPixel : 1.0), 1.0, double(maxSide)));
    // A zero, negative or non-finite maxPixel still asks for 1 pixel here; targetSize turns it
    // down afterwards.
    auto decoded = StillReadProcess::decodeBytes(bytes, asked, StillReadProcess::Formats::any);
    if (!decoded)
        return std::unexpected(logoError(decoded.error().code, decoded.error().detail));
    if (decoded->facts.vector) {
        auto svg = SvgImage::read(bytes);
        if (!svg)
            return std::unexpected(svg.error());
        const auto size = targetSize(svg->naturalSize(), maxPixel, allowUpscale);
        if (!size)
            return std::unexpected(logoError(ImageError::Code::invalidRequest, "no drawable size"));
        const auto image = svg->draw(*size, QImage::Format_RGBA8888);
        if (!image)
            return std::unexpected(image.error());
        return encodedPng(*image);
    }
    const QSize stored = decoded->facts.storedSize;
    // EXIF orientations 5 to 8 swap the sides, so a picture stored as 4000x3000 counts as
    // 3000x4000.
    const QSize natural = decoded->facts.orientation > 4 ? stored.transposed() : stored;
    if (natural.width() > maxSourceSide || natural.height() > maxSourceSide)
        return std::unexpected(logoError(ImageError::Code::tooLarge));
    const QImage source = decoded->image;
    // Sized from the picture's full dimensions, not from the decoded image, which may be smaller.
    const auto size = targetSize(QSizeF(natural), maxPixel, allowUpscale);
    if (!size)
        return std::unexpected(logoError(ImageError::Code::invalidRequest, "no drawable size"));
    QImage image(*size, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(*size)), source);
    // Drawing must be finished before the image is encoded.
    painter.end();
    return encodedPng(image);
}

std::optional<QByteArray> pngData(const QByteArray& bytes, double maxPixel, bool allowUpscale)
{
    auto png = rasterized(bytes, maxPixel, allowUpscale);
    if (!png)
        return std::nullopt;
    return std::move(*png);
}

}  // namespace LogoRasterizer
