#include "Platform/Xmp/StillXmpCheck.h"

#include "Platform/Gzip.h"
#include "Platform/Xmp/XmpCrowding.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string_view>

namespace StillXmpCheck {

namespace {

enum class StillVerdict { fine, crowded, tooLong, tooMany, tooMuchText };

// Reads up to `count` bytes at `offset` into `data`; fewer only at the end, -1 on failure.
using ByteReader = std::function<qint64(qint64 offset, char* data, qint64 count)>;

constexpr qint64 kStillChunkBytes = 256 * 1024;
// Packets in one still beyond this are none a camera or editor writes (a photo holds one, with a
// few more in its previews), and each costs the library a parse.
constexpr int kStillMaxPackets = 1024;

// One source's bytes with every NUL left out, so that a packet in UTF-16 or UTF-32 reads as the
// ASCII its markup is; looks for an element named (under any prefix) xmpmeta, xapmeta or RDF,
// which the toolkit starts from, and counts each such element to its end.
class StillPacketScan {
public:
    StillPacketScan(ByteReader read, qsizetype& cost) : m_read(std::move(read)), m_cost(cost) {}

    StillVerdict run()
    {
        qsizetype at = 0;
        bool inName = false;
        qsizetype localStart = 0;  // where the name after '<' or its last ':' begins
        for (;;) {
            if (at == m_text.size()) {
                // Only the name being read is kept, and only while it can still be one looked for.
                const qsizetype keep = inName && at - localStart <= 7 ? localStart - 1 : at;
                m_text.remove(0, keep);
                at -= keep;
                localStart -= keep;
                if (!fill(m_text.size() + kStillChunkBytes))
                    return StillVerdict::fine;
            }
            if (!inName) {
                const auto* next = static_cast<const char*>(std::memchr(m_text.constData() + at, '<', size_t(m_text.size() - at)));
                if (!next) {
                    at = m_text.size();
                    continue;
                }
                at = next - m_text.constData();
            }
            const char c = m_text.at(at);
            if (c == '<') {
                inName = true;
                localStart = at + 1;
            } else if (inName && c == ':') {
                localStart = at + 1;
            } else if (inName && std::strchr(" \t\r\n/>", c)) {
                inName = false;
                const std::string_view local(m_text.constData() + localStart, size_t(at - localStart));
                if (local == "RDF" || local == "xmpmeta" || local == "xapmeta") {
                    if (++m_packets > kStillMaxPackets)
                        return StillVerdict::tooMany;
                    const qsizetype start = localStart - 1;
                    m_text[start] = '<';  // the element as the toolkit sees it, whatever its prefix
                    const auto counted = countElement(start);
                    if (counted.verdict != StillVerdict::fine)
                        return counted.verdict;
                    at = start + counted.length;
                    continue;
                }
            } else if (inName && std::strchr("<=\"'", c)) {
                inName = false;
            }
            ++at;
        }
    }

private:
    struct Counted {
        StillVerdict verdict = StillVerdict::fine;
        qsizetype length = 0;
    };

    // Counts the element at `start`, reading on (and counting again, each time over twice the
    // text, so the whole stays linear) until it closes, the source ends or it is too long.
    Counted countElement(qsizetype start)
    {
        for (qsizetype want = 4096;; want *= 2) {
            fill(start + want);
            qsizetype cost = m_cost;
            const qsizetype available = std::min(m_text.size() - start, qsizetype(Xmp::kMaxPacketBytes));
            const auto reach = XmpCrowding::count(m_text.constData() + start, available, cost, true);
            if (cost > XmpCrowding::kBudget)
                return {StillVerdict::crowded, 0};
            const bool ended = m_text.size() - start < want;  // the source gave all it has
            if (reach.closed || ended) {
                m_cost = cost;
                return {StillVerdict::fine, std::max<qsizetype>(reach.length, 1)};
            }
            if (available >= Xmp::kMaxPacketBytes)
                return {StillVerdict::tooLong, 0};
        }
    }

    // Reads on until the text holds `size` bytes; false when the source has nothing more.
    bool fill(qsizetype size)
    {
        bool grew = false;
        char chunk[16 * 1024];
        while (m_text.size() < size && !m_ended) {
            const qint64 got = m_read(m_offset, chunk, qint64(sizeof chunk));
            if (got <= 0) {
                m_ended = true;
                break;
            }
            m_offset += got;
            const qsizetype before = m_text.size();
            for (const char *from = chunk, *end = chunk + got; from < end;) {
                const auto* nul = static_cast<const char*>(std::memchr(from, '\0', size_t(end - from)));
                const char* to = nul ? nul : end;
                m_text.append(from, to - from);
                from = to + 1;
            }
            grew = grew || m_text.size() > before;
        }
        return grew;
    }

