#include "Platform/StillSniff.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

QByteArray written(QSize size, const char* format, bool progressive = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

}  // namespace

// The size a picture's header declares, read as the image readers would read it, for every
// format a page's picture comes in; a header cut short or of another format declares none.
TEST(StillSniff, readsTheDeclaredSizeOfEachRasterFormat)
{
    const QSize size(37, 21);
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray format;
    } cases[] = {
        {"jpeg", written(size, "jpeg"), "jpeg"},
        {"progressive jpeg", written(size, "jpeg", true), "jpeg"},
        {"png", written(size, "png"), "png"},
        {"bmp", written(size, "bmp"), "bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StillSniff::Sniffed found = StillSniff::sniff(c.bytes);
        EXPECT_EQ(found.format, c.format);
        EXPECT_EQ(found.declared, size);
        EXPECT_FALSE(StillSniff::sniff(QByteArrayView(c.bytes).first(12)).declared.isValid());
    }
    QByteArray gif("GIF89a\x25\x00\x15\x00\x00\x00\x00", 13);
    EXPECT_EQ(StillSniff::sniff(gif).declared, size);
    EXPECT_TRUE(StillSniff::sniff("<svg xmlns='http://www.w3.org/2000/svg'/>").format.isEmpty());
    // A JPEG of many segments before its frame is walked by their lengths to the frame.
    const QByteArray jpeg = written(size, "jpeg");
    QByteArray commented = jpeg.left(2);
    for (int i = 0; i < 1000; ++i)
        commented += QByteArray("\xFF\xFE\x00\x05" "abc", 7);
    EXPECT_EQ(StillSniff::sniff(commented + jpeg.mid(2)).declared, size);
}

// A photo is whole when its last segment or chunk ends in the file, whatever its coding or what
// it carries (a thumbnail's own end, bytes after its end); cut anywhere short of that, it ends
// early, since its decoder would fill the rest grey.
TEST(StillSniff, aPhotoCutShortAnywhereEndsEarly)
{
    const QSize size(37, 21);
    const QByteArray jpeg = written(size, "jpeg");
    const QByteArray thumbnail = written(QSize(8, 8), "jpeg");
    const QByteArray exif = QByteArray("Exif\0\0", 6) + thumbnail;
    QByteArray withThumbnail = jpeg.left(2) + "\xFF\xE1";
    withThumbnail.append(char((exif.size() + 2) >> 8));
    withThumbnail.append(char((exif.size() + 2) & 0xff));
    withThumbnail += exif + jpeg.mid(2);
    // A byte of the coded data damaged into what reads as a marker no segment has.
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    const qsizetype data = scan + 2 + (uchar(jpeg[scan + 2]) << 8 | uchar(jpeg[scan + 3]));
    const QByteArray damaged = jpeg.left(data + 4) + QByteArray("\xFF\x05", 2) + jpeg.mid(data + 4);
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray format;
        qsizetype trailing;  // bytes after the picture's end, which the walk does not need
    } cases[] = {
        {"baseline jpeg", jpeg, "jpeg", 0},
        {"progressive jpeg", written(size, "jpeg", true), "jpeg", 0},
        {"jpeg with a thumbnail", withThumbnail, "jpeg", 0},
        {"jpeg and bytes after it", jpeg + QByteArray(30, '\0'), "jpeg", 30},
        {"jpeg damaged in its data", damaged, "jpeg", 0},
        {"png", written(size, "png"), "png", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layoutOf = [&](qsizetype length) {
            const QByteArray bytes = c.bytes.left(length);
            const StillSniff::ByteReader read = [&bytes](qint64 offset, char* data, qint64 count) {
                const qint64 n = std::clamp<qint64>(bytes.size() - offset, 0, count);
                std::memcpy(data, bytes.constData() + offset, size_t(n));
                return n;
            };
            return StillSniff::layout(c.format, read, bytes.size());
        };
        const StillSniff::Layout whole = layoutOf(c.bytes.size());
        EXPECT_FALSE(whole.endsEarly);
        if (c.format == "jpeg")
            EXPECT_TRUE(whole.jpegFrame == 0xC0 || whole.jpegFrame == 0xC2) << whole.jpegFrame;
        EXPECT_FALSE(layoutOf(c.bytes.size() - c.trailing).endsEarly);
        for (qsizetype cut = 8; cut < c.bytes.size() - c.trailing; ++cut)
            ASSERT_TRUE(layoutOf(cut).endsEarly) << "cut after " << cut << " of " << c.bytes.size();
    }
}

