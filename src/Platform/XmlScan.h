#pragma once

#include <QtGlobal>

#include <string_view>

// One forward look at an XML document's raw text, for the linear checks made before any reader
// parses outside text: markup is told apart and passed over as an XML reader passes over it, so
// that what a comment, a CDATA section, a processing instruction or a DOCTYPE holds is never
// taken for tags. Over bytes (UTF-8 and other ASCII-based text) or UTF-16 code units. Pure; any
// thread.
namespace XmlScan {

template <typename Char>
using Text = std::basic_string_view<Char>;

inline constexpr size_t npos = std::string_view::npos;

enum class Markup {
    startTag,     // <name …> or <name …/>
    endTag,       // </name>
    comment,      // <!-- … -->
    cdata,        // <![CDATA[ … ]]>
    instruction,  // <? … ?>
    declaration,  // <!DOCTYPE … [ … ]> and any other <!…
};

template <typename Char>
bool startsWith(Text<Char> text, size_t at, std::string_view literal)
{
    if (at > text.size() || text.size() - at < literal.size())
        return false;
    for (size_t i = 0; i < literal.size(); ++i)
        if (text[at + i] != Char(literal[i]))
            return false;
    return true;
}

// One past the first `literal` at or after `from`; npos when there is none.
template <typename Char>
size_t past(Text<Char> text, size_t from, std::string_view literal)
{
    for (size_t i = text.find(Char(literal[0]), from); i != npos; i = text.find(Char(literal[0]), i + 1))
        if (startsWith(text, i, literal))
            return i + literal.size();
    return npos;
}

// What the markup at `at` (a '<') is.
template <typename Char>
Markup markupAt(Text<Char> text, size_t at)
{
    if (startsWith(text, at, "<!--"))
        return Markup::comment;
    if (startsWith(text, at, "<![CDATA["))
        return Markup::cdata;
    if (startsWith(text, at, "<?"))
        return Markup::instruction;
    if (startsWith(text, at, "<!"))
        return Markup::declaration;
    if (startsWith(text, at, "</"))
        return Markup::endTag;
    return Markup::startTag;
}

// A declaration, with its internal subset, whose own declarations quote text that may hold ">"
// and whose comments and instructions may hold quotes and brackets.
template <typename Char>
size_t pastDeclaration(Text<Char> text, size_t from)
{
    int brackets = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const Char c = text[i];
        if (c == Char('"') || c == Char('\'')) {
            i = text.find(c, i + 1);
            if (i == npos)
                return npos;
        } else if (c == Char('<') && (startsWith(text, i, "<!--") || startsWith(text, i, "<?"))) {
            i = startsWith(text, i, "<?") ? past(text, i + 2, "?>") : past(text, i + 4, "-->");
            if (i == npos)
                return npos;
            --i;
        } else if (c == Char('[')) {
            ++brackets;
        } else if (c == Char(']')) {
            --brackets;
        } else if (c == Char('>') && brackets <= 0) {
            return i + 1;
        }
    }
    return npos;
}

// One past the end of the markup at `at` that holds no tags (a comment, CDATA section,
// instruction or declaration); npos when it does not end within the text.
template <typename Char>
size_t pastUntagged(Text<Char> text, size_t at, Markup kind)
{
    switch (kind) {
    case Markup::comment:
        return past(text, at + 4, "-->");
    case Markup::cdata:
        return past(text, at + 9, "]]>");
    case Markup::instruction:
        return past(text, at + 2, "?>");
    case Markup::declaration:
        return pastDeclaration(text, at + 2);
    case Markup::startTag:
    case Markup::endTag:
        break;
    }
    return at;
}

template <typename Char>
struct ScannedTag {
    Text<Char> name;            // as written, prefix and all
    size_t end = npos;          // the '>' that ends the tag, or a '<' outside quotes that cuts it short; npos: neither
    qsizetype attributes = 0;   // '=' outside quoted values
    bool empty = false;         // ends in "/>"
};

// The start or end tag at `at` (a '<'), read to its end outside quoted values.
template <typename Char>
ScannedTag<Char> tagAt(Text<Char> text, size_t at)
{
    ScannedTag<Char> tag;
    size_t i = at + 1 + size_t(startsWith(text, at, "</"));
    const size_t nameStart = i;
    auto endsName = [](Char c) {
        return c == Char(' ') || c == Char('\t') || c == Char('\r') || c == Char('\n') || c == Char('/') || c == Char('>') || c == Char('<');
    };
    while (i < text.size() && !endsName(text[i]))
        ++i;
    tag.name = text.substr(nameStart, i - nameStart);
    for (; i < text.size(); ++i) {
        const Char c = text[i];
        if (c == Char('>') || c == Char('<')) {
            tag.end = i;
            tag.empty = c == Char('>') && text[i - 1] == Char('/');
            return tag;
        }
        if (c == Char('=')) {
            ++tag.attributes;
        } else if (c == Char('"') || c == Char('\'')) {
            i = text.find(c, i + 1);
            if (i == npos)
                return tag;
        }
    }
    return tag;
}

}  // namespace XmlScan
