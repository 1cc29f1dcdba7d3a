/*
 * Finds the largest attribute count of any one tag by walking the raw text from one "<" to the
 * next, without building a document. UTF-8 is scanned in place and wider encodings are decoded to
 * UTF-16 first, both through the same template.
 */
#include "Platform/Svg/SvgTagScan.h"

#include "Platform/XmlScan.h"

#include <QString>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>
#include <string_view>

namespace {

template <typename Char>
qsizetype tagScanMostAttributes(XmlScan::Text<Char> text, qsizetype enough)
{
    qsizetype most = 0;
    size_t i = 0;
    // Stops once a tag exceeds `enough`, so the result is then only proof of excess: with 256, a
    // tag of 300 ends the scan even if a later one has 400.
    while ((i = text.find(Char('<'), i)) != text.npos && most <= enough) {
        const XmlScan::Markup kind = XmlScan::markupAt(text, i);
        if (kind == XmlScan::Markup::startTag || kind == XmlScan::Markup::endTag) {
            const XmlScan::ScannedTag<Char> tag = XmlScan::tagAt(text, i);
            most = std::max(most, tag.attributes);
            i = tag.end;
        } else {
            i = XmlScan::pastUntagged(text, i, kind);
        }
    }
    return most;
}

}  // namespace

namespace SvgTagScan {

qsizetype mostAttributes(const QByteArray& document, qsizetype enough)
{
    // In the wide encodings the bytes of other characters can look like "<", "=" or quotes.
    const auto encoding = QStringConverter::encodingForData(document, u'<');
    if (encoding && *encoding != QStringConverter::Utf8) {
        const QString text = QStringDecoder(*encoding).decode(document);
        return tagScanMostAttributes(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())), enough);
    }
    return tagScanMostAttributes(std::string_view(document.constData(), size_t(document.size())), enough);
}

}  // namespace SvgTagScan