// What a file refused as a photo is, told by its first bytes alone, whatever its name.
TEST(StillSniff, judgesWhatAFileIsByItsFirstBytes)
{
    const auto box = [](const QByteArray& list) {
        QByteArray b;
        const int size = int(8 + list.size());
        b.append(char(0)).append(char(0)).append(char(0)).append(char(size));
        return b + "ftyp" + list;
    };
    // A valid HEIC may list many brands before its own, past the first few hundred bytes.
    const auto longBox = [](const QByteArray& list) {
        const int size = int(8 + list.size());
        return QByteArray(1, char(0)) + char(0) + char(size >> 8) + char(size & 0xFF) + "ftyp" + list;
    };
    const QByteArray manyBrands = QByteArray("iso8\0\0\0\0", 8) + QByteArray("iso8").repeated(70) + "mif1heic";
    using StillSniff::Family;
    const struct {
        const char* name;
        QByteArray head;
        Family family;
        const char* what;
    } cases[] = {
        {"jpeg", written(QSize(4, 4), "jpeg"), Family::photo, "a JPEG photo"},
        {"heic", box(QByteArray("heic\0\0\0\0mif1heic", 16)), Family::photo, "a HEIC photo"},
        {"heic of 70 brands before its own", longBox(manyBrands), Family::photo, "a HEIC photo"},
        {"heic of 1,100 brands before its own, past the bytes first judged",
         longBox(QByteArray("iso8\0\0\0\0", 8) + QByteArray("iso8").repeated(1100) + "mif1heic"), Family::photo,
         "a HEIC photo"},
        {"avif", box(QByteArray("avif\0\0\0\0mif1miaf", 16)), Family::picture, "an AVIF image"},
        {"iPhone clip", box(QByteArray("qt  \0\0\0\0qt  ", 12)), Family::clip, "a MOV clip"},
        {"mp4", box(QByteArray("isom\0\0\2\0isomiso2avc1mp41", 24)), Family::clip, "an MP4 clip"},
        {"m4a", box(QByteArray("M4A \0\0\0\0M4A isom", 16)), Family::sound, "an M4A sound file"},
        {"mkv", QByteArray("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01matroska"), Family::clip, "an MKV clip"},
        {"avi", QByteArray("RIFF\x10\0\0\0AVI LIST", 16), Family::clip, "an AVI clip"},
        {"mp3", QByteArray("ID3\x04\0\0\0\0\0\0", 10), Family::sound, "an MP3 sound file"},
        {"bare ac-3", QByteArray("\x0B\x77\x4C\x1F\x34\x40\xE1", 7), Family::sound, "an AC-3 sound file"},
        {"bare e-ac-3", QByteArray("\x0B\x77\x02\xFF\x3F\x86\xFF", 7), Family::sound, "an E-AC-3 sound file"},
        {"bare dts", QByteArray("\x7F\xFE\x80\x01\xFC\x3C", 6), Family::sound, "a DTS sound file"},
        {"bare truehd", QByteArray("\x00\x00\x00\x00\xF8\x72\x6F\xBA\x00", 9), Family::sound, "a Dolby TrueHD sound file"},
        {"big-endian tiff", QByteArray("MM\0*\0\0\0\x08", 8), Family::picture, "a TIFF image"},
        {"jpeg xl container", QByteArray("\0\0\0\x0CJXL \r\n\x87\n", 12), Family::picture, "a JPEG XL image"},
        {"svg", QByteArray("\xEF\xBB\xBF\n  <svg/>"), Family::text, ""},
        {"white space past the bytes judged", QByteArray(StillSniff::kJudgedBytes, ' '), Family::text, ""},
        {"nothing known", QByteArray("MM and more"), Family::unknown, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As the still reader judges a file: its first bytes, and an 'ftyp' box longer than those whole.
        const QByteArray head = c.head.left(StillSniff::kJudgedBytes);
        const StillSniff::Judged judged = StillSniff::judge(c.head.left(StillSniff::judgedBytesFor(head)));
        EXPECT_EQ(judged.family, c.family);
        EXPECT_EQ(judged.what, QString::fromLatin1(c.what));
    }
}
