/*
 * Plain string work behind the tag's outside forms: where a sidecar lies, and XML escaping in both
 * directions. Nothing touches the disk or keeps state. unescaped undoes escaped, except for the
 * characters escaped drops because XML cannot hold them.
 */
#include "Support/ListingTagFormat.h"

#include <algorithm>
#include <optional>

namespace ListingTagFormat {

namespace {

// Takes the text between '&' and ';', so "lt" gives '<' and "#x41" gives 'A'. Names are
// case-sensitive, and "#X41" fails because X is then checked as a decimal digit.
std::optional<char32_t> characterReference(QStringView reference)
{
    if (reference == u"amp")
        return U'&';
    if (reference == u"lt")
        return U'<';
    if (reference == u"gt")
        return U'>';
    if (reference == u"quot")
        return U'"';
    if (reference == u"apos")
        return U'\'';
    if (reference.size() < 2 || reference[0] != u'#')
        return std::nullopt;
    const bool hex = reference[1] == u'x';
    const QStringView digits = reference.mid(hex ? 2 : 1);
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    // Checked by hand because toUInt would also take forms such as "+65". With at most eight
    // digits, the value fits 32 bits in either base.
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        const bool decimal = u >= u'0' && u <= u'9';
        if (!(decimal || (hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))))
            return std::nullopt;
    }
    bool ok = false;
    const uint code = digits.toUInt(&ok, hex ? 16 : 10);
    // Only characters XML allows in a document.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return char32_t(code);
}

}  // namespace

// In "a.b/c" the last dot is at 1 and the name starts at 4, so the dot belongs to a folder and the
// path is unchanged. ".hidden" has both at 0 and is kept too.
QString withoutLastExtension(const QString& path)
{
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= nameStart)
        return path;
    return path.left(dot);
}

// Files that differ only in extension, such as "a.jpg" and "a.mov", share one sidecar path.
QString sidecarPath(const QString& filePath)
{
    return withoutLastExtension(filePath) + QStringLiteral(".xmp");
}

// Apostrophes are left as they are, so attribute values must be written in double quotes.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        // XML cannot carry these even as references; one typed into a label would leave a file
        // no reader accepts.
        case 0xFFFE:
        case 0xFFFF: break;
        default:
            if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
                out += c;
        }
    }
    return out;
}

QString unescaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        if (c == u'&') {
            // The longest reference is a ten-digit decimal one: the ';' is looked for that far
            // only, so text of nothing but '&' stays linear.
            const qsizetype end = QStringView(text).first(std::min(text.size(), at + 13)).indexOf(u';', at + 1);
            // In "a &lt; b" the '&' is at 2 and the ';' at 5, so "lt" is looked up and reading
            // resumes at 6. Output is not read again: "&amp;lt;" becomes "&lt;", not '<'.
            if (end > at) {
                if (const auto character = characterReference(QStringView(text).mid(at + 1, end - at - 1))) {
                    const char32_t value = *character;
                    // A code above 0xFFFF becomes two UTF-16 units here, which a single QChar
                    // could not hold.
                    out += QString::fromUcs4(&value, 1);
                    at = end + 1;
                    continue;
                }
            }
        }
        // An '&' that starts no reference is copied alone and the scan moves on by one, so
        // "&&amp;" gives "&&".
        out += c;
        ++at;
    }
    return out;
}

}  // namespace ListingTagFormat
