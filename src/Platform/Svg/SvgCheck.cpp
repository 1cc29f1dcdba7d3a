#include "Platform/Svg/SvgCheck.h"

#include "Platform/Gzip.h"
#include "Platform/StillSniff.h"
#include "Platform/Svg/SvgLimits.h"
#include "Platform/Svg/SvgTagScan.h"
#include "Platform/Svg/SvgUseFanOut.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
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

ImageError svgTooMuch(const QString& what)
{
    return ImageError{ImageError::Code::tooLarge, {}, what};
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

// What the document and every document embedded in it have spent between them.
struct SvgSpent {
    qsizetype elements = 0;
    qsizetype pictures = 0;
    qint64 pixels = 0;
};

std::optional<ImageError> checkDocument(const QByteArray& document, int depth, SvgSpent& spent);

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
        QByteArray payload = base64 ? QByteArray::fromBase64(QByteArray::fromPercentEncoding(data))
                                    : QByteArray::fromPercentEncoding(data);
        if (payloads.isEmpty() || payloads.front() != payload)
            payloads.append(std::move(payload));
    }
    return payloads;
}

// Each picture is decoded whole, at the size it declares, when the document is read: the
// declared sizes are added up before the renderer sees any.
std::optional<ImageError> svgSpendPicture(QSize declared, SvgSpent& spent)
{
    if (++spent.pictures > SvgLimits::kMaxInlinePictures)
        return svgTooMuch(QStringLiteral("more than %1 pictures inside it").arg(SvgLimits::kMaxInlinePictures));
    spent.pixels += qint64(std::max(declared.width(), 0)) * std::max(declared.height(), 0);
    if (spent.pixels > SvgLimits::kMaxInlinePixels)
        return svgTooMuch(QStringLiteral("pictures inside it of more than %1 million pixels in all")
                           .arg(SvgLimits::kMaxInlinePixels / 1'000'000));
    return std::nullopt;
}

