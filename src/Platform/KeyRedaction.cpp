#include "Platform/KeyRedaction.h"

#include <QByteArray>

#include <cstring>

namespace KeyRedaction {

namespace {

// Longest first, so "proxy-authorization" is not read as "authorization" after a stray prefix.
constexpr const char* kHeaders[] = {"proxy-authorization", "x-goog-api-key", "authorization", "xi-api-key",
                                    "x-api-key", "api-key", "api_key"};
constexpr const char* kSchemes[] = {"key", "bearer", "basic", "token", "digest"};
constexpr const char kHeaderName[] = "key header";
constexpr const char kKey[] = "[key]";
constexpr std::size_t kLongToken = 32;
constexpr std::size_t kPrefixedToken = 12;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameChar(char c) { return isLetter(c) || isDigit(c) || c == '-' || c == '_'; }
bool isTokenChar(char c) { return isNameChar(c) || c == ':'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isQuote(char c) { return c == '"' || c == '\''; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// True when text[at…] spells word (lower case), in any case.
bool spells(const char* text, std::size_t length, std::size_t at, const char* word)
{
    const std::size_t size = std::strlen(word);
    if (length - at < size)
        return false;
    for (std::size_t i = 0; i < size; ++i)
        if (lower(text[at + i]) != word[i])
            return false;
    return true;
}

bool isUuid(const char* token, std::size_t size)
{
    if (size != 36)
        return false;
    for (std::size_t i = 0; i < size; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? token[i] != '-' : !isHex(token[i]))
            return false;
    }
    return true;
}

bool looksLikeKey(const char* token, std::size_t size)
{
    if (size >= kPrefixedToken && token[0] == 's' && token[1] == 'k' && (token[2] == '-' || token[2] == '_'))
        return true;
    if (size < kLongToken || isUuid(token, size))
        return false;
    bool letter = false;
    bool digit = false;
    for (std::size_t i = 0; i < size; ++i) {
        letter = letter || isLetter(token[i]);
        digit = digit || isDigit(token[i]);
    }
    return letter && digit;
}

// A web address's run: "://" before `at`, back to the blank or quote the run starts after.
bool inWebAddress(const char* text, std::size_t at)
{
    for (std::size_t i = at; i >= 3; --i) {
        const char c = text[i - 1];
        if (isBlank(c) || isQuote(c) || c == '\r' || c == '\n' || (static_cast<unsigned char>(c) & 0x80))
            return false;
        if (c == '/' && text[i - 2] == '/' && text[i - 3] == ':')
            return true;
    }
    return false;
}

// Extensions after a file's name: ".mov", ".tar.gz"; each of one to five letters and digits, with a
// letter, so a token's next piece (a signed token's ".eyJ…") is not taken for one.
bool extensionsFollow(const char* text, std::size_t length, std::size_t at)
{
    bool any = false;
    while (at < length && text[at] == '.') {
        std::size_t end = at + 1;
        bool letter = false;
        while (end < length && (isLetter(text[end]) || isDigit(text[end]))) {
            letter = letter || isLetter(text[end]);
            ++end;
        }
        if (end - at - 1 < 1 || end - at - 1 > 5 || !letter)
            return false;
        any = true;
        at = end;
    }
    return any && (at == length || !isTokenChar(text[at]));
}

// A token that is a file's name on this machine, or a folder's on its path, however long and mixed:
// one before its extension, one after a "/" of a path (not of a web address), one in the quotes
// “…” this program names files in. A camera's or a phone's names mix letters and digits at length.
bool namesAFile(const char* text, std::size_t length, std::size_t start, std::size_t end)
{
    static constexpr char kOpening[] = "\xE2\x80\x9C";
    static constexpr char kClosing[] = "\xE2\x80\x9D";
    if (start >= 3 && std::memcmp(text + start - 3, kOpening, 3) == 0 && length - end >= 3
        && std::memcmp(text + end, kClosing, 3) == 0)
        return true;
    if (inWebAddress(text, start))
        return false;
    return (start > 0 && text[start - 1] == '/') || extensionsFollow(text, length, end);
}

// A header value ends at a blank, a quote or the punctuation that closes a field around it.
bool endsValue(char c)
{
    return isBlank(c) || isQuote(c) || c == '\r' || c == '\n' || c == ',' || c == ';' || c == '}' || c == ']'
        || c == ')' || c == '<' || c == '&';
}

class Writer {
public:
    Writer(char* out, std::size_t capacity) : m_out(out), m_capacity(capacity) {}

    void put(const char* text, std::size_t size)
    {
        for (std::size_t i = 0; i < size && m_used + 1 < m_capacity; ++i)
            m_out[m_used++] = text[i];
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    std::size_t finish()
    {
        if (m_capacity > 0)
            m_out[m_used] = '\0';
        return m_used;
    }

private:
    char* m_out;
    std::size_t m_capacity;
    std::size_t m_used = 0;
};

// At a header's name: writes its redacted form and answers where the text goes on.
std::size_t redactHeader(const char* text, std::size_t length, std::size_t at, std::size_t nameSize, Writer& out)
{
    out.put(kHeaderName);
    std::size_t i = at + nameSize;
    std::size_t j = i;
    while (j < length && (isBlank(text[j]) || isQuote(text[j])))
        ++j;
    if (j >= length || (text[j] != ':' && text[j] != '='))
        return i;
    ++j;
    while (j < length && (isBlank(text[j]) || isQuote(text[j])))
        ++j;
    out.put(text + i, j - i);
    for (const char* scheme : kSchemes) {
        const std::size_t size = std::strlen(scheme);
        if (spells(text, length, j, scheme) && j + size < length && isBlank(text[j + size])) {
            j += size;
            while (j < length && isBlank(text[j]))
                ++j;
            break;
        }
    }
    std::size_t end = j;
    while (end < length && !endsValue(text[end]))
        ++end;
    if (end > j)
        out.put(kKey);
    return end;
}

}  // namespace

std::size_t redact(const char* text, std::size_t length, char* out, std::size_t capacity) noexcept
{
    Writer writer(out, capacity);
    std::size_t i = 0;
    while (i < length) {
        const bool boundary = i == 0 || !isTokenChar(text[i - 1]);
        if (!boundary || !isTokenChar(text[i])) {
            writer.put(text + i, 1);
            ++i;
            continue;
        }
        bool header = false;
        for (const char* name : kHeaders) {
            const std::size_t size = std::strlen(name);
            if (spells(text, length, i, name) && (i + size == length || !isNameChar(text[i + size]))) {
                i = redactHeader(text, length, i, size, writer);
                header = true;
                break;
            }
        }
        if (header)
            continue;
        std::size_t end = i;
        while (end < length && isTokenChar(text[end]))
            ++end;
        if (looksLikeKey(text + i, end - i) && !namesAFile(text, length, i, end))
            writer.put(kKey);
        else
            writer.put(text + i, end - i);
        i = end;
    }
    return writer.finish();
}

QString redact(const QString& text, const QString& knownKey)
{
    const QByteArray bytes = text.toUtf8();
    // "[key]" for a one-character value is the largest growth: five bytes for one.
    QByteArray redacted(bytes.size() * 5 + 16, Qt::Uninitialized);
    const std::size_t size = redact(bytes.constData(), std::size_t(bytes.size()), redacted.data(),
                                    std::size_t(redacted.size()));
    redacted.truncate(qsizetype(size));
    QString result = QString::fromUtf8(redacted);
    // After the rule, so a key it has already taken out is not marked twice.
    if (const QString key = knownKey.trimmed(); !key.isEmpty())
        result.replace(key, QString::fromLatin1(kKey));
    return result;
}

}  // namespace KeyRedaction
