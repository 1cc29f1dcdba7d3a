/*
 * Walks the raw text from one "<" to the next, steps over what is not a start or end tag, and
 * counts "=" in the rest. The skipping helpers return the index just past what they skipped, or
 * npos when it never closes, which ends the walk because a search from npos finds nothing.
 */
#include "Platform/SvgTagScan.h"

#include <QString>
#include <QStringConverter>
#include <QStringDecoder>

#include <string_view>

namespace {

template <typename Char>
bool tagScanAt(std::basic_string_view<Char> text, size_t at, std::string_view literal)
{
    // at must not exceed the text's size, or the unsigned subtraction wraps round.
    if (text.size() - at < literal.size())
        return false;
    for (size_t i = 0; i < literal.size(); ++i)
        if (text[at + i] != Char(literal[i]))
            return false;
    return true;
}

template <typename Char>
size_t tagScanPast(std::basic_string_view<Char> text, size_t from, std::string_view end)
{
    for (size_t i = from; i < text.size(); ++i)
        if (tagScanAt(text, i, end))
            return i + end.size();
    return std::basic_string_view<Char>::npos;
}

// A declaration (<!DOCTYPE …>), with its internal subset, whose own declarations quote
// text that may hold ">" and whose comments may hold quotes.
template <typename Char>
size_t tagScanPastDeclaration(std::basic_string_view<Char> text, size_t from)
{
    // A ">" within the internal subset finds brackets at 1 and ends only an inner declaration; the
    // one after "]" finds 0 and ends the whole.
    int brackets = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const Char c = text[i];
        if (c == Char('"') || c == Char('\'')) {
            const size_t close = text.find(c, i + 1);
            if (close == text.npos)
                return close;
            i = close;
        } else if (c == Char('<') && tagScanAt(text, i, "<!--")) {
            i = tagScanPast(text, i + 4, "-->");
            if (i == text.npos)
                return i;
            // The loop's own step adds this one back, so the character right after the comment is
            // looked at too.
            --i;
        } else if (c == Char('<') && tagScanAt(text, i, "<?")) {
            i = tagScanPast(text, i + 2, "?>");
            if (i == text.npos)
                return i;
            --i;
        } else if (c == Char('[')) {
            ++brackets;
        } else if (c == Char(']')) {
            --brackets;
        } else if (c == Char('>') && brackets <= 0) {
            return i + 1;
        }
    }
    return text.npos;
}

template <typename Char>
qsizetype tagScanMostAttributes(std::basic_string_view<Char> text, qsizetype enough)
{
    qsizetype most = 0;
    size_t i = 0;
    while ((i = text.find(Char('<'), i)) != text.npos && most <= enough) {
        if (tagScanAt(text, i, "<!--")) {
            i = tagScanPast(text, i + 4, "-->");
        } else if (tagScanAt(text, i, "<![CDATA[")) {
            i = tagScanPast(text, i + 9, "]]>");
        } else if (tagScanAt(text, i, "<?")) {
            i = tagScanPast(text, i + 2, "?>");
        } else if (tagScanAt(text, i, "<!")) {
            i = tagScanPastDeclaration(text, i + 2);
        } else {
            qsizetype count = 0;
            // A "<" also ends the tag and is left for the outer search, so an unclosed tag does
            // not hide the next. For a="x=1" b="2" the count is 2.
            for (++i; i < text.size() && text[i] != Char('>') && text[i] != Char('<'); ++i) {
                if (text[i] == Char('=')) {
                    ++count;
                } else if (text[i] == Char('"') || text[i] == Char('\'')) {
                    i = text.find(text[i], i + 1);
                    // Leaving here keeps the loop's ++i from wrapping npos to 0; what was counted
                    // before the open quote still counts.
                    if (i == text.npos)
                        break;
                }
            }
            most = std::max(most, count);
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
    // Text of no recognised encoding is scanned as bytes, like UTF-8, whose longer characters use
    // only bytes from 0x80 up and so never match the ASCII searched for.
    if (encoding && *encoding != QStringConverter::Utf8) {
        const QString text = QStringDecoder(*encoding).decode(document);
        return tagScanMostAttributes(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())), enough);
    }
    return tagScanMostAttributes(std::string_view(document.constData(), size_t(document.size())), enough);
}

}  // namespace SvgTagScan