// A length of the root as the renderer reads it, in pixels; none when it is no length the
// renderer takes as one (it then draws at the size of what the picture holds).
std::optional<double> svgRootLength(QStringView text, double ofViewBox)
{
    const QStringView trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && (trimmed[end].isDigit() || trimmed[end] == u'.' || trimmed[end] == u'-'
                                    || trimmed[end] == u'+' || trimmed[end] == u'e' || trimmed[end] == u'E'))
        ++end;
    bool number = false;
    const double value = trimmed.first(end).toDouble(&number);
    if (!number || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    const QStringView unit = trimmed.sliced(end).trimmed();
    if (unit == u"%")
        return value * ofViewBox / 100;
    if (unit.compare(u"em", Qt::CaseInsensitive) == 0 || unit.compare(u"ex", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (unit.compare(u"mm", Qt::CaseInsensitive) == 0)
        return value * 3.543307;
    if (unit.compare(u"cm", Qt::CaseInsensitive) == 0)
        return value * 35.43307;
    if (unit.compare(u"in", Qt::CaseInsensitive) == 0)
        return value * 90;
    return value;
}

// The size an embedded SVG picture is decoded at, read from its root as the renderer reads it
// (its width and height, else its view box), without handing it to the renderer: drawn at the
// size of what it holds, it is left to the drawing program's limits.
QSize svgDeclaredSize(const QByteArray& payload)
{
    QXmlStreamReader xml(payload);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
    if (!xml.isStartElement())
        return {};
    const QXmlStreamAttributes attributes = xml.attributes();
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QList<QStringView> box = attributes.value(QLatin1StringView("viewBox")).split(separators, Qt::SkipEmptyParts);
    double boxWidth = 0;
    double boxHeight = 0;
    if (box.size() == 4) {
        boxWidth = std::max(box[2].toDouble(), 0.0);
        boxHeight = std::max(box[3].toDouble(), 0.0);
    }
    const std::optional<double> width = svgRootLength(attributes.value(QLatin1StringView("width")), boxWidth);
    const std::optional<double> height = svgRootLength(attributes.value(QLatin1StringView("height")), boxHeight);
    const auto clamped = [](double length) { return int(std::min(length, 1e9)); };
    if (width && height)
        return QSize(clamped(*width), clamped(*height));
    return QSize(clamped(boxWidth), clamped(boxHeight));
}

// A raster picture, by its first bytes (our own look, never an image reader's), is drawn as
// pixels, at the size its header states; anything else is checked as a
// document of its own (never handed to Qt's SVG reader here, which would parse it whole), and
// one that is no document passes.
std::optional<ImageError> checkInlineData(QStringView reference, int depth, SvgSpent& spent)
{
    for (const QByteArray& payload : inlinePayloads(reference)) {
        const StillSniff::Sniffed raster = StillSniff::sniff(payload);
        if (!raster.format.isEmpty()) {
            const QSize declared = raster.declared;
            if (!declared.isValid())
                return ImageError{ImageError::Code::decodeFailed, {}, QStringLiteral("a picture inside it of no stated size")};
            if (auto failed = svgSpendPicture(declared, spent))
                return failed;
            continue;
        }
        if (depth >= kDeepestEmbedding)
            return refusedFor(QStringLiteral("pictures embedded too deeply in one another"));
        // Each would be inflated again for every picture that holds it: the bound of one
        // document would not bound them all.
        if (Gzip::recognises(payload))
            return svgTooMuch(QStringLiteral("a compressed picture inside it"));
        std::optional<ImageError> failed = checkDocument(payload, depth + 1, spent);
        if (failed && failed->code == ImageError::Code::notSelfContained)
            failed->detail = QStringLiteral("an embedded picture holds %1").arg(failed->detail);
        if (failed && failed->code != ImageError::Code::notAnImage)
            return failed;
        if (!failed) {
            if (auto spentFailed = svgSpendPicture(svgDeclaredSize(payload), spent))
                return spentFailed;
        }
    }
    return std::nullopt;
}

bool isReferenceName(QStringView name)
{
    return name.compare(u"href", Qt::CaseInsensitive) == 0 || name.endsWith(u":href", Qt::CaseInsensitive);
}

bool svgIsNamed(QStringView qualifiedName, QStringView local)
{
    return qualifiedName.compare(local, Qt::CaseInsensitive) == 0
        || (qualifiedName.endsWith(local, Qt::CaseInsensitive) && qualifiedName.size() > local.size()
            && qualifiedName[qualifiedName.size() - local.size() - 1] == u':');
}

// What a document of markup is when its first element is no <svg>: a web page, or another.
QString svgOtherDocument(QStringView firstElement)
{
    if (svgIsNamed(firstElement, u"html"))
        return QStringLiteral("it is a web page, not a picture");
    return QStringLiteral("it is a document of <%1>, not a picture").arg(firstElement.left(40));
}

// An href: a part of this document ("#id") or inline data, where a picture ("<image>") may
// only be inline data, since the renderer reads "#id" there as a file's name.
std::optional<ImageError> checkReference(QStringView element, QStringView reference, int depth, SvgSpent& spent)
{
    const QStringView trimmed = reference.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Exactly the renderer's test: "DATA:" would be a file's name to it.
    if (trimmed.startsWith(u"data:"))
        return checkInlineData(trimmed, depth, spent);
    if (trimmed.startsWith(u'#') && !svgIsNamed(element, u"image"))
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

// One per rule and one per word: what the renderer's style matching does for each element
// grows with both.
qint64 svgStyleWeight(QStringView text)
{
    qint64 weight = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c == u'{')
            ++weight;
        const bool wordChar = c.isLetterOrNumber() || c == u'-' || c == u'_';
        if (wordChar && !inWord)
            ++weight;
        inWord = wordChar;
    }
    return weight;
}

std::optional<ImageError> checkStyleText(QStringView text)
{
    if (text.contains(u"@import", Qt::CaseInsensitive))
        return refusedFor(QStringLiteral("a style sheet import"));
    return checkUrls(text);
}

// Internal general entities of plain text, as Illustrator declares its namespaces, are taken:
// the reader here expands them as the renderer's does, so what is checked is what is drawn.
// Anything else a DTD can do (outside or parameter entities, markup or references in an
// entity's text, attribute defaults copied onto every element) is refused.
std::optional<ImageError> svgCheckDtd(const QXmlStreamReader& xml, const QByteArray& document)
{
    static const QRegularExpression parameterEntity(QStringLiteral("<!ENTITY\\s+%"));
    const QStringView text = xml.text();
    if (text.contains(u"<!ATTLIST"))
        return ImageError{ImageError::Code::invalidRequest, {}, QStringLiteral("attribute defaults declared in its DTD")};
    if (text.contains(parameterEntity))
        return refusedFor(QStringLiteral("a parameter entity"));
    const QXmlStreamEntityDeclarations entities = xml.entityDeclarations();
    // What the reader did not list as one it would expand is not taken on trust.
    if (text.count(u"<!ENTITY") != entities.size())
        return refusedFor(QStringLiteral("an entity declaration"));
    if (entities.size() > SvgLimits::kMaxEntities)
        return svgTooMuch(QStringLiteral("more than %1 entities").arg(SvgLimits::kMaxEntities));
    qsizetype longest = 0;
    for (const QXmlStreamEntityDeclaration& entity : entities) {
        if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty() || !entity.notationName().isEmpty())
            return refusedFor(QStringLiteral("the outside entity \u201C%1\u201D").arg(entity.name().left(40)));
        const QStringView value = entity.value();
        if (value.contains(u'<') || value.contains(u'&'))
            return refusedFor(QStringLiteral("the entity \u201C%1\u201D holding markup").arg(entity.name().left(40)));
        if (value.size() > SvgLimits::kMaxEntityText)
            return svgTooMuch(QStringLiteral("an entity of more than %1 characters").arg(SvgLimits::kMaxEntityText));
        longest = std::max(longest, value.size());
    }
    // However many references there are, the text they stand for stays within the bound of
    // a document (a reference is at least one "&" byte, in any encoding).
    if (longest > 0 && qint64(document.count('&')) * longest > SvgLimits::kMaxDocumentBytes)
        return svgTooMuch(QStringLiteral("entities standing for more text than a document may hold"));
    return std::nullopt;
}

