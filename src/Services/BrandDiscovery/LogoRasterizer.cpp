#include "Services/BrandDiscovery/LogoRasterizer.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

bool looksLikeSvg(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(4096).trimmed().toLower();
    return head.contains("<svg") && (head.startsWith('<'));
}

// An SVG may only refer to its own parts ("#id") or to inline data; anything else would make
// the renderer read a file on this machine.
bool svgIsSelfContained(const QByteArray& svg)
{
    const QByteArray lower = svg.toLower();
    if (lower.contains("<!entity"))
        return false;
    for (qsizetype at = lower.indexOf("href"); at >= 0; at = lower.indexOf("href", at + 4)) {
        qsizetype i = at + 4;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t' || lower[i] == '\n' || lower[i] == '\r'))
            ++i;
        if (i >= lower.size() || lower[i] != '=')
            continue;
        ++i;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '"' || lower[i] == '\''))
            ++i;
        const QByteArray value = lower.mid(i, 16);
        if (!value.startsWith('#') && !value.startsWith("data:image/"))
            return false;
    }
    // url(...) in styles likewise.
    for (qsizetype at = lower.indexOf("url("); at >= 0; at = lower.indexOf("url(", at + 4)) {
        qsizetype i = at + 4;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '"' || lower[i] == '\''))
            ++i;
        if (i >= lower.size() || lower[i] != '#')
            return false;
    }
    return true;
}

std::optional<QSize> targetSize(QSizeF natural, double maxPixel, bool allowUpscale)
{
    const double longer = std::max(natural.width(), natural.height());
    if (!(longer > 0) || !(maxPixel > 0) || !std::isfinite(maxPixel))
        return std::nullopt;
    double scale = maxPixel / longer;
    if (!allowUpscale)
        scale = std::min(scale, 1.0);
    scale = std::min(scale, 8.0);
    auto side = [&](double length) {
        return std::clamp(int(std::lround(std::min(length * scale, double(LogoRasterizer::maxSide)))), 1,
                          LogoRasterizer::maxSide);
    };
    return QSize(side(natural.width()), side(natural.height()));
}

std::optional<QByteArray> encodedPng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

}  // namespace

namespace LogoRasterizer {

std::optional<QByteArray> pngData(const QByteArray& bytes, double maxPixel, bool allowUpscale)
{
    if (bytes.isEmpty() || bytes.size() > maxInputBytes)
        return std::nullopt;

    if (looksLikeSvg(bytes)) {
        if (!svgIsSelfContained(bytes))
            return std::nullopt;
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return std::nullopt;
        QSizeF natural = renderer.defaultSize();
        if (natural.isEmpty())
            natural = renderer.viewBoxF().size();
        const auto size = targetSize(natural, maxPixel, allowUpscale);
        if (!size)
            return std::nullopt;
        QImage image(*size, QImage::Format_RGBA8888);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(*size)));
        painter.end();
        return encodedPng(image);
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    if (natural.isValid() && (natural.width() > maxSourceSide || natural.height() > maxSourceSide))
        return std::nullopt;
    QImage source = reader.read();
    if (source.isNull() || source.width() > maxSourceSide || source.height() > maxSourceSide)
        return std::nullopt;
    const auto size = targetSize(QSizeF(source.size()), maxPixel, allowUpscale);
    if (!size)
        return std::nullopt;
    QImage image(*size, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(*size)), source);
    painter.end();
    return encodedPng(image);
}

}  // namespace LogoRasterizer
