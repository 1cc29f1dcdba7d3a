#include "Platform/Xmp/XmpReferences.h"

#include "Platform/XmlScan.h"

namespace {

bool xmlAllowsCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Rewrites the references in text[from, to) into `out`, which holds the text up to `flushed`.
void rewriteReferences(std::string_view text, size_t from, size_t to, std::string& out, size_t& flushed)
{
    for (size_t amp = text.find('&', from); amp < to; amp = text.find('&', amp + 1)) {
        if (!XmlScan::startsWith(text, amp, "&#x"))
            continue;
        char32_t value = 0;
        size_t at = amp + 3;
        for (int digit; at < to && (digit = hexDigit(text[at])) >= 0; ++at)
            value = value > 0x10FFFF ? value : value * 16 + char32_t(digit);
        if (at == amp + 3 || at >= to || text[at] != ';' || !xmlAllowsCharacter(value))
            continue;  // not a reference the toolkit could read right in any form
        out.append(text.substr(flushed, amp - flushed));
        out += "&#" + std::to_string(quint32(value)) + ';';
        flushed = at + 1;
        amp = at;
    }
}

// The text of a CDATA section as escaped text, which means the same.
void escapeCdata(std::string_view content, std::string& out)
{
    for (const char c : content) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
}

}  // namespace

namespace XmpReferences {

std::optional<std::string> decimal(std::string_view packet)
{
    // The markup of a wide packet is ASCII with NULs between: its first characters show it.
    if (packet.substr(0, 4).find('\0') != packet.npos)
        return std::nullopt;
    std::string out;
    size_t flushed = 0;
    for (size_t at = 0; at < packet.size();) {
        const size_t markup = packet.find('<', at);
        rewriteReferences(packet, at, markup == packet.npos ? packet.size() : markup, out, flushed);
        if (markup == packet.npos)
            break;
        const XmlScan::Markup kind = XmlScan::markupAt(packet, markup);
        if (kind == XmlScan::Markup::startTag || kind == XmlScan::Markup::endTag) {
            at = markup + 1;
            continue;
        }
        const size_t end = XmlScan::pastUntagged(packet, markup, kind);
        at = end == packet.npos ? packet.size() : end;
        constexpr size_t open = sizeof "<![CDATA[" - 1, close = sizeof "]]>" - 1;
        if (kind == XmlScan::Markup::cdata && end != packet.npos) {
            const std::string_view content = packet.substr(markup + open, end - close - markup - open);
            if (content.find("&#x") != content.npos) {
                out.append(packet.substr(flushed, markup - flushed));
                escapeCdata(content, out);
                flushed = end;
            }
        }
    }
    if (flushed == 0)
        return std::nullopt;
    out.append(packet.substr(flushed));
    return out;
}

}  // namespace XmpReferences