// What a <use> stands for, as the renderer picks it: "xlink:href" as written, whatever else the
// element holds, and "href" only when that is empty; of either, all but the first character.
QStringView svgUseTarget(const QXmlStreamAttributes& attributes)
{
    QStringView target = attributes.value(QLatin1StringView("xlink:href"));
    if (target.isEmpty())
        target = attributes.value(QLatin1StringView("href"));
    return target.isEmpty() ? target : target.sliced(1);
}

QStringView svgIdOf(const QXmlStreamAttributes& attributes)
{
    const QStringView id = attributes.value(QLatin1StringView("id"));
    return id.isEmpty() ? attributes.value(QLatin1StringView("xml:id")) : id;
}

// The document read as the renderer reads it (the same reader, prefixes left as written), so
// that what is checked is what would be drawn.
std::optional<ImageError> checkDocument(const QByteArray& document, int depth, SvgSpent& spent)
{
    // The reader compares each attribute with every one before it: a tag of thousands would
    // take seconds before anything here could count them.
    if (SvgTagScan::mostAttributes(document, SvgLimits::kMaxAttributesPerElement) > SvgLimits::kMaxAttributesPerElement)
        return svgTooMuch(QStringLiteral("an element of more than %1 attributes").arg(SvgLimits::kMaxAttributesPerElement));

    QXmlStreamReader xml(document);
    xml.setNamespaceProcessing(false);
    SvgUseFanOut fanOut;
    QList<bool> openIsSvg;  // for each open element, whether it is an <svg>
    int openSvgs = 0;
    qsizetype uses = 0;
    qsizetype pathData = 0;
    qint64 classChars = 0;
    qint64 style = 0;
    qsizetype elementsHere = 0;
    int styleDepth = 0;  // inside how many <style> elements
    QString styleText;   // checked whole at the end of each, however its text is split
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (auto failed = svgCheckDtd(xml, document))
                return failed;
            break;
        case QXmlStreamReader::EntityReference:
            return refusedFor(QStringLiteral("the entity \u201C&%1;\u201D").arg(xml.name().left(40)));
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget().compare(u"xml-stylesheet", Qt::CaseInsensitive) == 0)
                return refusedFor(QStringLiteral("an outside style sheet"));
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.qualifiedName();
            const bool svg = svgIsNamed(name, u"svg");
            if (elementsHere == 0 && name != u"svg" && !name.endsWith(u":svg"))
                return ImageError{ImageError::Code::notAnImage, {}, svgOtherDocument(name)};
            if (++spent.elements > SvgLimits::kMaxElements)
                return svgTooMuch(QStringLiteral("more than %1 elements").arg(SvgLimits::kMaxElements));
            ++elementsHere;
            if (openIsSvg.size() >= SvgLimits::kMaxDepth)
                return svgTooMuch(QStringLiteral("elements nested more than %1 deep").arg(SvgLimits::kMaxDepth));
            openIsSvg.append(svg);
            if (svg && ++openSvgs > SvgLimits::kMaxNestedSvg)
                return svgTooMuch(QStringLiteral("<svg> nested more than %1 deep").arg(SvgLimits::kMaxNestedSvg));
            if (svgIsNamed(name, u"style"))
                ++styleDepth;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.size() > SvgLimits::kMaxAttributesPerElement)
                return svgTooMuch(QStringLiteral("an element of more than %1 attributes").arg(SvgLimits::kMaxAttributesPerElement));
            QStringView useOf;
            const bool use = svgIsNamed(name, u"use");
            if (use && ++uses > SvgLimits::kMaxUses)
                return svgTooMuch(QStringLiteral("more than %1 <use> elements").arg(SvgLimits::kMaxUses));
            for (const QXmlStreamAttribute& attribute : attributes) {
                const QStringView attributeName = attribute.qualifiedName();
                if (isReferenceName(attributeName)) {
                    if (auto failed = checkReference(name, attribute.value(), depth, spent))
                        return failed;
                }
                if (auto failed = checkUrls(attribute.value()))
                    return failed;
                if (attributeName == u"d" || attributeName == u"points")
                    pathData += attribute.value().size();
                else if (attributeName == u"class")
                    classChars += attribute.value().size();
            }
            if (use)
                useOf = svgUseTarget(attributes);
            if (pathData > SvgLimits::kMaxPathData)
                return svgTooMuch(QStringLiteral("more than %1 MiB of path data").arg(SvgLimits::kMaxPathData / (1024 * 1024)));
            fanOut.open(svgIdOf(attributes), useOf, svgIsNamed(name, u"defs"));
            break;
        }
        case QXmlStreamReader::EndElement:
            if (svgIsNamed(xml.qualifiedName(), u"style") && --styleDepth == 0) {
                if (auto failed = checkStyleText(styleText))
                    return failed;
                style += svgStyleWeight(styleText);
                if (style > SvgLimits::kMaxStyleWeight)
                    return svgTooMuch(QStringLiteral("style rules of more than %1 words").arg(SvgLimits::kMaxStyleWeight));
                styleText.clear();
            }
            if (!openIsSvg.isEmpty() && openIsSvg.takeLast())
                --openSvgs;
            fanOut.close();
            break;
        case QXmlStreamReader::Characters:
            if (styleDepth > 0)
                styleText += xml.text();
            break;
        default:
            break;
        }
    }
    // The XML reader's words ("Encountered incorrectly encoded content.") name no cause a user
    // knows: the refusal says what the text is not, and where it stops being it.
    if (xml.hasError())
        return ImageError{ImageError::Code::notAnImage, {},
                          QStringLiteral("it is no picture: its text stops being an SVG document at line %1")
                              .arg(xml.lineNumber())};
    if (elementsHere == 0)
        return ImageError{ImageError::Code::notAnImage, {}, QStringLiteral("it is text that holds no picture")};
    if (style * (elementsHere + classChars) > SvgLimits::kMaxStyleWork)
        return svgTooMuch(QStringLiteral("style rules too many for its elements"));
    const SvgUseFanOut::Drawn drawn = fanOut.drawn(SvgLimits::kMaxDrawnElements);
    if (drawn.elements > SvgLimits::kMaxDrawnElements)
        return svgTooMuch(QStringLiteral("<use> elements that draw more than %1 elements").arg(SvgLimits::kMaxDrawnElements));
    if (drawn.depth > SvgLimits::kMaxDepth)
        return svgTooMuch(QStringLiteral("<use> elements nested more than %1 deep").arg(SvgLimits::kMaxDepth));
    return std::nullopt;
}

}  // namespace

namespace SvgCheck {

std::optional<ImageError> check(const QByteArray& document)
{
    SvgSpent spent;
    return checkDocument(document, 0, spent);
}

}  // namespace SvgCheck
