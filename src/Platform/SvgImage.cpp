#include "Platform/SvgImage.h"

#include "Platform/Gzip.h"
#include "Platform/SvgCheck.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <mutex>

namespace {

// The document's text, inflated when compressed. Anything inflated is never handed to the
// renderer again, whose own inflating has no bound.
std::expected<QByteArray, ImageError> plainDocument(const QByteArray& bytes)
{
    if (bytes.size() > SvgImage::kMaxDocumentBytes)
        return std::unexpected(ImageError{ImageError::Code::tooLarge, {}, {}});
    if (!Gzip::recognises(bytes))
        return bytes;
    auto inflated = Gzip::inflate(bytes, SvgImage::kMaxDocumentBytes);
    if (!inflated) {
        const bool large = inflated.error().kind == Gzip::Error::Kind::tooLarge;
        return std::unexpected(ImageError{large ? ImageError::Code::tooLarge : ImageError::Code::decodeFailed, {},
                                          QStringLiteral("the compressed SVG: %1").arg(inflated.error().detail)});
    }
    if (Gzip::recognises(*inflated))
        return std::unexpected(ImageError{ImageError::Code::notAnImage, {}, QStringLiteral("compressed twice")});
    return std::move(*inflated);
}

}  // namespace

// The renderer of a checked document. An animated one draws the frame of the time since its
// first draw, so it is made anew for each draw, as a renderer made for that draw would draw
// it; a still one is parsed once.
struct SvgImage::Drawing {
    QByteArray document;  // plain text, checked
    std::mutex turn;
    std::unique_ptr<QSvgRenderer> renderer;  // none when animated
};

SvgImage::SvgImage(std::shared_ptr<Drawing> drawing, QSizeF naturalSize)
    : m_drawing(std::move(drawing))
    , m_naturalSize(naturalSize)
{
}

std::expected<SvgImage, ImageError> SvgImage::read(const QByteArray& bytes)
{
    auto document = plainDocument(bytes);
    if (!document)
        return std::unexpected(document.error());
    if (auto failed = SvgCheck::check(*document))
        return std::unexpected(*failed);
    auto renderer = std::make_unique<QSvgRenderer>(*document);
    if (!renderer->isValid())
        return std::unexpected(ImageError{ImageError::Code::notAnImage, {}, {}});
    QSizeF natural = renderer->defaultSize();
    if (natural.isEmpty())
        natural = renderer->viewBoxF().size();
    if (!std::isfinite(natural.width()) || !std::isfinite(natural.height()))
        natural = QSizeF();
    auto drawing = std::make_shared<Drawing>();
    drawing->document = std::move(*document);
    // A renderer that animates has started a timer of the thread that made it: it goes here,
    // on that thread.
    if (!renderer->animated())
        drawing->renderer = std::move(renderer);
    return SvgImage(std::move(drawing), natural);
}

QImage SvgImage::draw(QSize size, QImage::Format format) const
{
    QImage image(size, format);
    if (image.isNull() || !m_drawing)
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    if (m_drawing->renderer) {
        const std::lock_guard lock(m_drawing->turn);
        m_drawing->renderer->render(&painter, bounds);
    } else {
        QSvgRenderer(m_drawing->document).render(&painter, bounds);
    }
    painter.end();
    return image;
}
