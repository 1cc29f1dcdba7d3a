#include "Platform/Gzip.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int kMaxCodeBits = 15;
constexpr int kMaxLiteralCodes = 286;
constexpr int kMaxDistanceCodes = 30;
constexpr int kFixedLiteralCodes = 288;

constexpr std::array<quint32, 256> kCrcTable = [] {
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

quint32 crc32Of(const char* data, qsizetype size)
{
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = kCrcTable[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

quint32 littleEndian32(const uchar* at)
{
    return quint32(at[0]) | quint32(at[1]) << 8 | quint32(at[2]) << 16 | quint32(at[3]) << 24;
}

// Bits of a deflate stream, least significant first. Fewer than eight are ever held, so `at`
// is always the first byte not yet taken.
struct BitStream {
    const uchar* data = nullptr;
    qsizetype size = 0;
    qsizetype at = 0;
    quint32 held = 0;
    int heldCount = 0;

    bool take(int count, int& value)
    {
        quint32 bits = held;
        while (heldCount < count) {
            if (at >= size)
                return false;
            bits |= quint32(data[at++]) << heldCount;
            heldCount += 8;
        }
        held = bits >> count;
        heldCount -= count;
        value = int(bits & ((1u << count) - 1));
        return true;
    }

    void toByteBoundary()
    {
        held = 0;
        heldCount = 0;
    }
};

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct HuffmanCode {
    std::array<quint16, kMaxCodeBits + 1> countOfLength{};
    std::vector<quint16> symbols;
};

// 0 for a complete code, above 0 for an incomplete one, below 0 for one with more codes than
// its lengths allow.
int buildCode(HuffmanCode& code, const quint8* lengths, int symbolCount)
{
    code.countOfLength.fill(0);
    code.symbols.assign(size_t(symbolCount), 0);
    for (int s = 0; s < symbolCount; ++s)
        ++code.countOfLength[lengths[s]];
    if (code.countOfLength[0] == symbolCount)
        return 0;
    int left = 1;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
        left = (left << 1) - code.countOfLength[length];
        if (left < 0)
            return left;
    }
    std::array<int, kMaxCodeBits + 1> next{};
    for (int length = 1; length < kMaxCodeBits; ++length)
        next[length + 1] = next[length] + code.countOfLength[length];
    for (int s = 0; s < symbolCount; ++s)
        if (lengths[s] != 0)
            code.symbols[size_t(next[lengths[s]]++)] = quint16(s);
    return left;
}

// The next symbol, or -1 when the bits end or name no code.
int decodeSymbol(BitStream& in, const HuffmanCode& code)
{
    int bits = 0, first = 0, index = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
        int bit = 0;
        if (!in.take(1, bit))
            return -1;
        bits |= bit;
        const int count = code.countOfLength[length];
        if (bits - count < first)
            return code.symbols[size_t(index + (bits - first))];
        index += count;
        first = (first + count) << 1;
        bits <<= 1;
    }
    return -1;
}

constexpr std::array<quint16, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<quint8, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<quint16, 30> kDistanceBase{1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<quint8, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct FixedCodes {
    HuffmanCode literals;
    HuffmanCode distances;
};

const FixedCodes& fixedCodes()
{
    static const FixedCodes codes = [] {
        FixedCodes made;
        std::array<quint8, kFixedLiteralCodes> lengths{};
        std::fill(lengths.begin(), lengths.begin() + 144, quint8(8));
        std::fill(lengths.begin() + 144, lengths.begin() + 256, quint8(9));
        std::fill(lengths.begin() + 256, lengths.begin() + 280, quint8(7));
        std::fill(lengths.begin() + 280, lengths.end(), quint8(8));
        buildCode(made.literals, lengths.data(), kFixedLiteralCodes);
        std::array<quint8, kMaxDistanceCodes> distances{};
        distances.fill(5);
        buildCode(made.distances, distances.data(), kMaxDistanceCodes);
        return made;
    }();
    return codes;
}

// The output of every member so far, grown in steps and never past the cap.
class InflatedText {
public:
    explicit InflatedText(qsizetype maxBytes) : m_maxBytes(maxBytes) {}

    qsizetype size() const { return m_size; }
    const char* data() const { return m_bytes.constData(); }

    // Room for count more bytes; false when that would pass the cap.
    bool reserve(qsizetype count)
    {
        if (count > m_maxBytes - m_size)
            return false;
        if (m_size + count > m_bytes.size())
            m_bytes.resize(std::min(m_maxBytes, std::max(m_size + count, std::max<qsizetype>(4096, m_bytes.size() * 2))));
        return true;
    }
    void append(char c) { m_bytes.data()[m_size++] = c; }
    void append(const uchar* from, qsizetype count)
    {
        std::memcpy(m_bytes.data() + m_size, from, size_t(count));
        m_size += count;
    }
    // Byte by byte: a copy may overlap the bytes it makes.
    void repeat(qsizetype distance, qsizetype count)
    {
        char* bytes = m_bytes.data();
        for (qsizetype k = 0; k < count; ++k, ++m_size)
            bytes[m_size] = bytes[m_size - distance];
    }

    QByteArray take()
    {
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
    qsizetype m_maxBytes;
};

Gzip::Error gzipDamaged(const char* detail)
{
    return Gzip::Error{Gzip::Error::Kind::damaged, QString::fromLatin1(detail)};
}

Gzip::Error gzipTooLarge(qsizetype maxBytes)
{
    return Gzip::Error{Gzip::Error::Kind::tooLarge,
                       QStringLiteral("it inflates to more than %1 MB").arg(maxBytes / (1024 * 1024))};
}

std::optional<Gzip::Error> inflateCodes(BitStream& in, InflatedText& out, qsizetype memberStart,
                                        const HuffmanCode& literals, const HuffmanCode& distances, qsizetype maxBytes)
{
    for (;;) {
        int symbol = decodeSymbol(in, literals);
        if (symbol < 0)
            return gzipDamaged("a block is cut short or holds an unknown code");
        if (symbol < 256) {
            if (!out.reserve(1))
                return gzipTooLarge(maxBytes);
            out.append(char(symbol));
            continue;
        }
        if (symbol == 256)
            return std::nullopt;
        symbol -= 257;
        if (symbol >= int(kLengthBase.size()))
            return gzipDamaged("a block holds an unknown length code");
        int extra = 0;
        if (!in.take(kLengthExtra[size_t(symbol)], extra))
            return gzipDamaged("a block is cut short");
        const qsizetype length = kLengthBase[size_t(symbol)] + extra;
        const int distanceSymbol = decodeSymbol(in, distances);
        if (distanceSymbol < 0 || distanceSymbol >= int(kDistanceBase.size()))
            return gzipDamaged("a block holds an unknown distance code");
        if (!in.take(kDistanceExtra[size_t(distanceSymbol)], extra))
            return gzipDamaged("a block is cut short");
        const qsizetype distance = kDistanceBase[size_t(distanceSymbol)] + extra;
        if (distance > out.size() - memberStart)
            return gzipDamaged("a block refers back past its start");
        if (!out.reserve(length))
            return gzipTooLarge(maxBytes);
        out.repeat(distance, length);
    }
}

std::optional<Gzip::Error> inflateStored(BitStream& in, InflatedText& out, qsizetype maxBytes)
{
    in.toByteBoundary();
    if (in.size - in.at < 4)
        return gzipDamaged("a stored block is cut short");
    const uchar* header = in.data + in.at;
    const qsizetype length = header[0] | header[1] << 8;
    if ((header[2] | header[3] << 8) != (~length & 0xFFFF))
        return gzipDamaged("a stored block's length does not check");
    in.at += 4;
    if (in.size - in.at < length)
        return gzipDamaged("a stored block is cut short");
    if (!out.reserve(length))
        return gzipTooLarge(maxBytes);
    out.append(in.data + in.at, length);
    in.at += length;
    return std::nullopt;
}

std::optional<Gzip::Error> inflateDynamic(BitStream& in, InflatedText& out, qsizetype memberStart, qsizetype maxBytes)
{
    static constexpr std::array<quint8, 19> kOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int literalCount = 0, distanceCount = 0, lengthCodeCount = 0;
    if (!in.take(5, literalCount) || !in.take(5, distanceCount) || !in.take(4, lengthCodeCount))
        return gzipDamaged("a block header is cut short");
    literalCount += 257;
    distanceCount += 1;
    lengthCodeCount += 4;
    if (literalCount > kMaxLiteralCodes || distanceCount > kMaxDistanceCodes)
        return gzipDamaged("a block names too many codes");

    std::array<quint8, kMaxLiteralCodes + kMaxDistanceCodes> lengths{};
    for (int i = 0; i < lengthCodeCount; ++i) {
        int length = 0;
        if (!in.take(3, length))
            return gzipDamaged("a block header is cut short");
        lengths[kOrder[size_t(i)]] = quint8(length);
    }
    HuffmanCode lengthCode;
    if (buildCode(lengthCode, lengths.data(), 19) != 0)
        return gzipDamaged("a block's code lengths do not form a code");

    std::fill(lengths.begin(), lengths.end(), quint8(0));
    const int total = literalCount + distanceCount;
    for (int index = 0; index < total;) {
        const int symbol = decodeSymbol(in, lengthCode);
        if (symbol < 0)
            return gzipDamaged("a block header is cut short");
        if (symbol < 16) {
            lengths[size_t(index++)] = quint8(symbol);
            continue;
        }
        quint8 repeated = 0;
        int times = 0;
        bool read = false;
        if (symbol == 16) {
            if (index == 0)
                return gzipDamaged("a block repeats a length before the first");
            repeated = lengths[size_t(index - 1)];
            read = in.take(2, times);
            times += 3;
        } else if (symbol == 17) {
            read = in.take(3, times);
            times += 3;
        } else {
            read = in.take(7, times);
            times += 11;
        }
        if (!read || index + times > total)
            return gzipDamaged("a block's code lengths run past their count");
        std::fill_n(lengths.begin() + index, times, repeated);
        index += times;
    }
    if (lengths[256] == 0)
        return gzipDamaged("a block has no end code");

    // An incomplete code is allowed only when it is a single code of one bit.
    HuffmanCode literals, distances;
    const int literalFit = buildCode(literals, lengths.data(), literalCount);
    if (literalFit < 0 || (literalFit > 0 && literalCount - literals.countOfLength[0] != 1))
        return gzipDamaged("a block's literal code is malformed");
    const int distanceFit = buildCode(distances, lengths.data() + literalCount, distanceCount);
    if (distanceFit < 0 || (distanceFit > 0 && distanceCount - distances.countOfLength[0] != 1))
        return gzipDamaged("a block's distance code is malformed");
    return inflateCodes(in, out, memberStart, literals, distances, maxBytes);
}

// One member's deflate blocks; `at` moves past them.
std::optional<Gzip::Error> inflateBlocks(const uchar* data, qsizetype size, qsizetype& at, InflatedText& out,
                                         qsizetype maxBytes)
{
    BitStream in{data, size, at};
    const qsizetype memberStart = out.size();
    for (int last = 0; !last;) {
        int type = 0;
        if (!in.take(1, last) || !in.take(2, type))
            return gzipDamaged("the data is cut short");
        std::optional<Gzip::Error> failed;
        switch (type) {
        case 0: failed = inflateStored(in, out, maxBytes); break;
        case 1:
            failed = inflateCodes(in, out, memberStart, fixedCodes().literals, fixedCodes().distances, maxBytes);
            break;
        case 2: failed = inflateDynamic(in, out, memberStart, maxBytes); break;
        default: failed = gzipDamaged("a block of an unknown type"); break;
        }
        if (failed)
            return failed;
    }
    at = in.at;
    return std::nullopt;
}

// Just past a member's header, or none when it is no gzip header.
std::optional<qsizetype> pastHeader(const uchar* data, qsizetype size, qsizetype at)
{
    enum : quint8 { kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16, kReserved = 0xE0 };
    if (size - at < 10 || data[at] != 0x1F || data[at + 1] != 0x8B || data[at + 2] != 8)
        return std::nullopt;
    const quint8 flags = data[at + 3];
    if (flags & kReserved)
        return std::nullopt;
    at += 10;
    if (flags & kExtra) {
        if (size - at < 2)
            return std::nullopt;
        const qsizetype extra = data[at] | data[at + 1] << 8;
        at += 2;
        if (size - at < extra)
            return std::nullopt;
        at += extra;
    }
    for (const quint8 text : {quint8(kName), quint8(kComment)}) {
        if (!(flags & text))
            continue;
        const auto* end = static_cast<const uchar*>(std::memchr(data + at, 0, size_t(size - at)));
        if (!end)
            return std::nullopt;
        at = (end - data) + 1;
    }
    if (flags & kHeaderCrc) {
        if (size - at < 2)
            return std::nullopt;
        at += 2;
    }
    return at;
}

}  // namespace

namespace Gzip {

bool recognises(const QByteArray& bytes)
{
    return bytes.size() >= 2 && quint8(bytes[0]) == 0x1F && quint8(bytes[1]) == 0x8B;
}

std::expected<QByteArray, Error> inflate(const QByteArray& bytes, qsizetype maxBytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    InflatedText out(maxBytes);
    qsizetype at = 0;
    do {
        const auto body = pastHeader(data, size, at);
        if (!body)
            return std::unexpected(gzipDamaged(at == 0 ? "it is not gzip data" : "bytes follow the compressed data"));
        at = *body;
        const qsizetype memberStart = out.size();
        if (auto failed = inflateBlocks(data, size, at, out, maxBytes))
            return std::unexpected(*failed);
        if (size - at < 8)
            return std::unexpected(gzipDamaged("the data is cut short"));
        const qsizetype made = out.size() - memberStart;
        if (littleEndian32(data + at) != crc32Of(out.data() + memberStart, made)
            || littleEndian32(data + at + 4) != quint32(made))
            return std::unexpected(gzipDamaged("the checksum does not match"));
        at += 8;
    } while (at < size);
    return out.take();
}

}  // namespace Gzip
