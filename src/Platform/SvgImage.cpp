#include "Platform/SvgImage.h"

#include "Platform/Gzip.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>

namespace {

// Inline data may hold a picture that is an SVG, and that one another: a logo needs none of it,
// so a few levels are plenty.
constexpr int kDeepestEmbedding = 3;

ImageError refusedFor(const QString& what)
{
    return ImageError{ImageError::Code::notSelfContained, {}, what};
}

// A reference as a message quotes it: one short line of plain text.
QString quotedReference(QStringView reference)
{
    constexpr qsizetype kShown = 80;
    const QStringView trimmed = reference.trimmed();
    QString shown = trimmed.left(kShown).toString();
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    if (trimmed.size() > kShown)
        shown += u'\u2026';
    return QStringLiteral("\u201C%1\u201D").arg(shown);
}

std::optional<ImageError> checkDocument(const QByteArray& document, int depth);

// Qt's renderer takes what follows the last "base64," as the picture; other versions decode
// what follows the first comma, Base64 or percent-encoded. Every reading is checked.
QList<QByteArray> inlinePayloads(QStringView reference)
{
    QList<QByteArray> payloads;
    if (const qsizetype marker = reference.lastIndexOf(u"base64,"); marker >= 0)
        payloads.append(QByteArray::fromBase64(reference.sliced(marker + 7).toLatin1()));
    if (const qsizetype comma = reference.indexOf(u','); comma >= 0) {
        const QByteArray data = reference.sliced(comma + 1).toUtf8();
        const bool base64 = reference.first(comma).contains(u";base64", Qt::CaseInsensitive);
        payloads.append(base64 ? QByteArray::fromBase64(QByteArray::fromPercentEncoding(data))
                               : QByteArray::fromPercentEncoding(data));
    }
    return payloads;
}

// A picture the image readers take for anything but SVG is drawn as pixels; one they take for
// SVG, or not at all, is checked as a document of its own, and one that is no document passes.
std::optional<ImageError> checkInlineData(QStringView reference, int depth)
{
    for (const QByteArray& payload : inlinePayloads(reference)) {
        QBuffer buffer;
        buffer.setData(payload);
        buffer.open(QIODevice::ReadOnly);
        const QByteArray format = QImageReader(&buffer).format();
        if (!format.isEmpty() && !format.startsWith("svg"))
            continue;
        if (depth >= kDeepestEmbedding)
            return refusedFor(QStringLiteral("pictures embedded too deeply in one another"));
        // Each would be inflated again for every picture that holds it: the bound of one
        // document would not bound them all.
        if (Gzip::recognises(payload))
            return ImageError{ImageError::Code::tooLarge, {}, QStringLiteral("a compressed picture inside it")};
        std::optional<ImageError> failed = checkDocument(payload, depth + 1);
        if (!failed || failed->code == ImageError::Code::notAnImage)
            continue;
        if (failed->code == ImageError::Code::notSelfContained)
            failed->detail = QStringLiteral("an embedded picture holds %1").arg(failed->detail);
        return failed;
    }
    return std::nullopt;
}

bool isReferenceName(QStringView name)
{
    return name.compare(u"href", Qt::CaseInsensitive) == 0 || name.endsWith(u":href", Qt::CaseInsensitive);
}

// An href: a part of this document ("#id") or inline data, where a picture ("<image>") may
// only be inline data, since the renderer reads "#id" there as a file's name.
std::optional<ImageError> checkReference(QStringView element, QStringView reference, int depth)
{
    const QStringView trimmed = reference.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Exactly the renderer's test: "DATA:" would be a file's name to it.
    if (trimmed.startsWith(u"data:"))
        return checkInlineData(trimmed, depth);
    const bool picture = element.compare(u"image", Qt::CaseInsensitive) == 0 || element.endsWith(u":image", Qt::CaseInsensitive);
    if (trimmed.startsWith(u'#') && !picture)
        return std::nullopt;
    return refusedFor(QStringLiteral("the reference %1").arg(quotedReference(trimmed)));
}

// Every url() in style text or an attribute names a part of this document.
std::optional<ImageError> checkUrls(QStringView text)
{
    for (qsizetype at = text.indexOf(u"url(", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(u"url(", at + 4, Qt::CaseInsensitive)) {
        qsizetype i = at + 4;
        while (i < text.size() && (text[i].isSpace() || text[i] == u'"' || text[i] == u'\''))
            ++i;
        if (i < text.size() && text[i] == u'#')
            continue;
        const qsizetype close = text.indexOf(u')', i);
        return refusedFor(QStringLiteral("the address %1").arg(quotedReference(text.sliced(i, (close < 0 ? text.size() : close) - i))));
    }
    return std::nullopt;
}

std::optional<ImageError> checkStyleText(QStringView text)
{
    if (text.contains(u"@import", Qt::CaseInsensitive))
        return refusedFor(QStringLiteral("a style sheet import"));
    return checkUrls(text);
}

bool isStyleElement(QStringView name)
{
    return name.compare(u"style", Qt::CaseInsensitive) == 0 || name.endsWith(u":style", Qt::CaseInsensitive);
}

// The document read as the renderer reads it (the same reader, prefixes left as written), so
// that what is checked is what would be drawn.
std::optional<ImageError> checkDocument(const QByteArray& document, int depth)
{
    QXmlStreamReader xml(document);
    xml.setNamespaceProcessing(false);
    bool sawRoot = false;
    int styleDepth = 0;  // inside how many <style> elements
    QString styleText;   // checked whole at the end of each, however its text is split
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Declared entities can stand for outside files and multiply text without bound.
            if (!xml.entityDeclarations().isEmpty() || xml.text().contains(u"<!ENTITY", Qt::CaseInsensitive))
                return refusedFor(QStringLiteral("an entity declaration"));
            break;
        case QXmlStreamReader::EntityReference:
            return refusedFor(QStringLiteral("the entity \u201C&%1;\u201D").arg(xml.name().left(40)));
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget().compare(u"xml-stylesheet", Qt::CaseInsensitive) == 0)
                return refusedFor(QStringLiteral("an outside style sheet"));
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.qualifiedName();
            if (!sawRoot && name != u"svg" && !name.endsWith(u":svg"))
                return ImageError{ImageError::Code::notAnImage, {}, {}};
            sawRoot = true;
            if (isStyleElement(name))
                ++styleDepth;
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (isReferenceName(attribute.qualifiedName()))
                    if (auto failed = checkReference(name, attribute.value(), depth))
                        return failed;
                if (auto failed = checkUrls(attribute.value()))
                    return failed;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (isStyleElement(xml.qualifiedName()) && --styleDepth == 0) {
                if (auto failed = checkStyleText(styleText))
                    return failed;
                styleText.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            if (styleDepth > 0)
                styleText += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError() || !sawRoot)
        return ImageError{ImageError::Code::notAnImage, {}, xml.hasError() ? xml.errorString() : QString()};
    return std::nullopt;
}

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
    if (auto failed = checkDocument(*document, 0))
        return std::unexpected(*failed);
    const QSvgRenderer renderer(*document);
    if (!renderer.isValid())
        return std::unexpected(ImageError{ImageError::Code::notAnImage, {}, {}});
    QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty())
        natural = renderer.viewBoxF().size();
    if (!std::isfinite(natural.width()) || !std::isfinite(natural.height()))
        natural = QSizeF();
    return SvgImage(std::move(*document), natural);
}

QImage SvgImage::draw(QSize size, QImage::Format format) const
{
    QImage image(size, format);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QSvgRenderer renderer(m_document);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}
