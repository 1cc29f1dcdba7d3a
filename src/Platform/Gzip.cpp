#include "Platform/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

Gzip::Error gzipDamaged(const QString& detail)
{
    return Gzip::Error{Gzip::Error::Kind::damaged, detail, {}};
}

Gzip::Error gzipTooLarge(qsizetype maxBytes)
{
    return Gzip::Error{Gzip::Error::Kind::tooLarge,
                       QStringLiteral("it inflates to more than %1 MB").arg(maxBytes / (1024 * 1024)), {}};
}

// zlib's own words for the damage it found, in ours where we had them.
Gzip::Error zlibDamage(const z_stream& stream)
{
    const char* message = stream.msg ? stream.msg : "";
    if (std::strcmp(message, "incorrect data check") == 0 || std::strcmp(message, "incorrect length check") == 0)
        return gzipDamaged(QStringLiteral("the checksum does not match"));
    if (!*message)
        return gzipDamaged(QStringLiteral("the data is damaged"));
    return gzipDamaged(QStringLiteral("the data is damaged (%1)").arg(QString::fromLatin1(message)));
}

// Frees zlib's state on every way out.
struct InflateStream {
    z_stream stream{};
    bool open = false;
    ~InflateStream()
    {
        if (open)
            inflateEnd(&stream);
    }
};

}  // namespace

namespace Gzip {

bool recognises(QByteArrayView bytes)
{
    return bytes.size() >= 2 && quint8(bytes[0]) == 0x1F && quint8(bytes[1]) == 0x8B;
}

std::expected<QByteArray, Error> inflate(QByteArrayView bytes, qsizetype maxBytes, Framing framing)
{
    const bool gzip = framing == Framing::gzip;
    if (gzip && !recognises(bytes))
        return std::unexpected(gzipDamaged(QStringLiteral("it is not gzip data")));
    maxBytes = std::max<qsizetype>(maxBytes, 0);

    InflateStream in;
    // For gzip, 16 on top of the window size: its header and trailer rather than zlib's.
    if (inflateInit2(&in.stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
        return std::unexpected(gzipDamaged(QStringLiteral("the inflater could not start")));
    in.open = true;

    const auto* data = reinterpret_cast<const Bytef*>(bytes.constData());
    qsizetype taken = 0;
    // One byte past the cap is room enough to learn that the cap is passed.
    const qsizetype limit = maxBytes + qsizetype(maxBytes < std::numeric_limits<qsizetype>::max());
    QByteArray out;
    qsizetype made = 0;
    // A failure keeps what came out before it, up to the cap.
    auto failed = [&](Error error) {
        out.truncate(std::min(made, maxBytes));
        error.inflated = std::move(out);
        return std::unexpected(std::move(error));
    };
    for (;;) {
        if (made == out.size()) {
            // Grown as the output grows, never to the cap up front: most inputs are small.
            const qsizetype grown = std::max<qsizetype>(64 * 1024, out.size() * 2);
            out.resize(std::min(limit, grown));
        }
        // zlib counts in unsigned ints: large inputs are handed over in steps.
        constexpr qsizetype kStep = 1 << 30;
        if (in.stream.avail_in == 0 && taken < bytes.size()) {
            in.stream.next_in = const_cast<Bytef*>(data + taken);
            in.stream.avail_in = uInt(std::min(kStep, bytes.size() - taken));
            taken += in.stream.avail_in;
        }
        in.stream.next_out = reinterpret_cast<Bytef*>(out.data() + made);
        in.stream.avail_out = uInt(std::min(kStep, out.size() - made));
        const uInt room = in.stream.avail_out;
        const int status = ::inflate(&in.stream, Z_NO_FLUSH);
        made += room - in.stream.avail_out;
        if (made > maxBytes)
            return failed(gzipTooLarge(maxBytes));

        if (status == Z_STREAM_END) {
            const qsizetype left = qsizetype(in.stream.avail_in) + (bytes.size() - taken);
            if (left == 0)
                break;
            // Another member follows, as gzip itself writes an appended file; anything else is
            // refused rather than dropped.
            const qsizetype next = bytes.size() - left;
            if (!gzip || !recognises(bytes.sliced(next, std::min<qsizetype>(left, 2))))
                return failed(gzipDamaged(QStringLiteral("bytes follow the compressed data")));
            if (inflateReset(&in.stream) != Z_OK)
                return failed(zlibDamage(in.stream));
            continue;
        }
        if (status == Z_BUF_ERROR && in.stream.avail_in == 0 && taken == bytes.size() && made < out.size())
            return failed(gzipDamaged(QStringLiteral("the data is cut short")));
        if (status != Z_OK && status != Z_BUF_ERROR)
            return failed(zlibDamage(in.stream));
    }
    out.truncate(made);
    return out;
}

}  // namespace Gzip
