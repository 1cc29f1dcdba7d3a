/*
 * Finds the picture size that a compressed sample states in its own headers, without decoding it.
 * ProRes is read at fixed offsets, MJPEG is walked from marker to marker, and MPEG-2 and MPEG-4
 * share one search for start codes. VP9 splits a superframe by its index, then reads each frame
 * with the same bit reader that serves the MPEG-4 layer header. Where a sample states several
 * sizes, largerPicture merges them. No state outlives a call, and an empty optional means that no
 * usable size was read.
 */
#include "Platform/Media/MediaPictureHeaders.h"

#include <algorithm>
#include <cstring>

namespace MediaPictureHeaders {

namespace {

// Reads bits most significant first; past the end it reads zeros and says so.
class PictureHeaderBits {
public:
    PictureHeaderBits(const uint8_t* data, int size) : m_data(data), m_bits(qint64(std::max(size, 0)) * 8) {}

    // A count above 32 serves only to skip: the older bits are shifted out of the value, while the
    // position still moves on by the full count. The MPEG-4 reader passes over 79 bits this way.
    uint32_t read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value <<= 1;
            if (m_at >= m_bits) {
                m_over = true;
                continue;
            }
            value |= (m_data[m_at >> 3] >> (7 - (m_at & 7))) & 1;
            ++m_at;
        }
        return value;
    }
    // Stays set once a read has run past the end, so one check after the last field covers the
    // fields before it too.
    bool over() const { return m_over; }

private:
    const uint8_t* m_data;
    qint64 m_bits;
    qint64 m_at = 0;
    bool m_over = false;
};

// Two bytes, most significant first: 07 80 gives 1920. Nothing is checked here, so the caller must
// have made sure that both bytes lie within the sample.
int pictureHeaderWord(const uint8_t* at)
{
    return (at[0] << 8) | at[1];
}

// Takes the larger of each side on its own, so the answer may be a size that no single picture
// had: 1920 × 1080 and 1080 × 1920 give 1920 × 1920.
QSize largerPicture(std::optional<QSize> a, QSize b)
{
    return a ? QSize(std::max(a->width(), b.width()), std::max(a->height(), b.height())) : b;
}

