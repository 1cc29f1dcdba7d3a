#include "Platform/StillSniff.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The file's bytes a block at a time, read forward: a walk that skips within the block it holds
// reads nothing more, so a file of a million small chunks costs one read a block.
class LayoutBytes {
public:
    LayoutBytes(const StillSniff::ByteReader& read, qint64 size) : m_read(read), m_size(size) {}

    qint64 size() const { return m_size; }

    // The byte at `at`, or -1 past the end (or where the file cannot be read).
    int at(qint64 at)
    {
        if (at < 0 || at >= m_size)
            return -1;
        if (at < m_start || at >= m_start + m_held) {
            m_start = at;
            m_held = std::max<qint64>(m_read(at, m_block.data(), m_block.size()), 0);
            if (m_held == 0)
                return -1;
        }
        return uchar(m_block[at - m_start]);
    }

    // A big-endian number of `count` bytes at `at`, or none when the file stops before it ends.
    std::optional<quint64> big(qint64 at, int count)
    {
        quint64 value = 0;
        for (int i = 0; i < count; ++i) {
            const int b = this->at(at + i);
            if (b < 0)
                return std::nullopt;
            value = value << 8 | quint64(b);
        }
        return value;
    }

private:
    static constexpr qsizetype kBlock = 64 * 1024;
    const StillSniff::ByteReader& m_read;
    const qint64 m_size;
    QByteArray m_block{kBlock, Qt::Uninitialized};
    qint64 m_start = 0;
    qint64 m_held = 0;
};

bool layoutIsJpegFrame(int marker)
{
    return (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) || marker == 0xF7;
}

// The segments that may follow a scan's coded data: the picture's end, another scan and the
// tables before it, a restart interval, a line count, a comment or application data, and the
// frames of a hierarchical picture.
bool layoutFollowsScan(int marker)
{
    return marker == 0xD9 || marker == 0xDA || (marker >= 0xDB && marker <= 0xDF) || (marker >= 0xE0 && marker <= 0xEF)
        || marker == 0xFE || (marker >= 0xC0 && marker <= 0xCF);
}

// Segments by their lengths; after each scan header, its coded data byte by byte to the marker
// that ends it. The file is whole when its end-of-picture marker comes. What is no JPEG layout
// (bytes between segments that are no marker) is left to the decoder, which has words for it.
StillSniff::Layout jpegLayout(LayoutBytes& bytes)
{
    StillSniff::Layout layout;
    const auto early = [&layout] {
        layout.endsEarly = true;
        return layout;
    };
    qint64 at = 2;
    for (;;) {
        const int lead = bytes.at(at);
        if (lead < 0)
            return early();
        if (lead != 0xFF)
            return layout;
        const int marker = bytes.at(at + 1);
        if (marker < 0)
            return early();
        if (marker == 0xFF) {
            ++at;  // fill bytes
            continue;
        }
        if (marker == 0xD9)
            return layout;
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const auto length = bytes.big(at + 2, 2);
        if (!length || at + 2 + qint64(*length) > bytes.size())
            return early();
        if (*length < 2)
            return layout;
        if (layoutIsJpegFrame(marker) && layout.jpegFrame == 0) {
            layout.jpegFrame = marker;
            layout.jpegPrecision = std::max(bytes.at(at + 4), 0);
        }
        at += 2 + qint64(*length);
        if (marker != 0xDA)
            continue;
        layout.pastFirstScan = true;
        // Coded data: a 0xFF is followed by a stuffed zero, a restart marker or fill, else by
        // the marker of the segment that follows a scan; any other is damage within the data,
        // which the decoder passes over.
        for (;; ++at) {
            const int b = bytes.at(at);
            const int next = b == 0xFF ? bytes.at(at + 1) : 0;
            if (b < 0 || next < 0)
                return early();
            if (b != 0xFF || next == 0xFF)
                continue;
            if (layoutFollowsScan(next))
                break;
            ++at;
        }
    }
}

// Chunks by their lengths, to the one that ends the picture.
StillSniff::Layout pngLayout(LayoutBytes& bytes)
{
    StillSniff::Layout layout;
    for (qint64 at = 8;;) {
        const auto length = bytes.big(at, 4);
        const auto type = bytes.big(at + 4, 4);
        if (!length || !type || at + 12 + qint64(*length) > bytes.size()) {
            layout.endsEarly = true;
            return layout;
        }
        if (*length > 0x7FFFFFFF || *type == 0x49454E44)  // past what a chunk may be, or 'IEND'
            return layout;
        at += 12 + qint64(*length);
    }
}

// Boxes by their sizes, to the file's end.
StillSniff::Layout boxLayout(LayoutBytes& bytes)
{
    StillSniff::Layout layout;
    for (qint64 at = 0; at < bytes.size();) {
        const auto small = bytes.big(at, 4);
        if (!small || at + 8 > bytes.size()) {
            layout.endsEarly = true;
            return layout;
        }
        quint64 boxSize = *small;
        if (boxSize == 0)  // to the end of the file
            return layout;
        if (boxSize == 1) {
            const auto large = bytes.big(at + 8, 8);
            if (!large) {
                layout.endsEarly = true;
                return layout;
            }
            boxSize = *large;
        }
        if (boxSize < 8 || boxSize > quint64(std::numeric_limits<qint64>::max()))
            return layout;
        if (qint64(boxSize) > bytes.size() - at) {
            layout.endsEarly = true;
            return layout;
        }
        at += qint64(boxSize);
    }
    return layout;
}

}  // namespace

namespace StillSniff {

Layout layout(QByteArrayView format, const ByteReader& read, qint64 size)
{
    LayoutBytes bytes(read, size);
    if (format == "jpeg")
        return jpegLayout(bytes);
    if (format == "png")
        return pngLayout(bytes);
    if (format == "heif" || format == "avif")
        return boxLayout(bytes);
    return {};
}

}  // namespace StillSniff
