#include "Platform/Svg/SvgImage.h"

#include "Platform/Gzip.h"
#include "Platform/Svg/SvgCheck.h"
#include "Platform/Svg/SvgDrawProcess.h"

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

SvgImage::SvgImage(QByteArray document, QSizeF naturalSize)
    : m_document(std::move(document))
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
    // The renderer's own reading, for its size and to refuse at once what draws nothing, is
    // done where its cost is bounded too.
    auto natural = SvgDrawProcess::read(*document);
    if (!natural)
        return std::unexpected(natural.error());
    return SvgImage(std::move(*document), *natural);
}

std::expected<QImage, ImageError> SvgImage::draw(QSize size, QImage::Format format) const
{
    return SvgDrawProcess::draw(m_document, size, format);
}