bool isJpegStartOfFrame(uint8_t marker)
{
    // SOF0 to SOF15, less DHT, JPG and DAC, which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isJpegLoneMarker(uint8_t marker)
{
    // Stuffing, TEM, the restart markers, SOI and EOI stand alone.
    return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
}

// Moves past the colour fields, whose length must be exact because the size is read after them. In
// YUV they take 4 bits for profile 0 (3 + 1) and 8 for profile 3 (1 + 3 + 1 + 3).
void skipVp9ColorConfig(PictureHeaderBits& bits, int profile)
{
    if (profile >= 2)
        bits.read(1);
    const bool rgb = bits.read(3) == 7;
    if (!rgb) {
        bits.read(1);
        if (profile == 1 || profile == 3)
            bits.read(3);
    } else if (profile == 1 || profile == 3) {
        bits.read(1);
    }
}

std::optional<QSize> vp9FrameSize(const uint8_t* data, int size)
{
    PictureHeaderBits bits(data, size);
    if (bits.read(2) != 2)
        return std::nullopt;
    // The low bit of the profile comes first: a 0 followed by a 1 is profile 2.
    int profile = int(bits.read(1));
    profile |= int(bits.read(1)) << 1;
    // Profile 3 has a reserved bit after it. When that is set the sum is 4, which the check below
    // turns away.
    if (profile == 3)
        profile += int(bits.read(1));
    if (profile > 3 || bits.read(1))  // reserved, or a frame shown again
        return std::nullopt;
    const bool key = bits.read(1) == 0;
    const bool shown = bits.read(1);
    const bool resilient = bits.read(1);
    const auto frameSize = [&]() -> std::optional<QSize> {
        // Sides are stored less one, so 1919 stands for 1920 and a side of zero cannot be written.
        const int width = int(bits.read(16)) + 1;
        const int height = int(bits.read(16)) + 1;
        return bits.over() ? std::nullopt : std::optional<QSize>(QSize(width, height));
    };
    constexpr uint32_t kSyncCode = 0x498342;
    if (key) {
        if (bits.read(24) != kSyncCode)
            return std::nullopt;
        skipVp9ColorConfig(bits, profile);
        return frameSize();
    }
    // A shown frame carries no intra-only bit; reading one for it would shift the fields that
    // follow.
    const bool intraOnly = shown ? false : bits.read(1);
    if (!resilient)
        bits.read(2);
    if (intraOnly) {
        if (bits.read(24) != kSyncCode)
            return std::nullopt;
        if (profile > 0)
            skipVp9ColorConfig(bits, profile);
        bits.read(8);
        return frameSize();
    }
    // What is left is an inter frame: eight refresh flags, then four bits for each of its three
    // references.
    bits.read(8);
    for (int i = 0; i < 3; ++i)
        bits.read(4);
    for (int i = 0; i < 3; ++i)
        if (bits.read(1))  // the size of a reference, already read with that frame
            return std::nullopt;
    return frameSize();
}

// Starts at the byte after the layer's start code. Optional fields stand before the size, so each
// must be passed at its exact length or width and height are read from the wrong bits.
std::optional<QSize> mpeg4LayerSize(const uint8_t* data, int size)
{
    PictureHeaderBits bits(data, size);
    bits.read(1 + 8);
    int version = 1;
    if (bits.read(1)) {
        version = int(bits.read(4));
        bits.read(3);
    }
    if (bits.read(4) == 15)
        bits.read(16);
    if (bits.read(1)) {
        bits.read(3);
        if (bits.read(1))
            bits.read(15 + 1 + 15 + 1 + 15 + 1 + 3 + 11 + 1 + 15 + 1);
    }
    const uint32_t shape = bits.read(2);
    if (shape == 3 && version != 1)
        bits.read(4);
    bits.read(1);
    const uint32_t resolution = bits.read(16);
    bits.read(1);
    if (resolution == 0)
        return std::nullopt;
    if (bits.read(1)) {
        // The fixed increment takes as many bits as the numbers below the resolution need: 30000
        // takes 15, as 2 to the 15th is 32768. A resolution of 1 still takes one bit.
        int incrementBits = 1;
        while (incrementBits < 16 && (uint32_t(1) << incrementBits) < resolution)
            ++incrementBits;
        bits.read(incrementBits);
    }
    if (shape != 0)  // only rectangular layers state a size
        return std::nullopt;
    bits.read(1);
    const int width = int(bits.read(13));
    bits.read(1);
    const int height = int(bits.read(13));
    if (bits.over() || width == 0 || height == 0)
        return std::nullopt;
    return QSize(width, height);
}

// Calls `found` with the place of the 01 of each start code (00 00 01) in a sample that has more
// than `after` bytes past it.
template <typename Found>
void forEachStartCode(const uint8_t* data, int size, int after, Found found)
{
    int at = 0;
    while (at + 4 <= size) {
        // Looks for the 01 and then back at the two bytes before it, so a start code is found
        // however many zeros lead up to it.
        const void* next = std::memchr(data + at, 0x01, size_t(size - at));
        if (!next)
            break;
        const int one = int(static_cast<const uint8_t*>(next) - data);
        at = one + 1;
        // The bound on `after` lets `found` read up to data[one + after] without a check of its
        // own.
        if (one >= 2 && one + after < size && data[one - 1] == 0 && data[one - 2] == 0)
            found(one);
    }
}

}  // namespace

std::optional<QSize> proresSize(const uint8_t* data, int size)
{
    // Frame size, "icpf", then the frame header: its size, version, creator, width, height.
    if (size < 20 || std::memcmp(data + 4, "icpf", 4) != 0)
        return std::nullopt;
    const int width = pictureHeaderWord(data + 16);
    const int height = pictureHeaderWord(data + 18);
    if (width == 0 || height == 0)
        return std::nullopt;
    return QSize(width, height);
}

std::optional<QSize> mjpegSize(const uint8_t* data, int size)
{
    std::optional<QSize> largest;
    int at = 0;
    while (at + 1 < size) {
        const void* next = std::memchr(data + at, 0xFF, size_t(size - at));
        if (!next)
            break;
        at = int(static_cast<const uint8_t*>(next) - data);
        if (at + 1 >= size)
            break;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill
            // Moves on by one byte only, since the second FF may be the one that begins the
            // marker.
            ++at;
            continue;
        }
        if (isJpegLoneMarker(marker)) {
            at += 2;
            continue;
        }
        // A segment and its length; the entropy-coded data after a scan header is met byte by
        // byte, as the decoder meets it.
        if (at + 4 > size)
            break;
        const int length = pictureHeaderWord(data + at + 2);
        // A length no segment has: a decoder looks on for the next marker, and so does this.
        if (length < 2) {
            at += 2;
            continue;
        }
        // After the length come one byte of precision, then the height, then the width, which ends
        // at the ninth byte from the marker.
        if (isJpegStartOfFrame(marker) && at + 9 <= size) {
            const int height = pictureHeaderWord(data + at + 5);
            const int width = pictureHeaderWord(data + at + 7);
            if (width > 0 && height > 0)
                largest = largerPicture(largest, QSize(width, height));
        }
        // The length counts its own two bytes but not the marker's, hence the 2. Jumping the whole
        // segment keeps the frame header of a thumbnail stored inside one from being counted.
        at += 2 + length;
    }
    return largest;
}

