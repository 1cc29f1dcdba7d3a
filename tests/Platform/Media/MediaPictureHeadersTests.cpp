/*
 * Builds small VP9, JPEG and ProRes headers byte by byte and checks which picture size, if any,
 * the header readers take from them. A bit writer makes the VP9 frames and byte strings make the
 * rest, so no encoder or media file is needed. The single test runs a table of packets through the
 * matching reader, where an empty optional means that no size may be reported.
 */
#include "Platform/Media/MediaPictureHeaders.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Writes fields most significant bit first, as the headers are read.
class BitWriter {
public:
    BitWriter& put(uint32_t value, int count)
    {
        // Takes the highest of the count bits first and starts a new zero byte at each multiple of
        // eight, so only the one bits need setting. Putting 2 in 2 bits writes 1, then 0.
        for (int i = count - 1; i >= 0; --i) {
            if (m_bits % 8 == 0)
                m_bytes.append('\0');
            if ((value >> i) & 1)
                m_bytes[m_bits / 8] = char(m_bytes[m_bits / 8] | (0x80 >> (m_bits % 8)));
            ++m_bits;
        }
        return *this;
    }
    // Zero bytes follow the fields, so a whole header is not also the end of the buffer.
    QByteArray bytes() const { return m_bytes + QByteArray(8, '\0'); }

private:
    QByteArray m_bytes;
    int m_bits = 0;
};

// A VP9 frame header of profile 0 up to its size.
QByteArray vp9Key(int width, int height)
{
    return BitWriter().put(2, 2).put(0, 2).put(0, 1).put(0, 1).put(1, 1).put(0, 1).put(0x498342, 24)
        .put(1, 3).put(0, 1)  // BT.709, studio range
        .put(uint32_t(width - 1), 16).put(uint32_t(height - 1), 16).bytes();
}
QByteArray vp9Inter(std::optional<QSize> ownSize)
{
    // After three reference indexes, a single 1 bit takes the size from the first reference. Three
    // 0 bits decline all of them, and an explicit size follows, each side stored less one.
    BitWriter bits;
    bits.put(2, 2).put(0, 2).put(0, 1).put(1, 1).put(1, 1).put(0, 1).put(0, 2).put(1, 8);
    for (int i = 0; i < 3; ++i)
        bits.put(uint32_t(i), 3).put(0, 1);
    if (!ownSize)
        return bits.put(1, 1).bytes();
    return bits.put(0, 3).put(uint32_t(ownSize->width() - 1), 16).put(uint32_t(ownSize->height() - 1), 16).bytes();
}
QByteArray superframe(const QList<QByteArray>& frames)
{
    // The low three bits hold the frame count less one, so two frames give 0xC9. The same byte
    // closes the index, where a reader starting from the end finds it. Sizes are little-endian.
    const uint8_t marker = uint8_t(0xC0 | (1 << 3) | (frames.size() - 1));  // two bytes a size
    QByteArray whole = frames.join();
    whole.append(char(marker));
    for (const QByteArray& frame : frames)
        whole.append(char(frame.size() & 0xFF)).append(char(frame.size() >> 8));
    whole.append(char(marker));
    return whole;
}

QByteArray jpegSegment(uint8_t marker, const QByteArray& body)
{
    // The length counts its own two bytes but not the marker before it.
    const int length = int(body.size()) + 2;
    return QByteArray("\xFF") + char(marker) + char(length >> 8) + char(length & 0xFF) + body;
}
QByteArray jpegStartOfFrame(int width, int height)
{
    // Height comes before width, both big-endian.
    return jpegSegment(0xC0, QByteArray(1, 8) + char(height >> 8) + char(height & 0xFF) + char(width >> 8)
                                 + char(width & 0xFF) + QByteArray(1, 1) + QByteArray(3, 1));
}

}  // namespace

// The sizes the frame headers declare, read where a decoder reads them and nowhere else: a
// thumbnail's header inside a JPEG's tags, a VP9 frame sized by its reference, or a header
// cut short declare nothing; a VP9 inter frame may declare a size of its own, and a superframe
// declares the largest of its frames'.
TEST(MediaPictureHeaders, sizesAreReadFromEachCodecsOwnHeader)
{
    struct Case {
        const char* name;
        std::optional<QSize> (*read)(const uint8_t*, int);
        QByteArray bytes;
        std::optional<QSize> size;
    };
    // The thumbnail is larger than the real picture, so a reader that searched for the marker
    // instead of skipping the segment would report 8000 × 8000. The explicit length keeps the two
    // zero bytes after Exif.
    const QByteArray exifThumbnail = jpegSegment(0xE1, QByteArray("Exif\0\0", 6) + jpegStartOfFrame(8000, 8000));
    // The scan holds a stuffed FF 00 and a restart marker FF D0, neither of which ends it.
    const QByteArray scan = jpegSegment(0xDA, QByteArray(10, 1)) + QByteArray("\x12\xFF\x00\x34\xFF\xD0\x56", 7);
    // Width lies at bytes 16 and 17 (0x0780 is 1920) and height at 18 and 19, so the case cut to
    // 18 bytes keeps the width and loses the height.
    QByteArray prores = QByteArray(4, '\0') + "icpf" + QByteArray(8, '\0') + QByteArray("\x07\x80\x04\x38", 4);
    prores.append(QByteArray(8, '\0'));
    const QList<Case> cases = {
        {"a VP9 key frame", &MediaPictureHeaders::vp9Size, vp9Key(1920, 1080), QSize(1920, 1080)},
        {"a VP9 inter frame of its own size", &MediaPictureHeaders::vp9Size, vp9Inter(QSize(8192, 8192)), QSize(8192, 8192)},
        {"a VP9 inter frame of its reference's size", &MediaPictureHeaders::vp9Size, vp9Inter(std::nullopt), std::nullopt},
        {"a VP9 superframe", &MediaPictureHeaders::vp9Size, superframe({vp9Inter(std::nullopt), vp9Key(4096, 64)}), QSize(4096, 64)},
        {"a VP9 key frame cut short", &MediaPictureHeaders::vp9Size, vp9Key(640, 480).left(6), std::nullopt},
        {"a JPEG behind a thumbnail in its tags", &MediaPictureHeaders::mjpegSize,
         QByteArray("\xFF\xD8", 2) + exifThumbnail + jpegStartOfFrame(640, 480) + scan + "\xFF\xD9", QSize(640, 480)},
        {"two fields of JPEG", &MediaPictureHeaders::mjpegSize,
         QByteArray("\xFF\xD8", 2) + jpegStartOfFrame(720, 240) + scan + "\xFF\xD9\xFF\xD8" + jpegStartOfFrame(720, 4000)
             + scan + "\xFF\xD9",
         QSize(720, 4000)},
        {"a JPEG without its frame header", &MediaPictureHeaders::mjpegSize, QByteArray("\xFF\xD8", 2) + scan, std::nullopt},
        {"a ProRes frame", &MediaPictureHeaders::proresSize, prores, QSize(1920, 1080)},
        {"a ProRes frame cut short", &MediaPictureHeaders::proresSize, prores.left(18), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(reinterpret_cast<const uint8_t*>(c.bytes.constData()), int(c.bytes.size())), c.size);
    }
}