    ByteReader m_read;
    qsizetype& m_cost;
    QByteArray m_text;
    qint64 m_offset = 0;
    bool m_ended = false;
    int m_packets = 0;
};

ByteReader memoryReader(const QByteArray& bytes)
{
    return [&bytes](qint64 offset, char* data, qint64 count) -> qint64 {
        const qint64 n = std::clamp<qint64>(bytes.size() - offset, 0, count);
        std::memcpy(data, bytes.constData() + offset, size_t(n));
        return n;
    };
}

// Exiv2 inflates a PNG's compressed text to at most this much and gives up on a larger one.
constexpr qsizetype kPngInflatedTextBytes = 128 * 1024;
// All the compressed text of a PNG inflated: real ones hold a few profiles.
constexpr qsizetype kPngAllInflatedBytes = 32 * 1024 * 1024;
// A text chunk longer than this is not a real PNG's.
constexpr qint64 kPngTextChunkBytes = 4 * Xmp::kMaxPacketBytes;

// The compressed text as far as it inflates within what Exiv2 reads: a stream that is damaged or
// inflates past the bound is still looked through as far as it went.
QByteArray inflatedPngText(const char* data, qsizetype size)
{
    if (size <= 0)
        return {};
    auto inflated = Gzip::inflate(QByteArrayView(data, size), kPngInflatedTextBytes, Gzip::Framing::zlib);
    return inflated ? std::move(*inflated) : std::move(inflated.error().inflated);
}

// The bytes an ImageMagick raw profile holds: a line naming it, its length, then hex digits.
QByteArray unhexedPngProfile(const QByteArray& text)
{
    QByteArray out;
    const qsizetype line = text.indexOf('\n', 1);
    if (line < 0)
        return out;
    qsizetype at = line;
    while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    int high = -1;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        const int nibble = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (nibble < 0)
            continue;
        if (high < 0) {
            high = nibble;
        } else {
            out.append(char(high * 16 + nibble));
            high = -1;
        }
    }
    return out;
}

quint32 bigEndian32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
}

// The text chunks of a PNG as Exiv2 reads them: inflated when compressed, unhexed when a raw
// profile (which may hold Exif, and its Exif an XMP packet).
StillVerdict checkPngText(const OpenedFile& file, qsizetype& cost)
{
    char head[8];
    if (file.readAt(0, head, 8) != 8 || std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0)
        return StillVerdict::fine;
    qsizetype inflated = 0;
    // Chunk headers come from blocks read ahead: a PNG may hold millions of empty chunks.
    QByteArray block;
    qint64 blockAt = 0;
    for (qint64 at = 8; at + 12 <= file.size();) {
        if (at < blockAt || at + 8 > blockAt + block.size()) {
            block.resize(64 * 1024);
            const qint64 got = file.readAt(at, block.data(), block.size());
            block.truncate(std::max<qint64>(got, 0));
            blockAt = at;
            if (block.size() < 8)
                break;
        }
        const char* header = block.constData() + (at - blockAt);
        const qint64 length = bigEndian32(header);
        const std::string_view type(header + 4, 4);
        at += 12 + length;
        const bool compressed = type == "zTXt" || type == "iTXt";
        if (!compressed && type != "tEXt")
            continue;
        if (length > kPngTextChunkBytes)
            return StillVerdict::tooLong;
        QByteArray data(length, Qt::Uninitialized);
        if (file.readAt(at - 4 - length, data.data(), length) != length)
            break;
        const qsizetype keyEnd = data.indexOf('\0');
        if (keyEnd < 0)
            continue;
        const QByteArray key = data.left(keyEnd);
        QByteArray text;
        if (type == "zTXt") {
            text = inflatedPngText(data.constData() + keyEnd + 2, data.size() - keyEnd - 2);
        } else if (type == "iTXt") {
            if (data.size() < keyEnd + 3 || data[keyEnd + 1] != 1)
                continue;  // uncompressed: read as it stands in the file
            const qsizetype language = data.indexOf('\0', keyEnd + 3);
            const qsizetype translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
            if (translated < 0)
                continue;
            text = inflatedPngText(data.constData() + translated + 1, data.size() - translated - 1);
        } else if (key.startsWith("Raw profile type")) {
            text = data.mid(keyEnd + 1);
        } else {
            continue;
        }
        inflated += compressed ? text.size() : 0;
        if (inflated > kPngAllInflatedBytes)
            return StillVerdict::tooMuchText;
        const QByteArray unhexed = key.startsWith("Raw profile type") ? unhexedPngProfile(text) : QByteArray();
        for (const QByteArray* bytes : std::initializer_list<const QByteArray*>{&text, &unhexed})
            if (const auto verdict = StillPacketScan(memoryReader(*bytes), cost).run(); verdict != StillVerdict::fine)
                return verdict;
    }
    return StillVerdict::fine;
}

}  // namespace

std::expected<void, ImageError> check(const OpenedFile& file)
{
    qsizetype cost = 0;
    const ByteReader fromFile = [&file](qint64 offset, char* data, qint64 count) { return file.readAt(offset, data, count); };
    StillVerdict verdict = StillPacketScan(fromFile, cost).run();
    if (verdict == StillVerdict::fine)
        verdict = checkPngText(file, cost);
    switch (verdict) {
    case StillVerdict::fine:
        return {};
    case StillVerdict::crowded:
        return std::unexpected(ImageError{ImageError::Code::tooLarge, file.path(), QStringLiteral("the XMP packet holds too many properties")});
    case StillVerdict::tooLong:
        return std::unexpected(ImageError{ImageError::Code::tooLarge, file.path(), QStringLiteral("the XMP packet is too large")});
    case StillVerdict::tooMany:
        return std::unexpected(ImageError{ImageError::Code::tooLarge, file.path(), QStringLiteral("the image holds too many XMP packets")});
    case StillVerdict::tooMuchText:
        return std::unexpected(ImageError{ImageError::Code::tooLarge, file.path(), QStringLiteral("the image holds too much compressed text")});
    }
    return {};
}

}  // namespace StillXmpCheck