std::optional<QSize> vp9Size(const uint8_t* data, int size)
{
    if (size <= 0)
        return std::nullopt;
    // A superframe ends in an index of its frames' sizes, its marker byte at both ends.
    const uint8_t marker = data[size - 1];
    // The marker's low three bits give the frames less one and the next two the bytes per size
    // less one: C9 means two frames with two-byte sizes, an index of 2 + 2 × 2 = 6 bytes.
    if ((marker & 0xE0) == 0xC0) {
        const int frames = (marker & 7) + 1;
        const int bytes = ((marker >> 3) & 3) + 1;
        const int indexSize = 2 + bytes * frames;
        if (size >= indexSize && data[size - indexSize] == marker) {
            std::optional<QSize> largest;
            const uint8_t* entry = data + size - indexSize + 1;
            qint64 offset = 0;
            const qint64 framesEnd = size - indexSize;
            for (int i = 0; i < frames; ++i, entry += bytes) {
                qint64 frameSize = 0;
                for (int b = 0; b < bytes; ++b)
                    frameSize |= qint64(entry[b]) << (8 * b);
                // A size of zero, or one that would run into the index, ends the walk; what was
                // found before it still counts.
                if (frameSize <= 0 || offset + frameSize > framesEnd)
                    break;
                if (auto found = vp9FrameSize(data + offset, int(frameSize)))
                    largest = largerPicture(largest, *found);
                offset += frameSize;
            }
            return largest;
        }
    }
    // Without the same marker at the index's start, the last byte is ordinary frame data and the
    // sample is one frame.
    return vp9FrameSize(data, size);
}

std::optional<QSize> mpeg4Size(const uint8_t* data, int size)
{
    std::optional<QSize> largest;
    forEachStartCode(data, size, 1, [&](int one) {
        // A video object layer's: 0x20 to 0x2F.
        if ((data[one + 1] & 0xF0) != 0x20)
            return;
        if (auto found = mpeg4LayerSize(data + one + 2, size - one - 2))
            largest = largerPicture(largest, *found);
    });
    return largest;
}

std::optional<QSize> mpeg2Size(const uint8_t* data, int size)
{
    constexpr uint8_t kSequenceHeader = 0xB3;
    constexpr uint8_t kExtension = 0xB5;
    constexpr int kSequenceExtension = 1;
    std::optional<QSize> largest;
    std::optional<QSize> sequence;  // the last sequence header's, awaiting its extension
    // Runs when the next header comes, when the extension has been applied and at the end, so a
    // sequence with no extension, as in MPEG-1, counts too. Emptiness is tested only here because
    // a width of 4096 reads as 0 until its upper bits arrive.
    const auto keep = [&] {
        if (sequence && !sequence->isEmpty())
            largest = largerPicture(largest, *sequence);
        sequence.reset();
    };
    forEachStartCode(data, size, 4, [&](int one) {
        const uint8_t* body = data + one + 2;
        if (data[one + 1] == kSequenceHeader) {
            keep();
            sequence = QSize((body[0] << 4) | (body[1] >> 4), ((body[1] & 0x0F) << 8) | body[2]);
        } else if (data[one + 1] == kExtension && sequence && (body[0] >> 4) == kSequenceExtension) {
            // Two more bits on top of the header's twelve for each side: a width of 7680 comes as
            // 3584 in the header and 1 here, and 3584 + 4096 is 7680.
            const int wider = ((body[1] & 0x01) << 1) | (body[2] >> 7);
            const int taller = (body[2] >> 5) & 0x03;
            sequence = QSize(sequence->width() | (wider << 12), sequence->height() | (taller << 12));
            keep();
        }
    });
    keep();
    return largest;
}

}  // namespace MediaPictureHeaders
