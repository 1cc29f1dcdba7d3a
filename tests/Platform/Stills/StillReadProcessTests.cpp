#include "Platform/Stills/ImageFile.h"
#include "Platform/Files/OpenedFile.h"
#include "Platform/Stills/StillReadProcess.h"
#include "support/ClickTrack.h"
#include "support/MediaFixtures.h"
#include "support/TestFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

void putBig32(QByteArray& out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xff));
}

void putLittle(QByteArray& out, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

void pngChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    putBig32(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png += typed;
    putBig32(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

// A grey PNG of that size whose pixels are all zero: a few kilobytes that inflate to side² bytes.
QByteArray inflatingPng(quint32 side)
{
    QByteArray raw;
    raw.reserve(qsizetype(side + 1) * side);
    const QByteArray row(side + 1, '\0');
    for (quint32 y = 0; y < side; ++y)
        raw += row;
    QByteArray packed(qsizetype(compressBound(uLong(raw.size()))), Qt::Uninitialized);
    uLongf packedSize = uLongf(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 9);
    packed.truncate(qsizetype(packedSize));
    QByteArray header;
    putBig32(header, side);
    putBig32(header, side);
    header.append("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", packed);
    pngChunk(png, "IEND", {});
    return png;
}

// A BMP that declares side × side in RLE8 and ends at once.
QByteArray emptyRleBmp(quint32 side)
{
    QByteArray bmp("BM");
    putLittle(bmp, 54 + 1024, 4);
    putLittle(bmp, 0, 4);
    putLittle(bmp, 54 + 1024, 4);
    putLittle(bmp, 40, 4);
    putLittle(bmp, side, 4);
    putLittle(bmp, side, 4);
    putLittle(bmp, 1, 2);
    putLittle(bmp, 8, 2);
    putLittle(bmp, 1, 4);  // RLE8
    putLittle(bmp, 0, 4);
    putLittle(bmp, 2835, 4);
    putLittle(bmp, 2835, 4);
    putLittle(bmp, 256, 4);
    putLittle(bmp, 0, 4);
    bmp += QByteArray(1024, '\0');
    return bmp;
}

QByteArray progressiveJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// The JPEG's frame declares side × side, and its scans are repeated `times` over: each pass
// refines the whole declared picture again.
QByteArray manyScanJpeg(int side, int times)
{
    QByteArray jpeg = progressiveJpeg(QSize(16, 16));
    const qsizetype frame = jpeg.indexOf("\xFF\xC2");
    const qsizetype firstScan = jpeg.indexOf("\xFF\xDA");
    if (frame < 0 || firstScan < 0)
        return {};
    jpeg[frame + 5] = char(side >> 8);
    jpeg[frame + 6] = char(side & 0xff);
    jpeg[frame + 7] = char(side >> 8);
    jpeg[frame + 8] = char(side & 0xff);
    const QByteArray scans = jpeg.mid(firstScan, jpeg.size() - 2 - firstScan);
    QByteArray out = jpeg.left(firstScan);
    for (int i = 0; i < times; ++i)
        out += scans;
    return out + "\xFF\xD9";
}

// A real JPEG behind many comment segments.
QByteArray commentedJpeg(int comments)
{
    const QByteArray jpeg = MediaFixtures::jpegBytes(QSize(64, 48));
    QByteArray out = jpeg.left(2);
    const QByteArray text(1000, 'c');
    for (int i = 0; i < comments; ++i) {
        out += "\xFF\xFE";
        out.append(char((text.size() + 2) >> 8));
        out.append(char((text.size() + 2) & 0xff));
        out += text;
    }
    return out + jpeg.mid(2);
}

// The HEIC's picture declared as side × side in its 'ispe' box, whatever it holds.
QByteArray heicDeclaring(const QByteArray& heic, quint32 side)
{
    QByteArray out = heic;
    for (qsizetype at = out.indexOf("ispe"); at >= 0; at = out.indexOf("ispe", at + 4)) {
        QByteArray sides;
        putBig32(sides, side);
        putBig32(sides, side);
        out.replace(at + 8, 8, sides);
    }
    return out;
}

class StillReadTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// While it lives, the still reader is another: a script, or a name where nothing lies.
class OtherStillReader {
public:
    explicit OtherStillReader(const QByteArray& script = {})
    {
        QString path = QStringLiteral("/nonexistent/quintara-still-read");
        if (!script.isEmpty()) {
            path = m_dir.filePath(QStringLiteral("reader"));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("#!/bin/sh\n" + script + "\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        StillReadProcess::useProgram(path);
    }
    ~OtherStillReader() { StillReadProcess::useProgram(TestFixtures::stillReadProgram()); }

private:
    QTemporaryDir m_dir{TestFixtures::scriptFolder() + QStringLiteral("/XXXXXX")};
};

}  // namespace

// A file given as a photo that is none, or that no decoder takes whole, is refused at its first
// look (the import's) and at its decoding (a film's) with the program's own words for what it
// is: its format judged by its bytes whatever its name says, before any reader decodes what it
// declares; a still cut short, which would decode with its lost part grey; text that is no SVG
// document. No reader's words ("Unknown error", an XML reader's) reach the user.
TEST_F(StillReadTest, aFileThatIsNoPhotoItTakesIsRefusedWithWhatItIs)
{
    QByteArray gif("GIF89a");
    putLittle(gif, 16384, 2);
    putLittle(gif, 16384, 2);
    gif += QByteArray("\x00\x00\x00", 3);
    QByteArray webp("RIFF");
    putLittle(webp, 22, 4);
    webp += QByteArray("WEBPVP8 ") + QByteArray(18, '\x9d');
    const QByteArray tiff = QByteArray("II*\0", 4) + QByteArray("\x08\0\0\0", 4) + QByteArray(20, '\0');
    QByteArray avif;
    putBig32(avif, 24);
    avif += QByteArray("ftypavif\0\0\0\0mif1miaf", 20) + QByteArray(40, '\0');
    const QByteArray jpegXl = QByteArray("\xFF\x0A\xFA\x7F\x01\x90", 6) + QByteArray(40, '\x11');

    const QByteArray jpeg = MediaFixtures::jpegBytes(QSize(320, 240), 6);
    QByteArray lossless = jpeg;
    lossless[lossless.indexOf("\xFF\xC0") + 1] = '\xC3';
    // A 12-bit JPEG's header: an extended frame (SOF1) whose samples are 12 bits.
    QByteArray twelveBit = jpeg;
    const qsizetype frame = twelveBit.indexOf("\xFF\xC0");
    twelveBit[frame + 1] = '\xC1';
    twelveBit[frame + 4] = 12;
    const QByteArray png = [&] {
        QFile file(MediaFixtures::writePng(path(QStringLiteral("whole.png")), QSize(64, 48)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QString clip = MediaFixtures::writeClip(path(QStringLiteral("walk.mp4")));
    ASSERT_TRUE(QFile::rename(clip, path(QStringLiteral("clip.jpg"))));
    ASSERT_TRUE(QFile::copy(ClickTrack::write(path(QStringLiteral("clicks.wav")), {.seconds = 1}), path(QStringLiteral("sound.heic"))));

    struct Case {
        QString name;
        QByteArray bytes;  // none: the file made above
        ImageError::Code code;
        QString reason;
    };
    const auto photoOf = [](const char* what) {
        return QStringLiteral("it is %1, not a JPEG, PNG or HEIC photo").arg(QLatin1String(what));
    };
    QList<Case> cases{
        {"bmp.jpg", emptyRleBmp(16384), ImageError::Code::notAnImage, photoOf("a BMP image")},
        {"gif.jpg", gif, ImageError::Code::notAnImage, photoOf("a GIF image")},
        {"ppm.heic", QByteArray("P6\n16384 16384\n255\n"), ImageError::Code::notAnImage, photoOf("a PPM image")},
        {"xpm.png", QByteArray("/* XPM */\nstatic char *x[] = {\n\"16384 16384 1 1\",\n"), ImageError::Code::notAnImage,
         photoOf("an XPM image")},
        {"webp.jpg", webp, ImageError::Code::notAnImage, photoOf("a WEBP image")},
        {"tiff.jpg", tiff, ImageError::Code::notAnImage, photoOf("a TIFF image")},
        {"avif.heic", avif, ImageError::Code::notAnImage, photoOf("an AVIF image")},
        {"jxl.jpg", jpegXl, ImageError::Code::notAnImage, photoOf("a JPEG XL image")},
        {"clip.jpg", {}, ImageError::Code::notAnImage, QStringLiteral("it is an MP4 clip, not a photo")},
        {"sound.heic", {}, ImageError::Code::notAnImage, QStringLiteral("it is a WAV sound file, not a photo")},
        {"pdf.jpg", QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n"), ImageError::Code::notAnImage,
         QStringLiteral("it is a PDF document, not a photo")},
        {"noise.jpg", QByteArray(64, '\x03'), ImageError::Code::notAnImage,
         QStringLiteral("it is no picture of a format this program reads")},
        {"page.jpg", QByteArray("<html><body><p>Our listing</p></body></html>"), ImageError::Code::notAnImage,
         QStringLiteral("it is a web page, not a picture")},
        {"broken.jpg", QByteArray("<svg xmlns='http://www.w3.org/2000/svg'>\n<g>\n</svg>"), ImageError::Code::notAnImage,
         QStringLiteral("it is no picture: its text stops being an SVG document at line 3")},
        {"lossless.jpg", lossless, ImageError::Code::decodeFailed,
         QStringLiteral("it is a lossless JPEG (SOF3), which this program does not decode")},
        {"12-bit.jpg", twelveBit, ImageError::Code::decodeFailed,
         QStringLiteral("it is a 12-bit JPEG, which this program does not decode")},
        {"cut.jpg", jpeg.left(jpeg.size() / 2), ImageError::Code::decodeFailed,
         QStringLiteral("it ends early: the file stops after %1 bytes, part way through its picture").arg(jpeg.size() / 2)},
        {"header cut.jpg", jpeg.left(200), ImageError::Code::decodeFailed,
         QStringLiteral("it ends early: the file stops after 200 bytes, part way through its picture")},
        {"cut.png", png.left(png.size() - 20), ImageError::Code::decodeFailed,
         QStringLiteral("it ends early: the file stops after %1 bytes, part way through its picture").arg(png.size() - 20)},
    };
    const QString heic = MediaFixtures::writeHeic(path(QStringLiteral("whole.heic")), QSize(64, 64));
    if (!heic.isEmpty()) {
        QFile whole(heic);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        cases.append({"cut.heic", bytes.left(bytes.size() - 100), ImageError::Code::decodeFailed,
                      QStringLiteral("it ends early: the file stops after %1 bytes, part way through its picture")
                          .arg(bytes.size() - 100)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = c.bytes.isEmpty() ? path(c.name) : write(c.name, c.bytes);
        const auto header = ImageFile::readHeader(file);
        const auto loaded = ImageFile::load(file, 400);
        ASSERT_FALSE(header.has_value());
        ASSERT_FALSE(loaded.has_value());
        for (const ImageError& error : {header.error(), loaded.error()}) {
            EXPECT_EQ(error.code, c.code);
            EXPECT_EQ(error.reason(), c.reason);
        }
    }
    // The same photos whole are taken, and a JPEG that lacks only its end marker, as some
    // writers leave it.
    for (const QByteArray& bytes : {jpeg, png, jpeg.left(jpeg.size() - 2)}) {
        const QString file = write(QStringLiteral("taken"), bytes);
        const auto header = ImageFile::readHeader(file);
        ASSERT_TRUE(header) << header.error().reason().toStdString();
        EXPECT_TRUE(ImageFile::load(file, 100));
    }
    if (!heic.isEmpty())
        EXPECT_TRUE(ImageFile::load(heic, 100));
}

// What a still declares costs the reader, never the program: each comes back refused, or as
// pixels no larger than the size asked for.
TEST_F(StillReadTest, hostileStillsAreRefusedOrComeBackAtTheSizeAsked)
{
    QList<std::pair<QString, QByteArray>> cases{
        {QStringLiteral("scans.jpg"), manyScanJpeg(2048, 120)},
        {QStringLiteral("comments.jpg"), commentedJpeg(2000)},
        {QStringLiteral("inflating.png"), inflatingPng(8192)},
        {QStringLiteral("declared.png"), QByteArray("\x89PNG\r\n\x1a\n", 8)},
    };
    const QString heic = MediaFixtures::writeHeic(path(QStringLiteral("small.heic")), QSize(64, 64));
    if (!heic.isEmpty()) {
        QFile small(heic);
        ASSERT_TRUE(small.open(QIODevice::ReadOnly));
        const QByteArray bytes = small.readAll();
        cases.append({QStringLiteral("huge.heic"), heicDeclaring(bytes, 60000)});
        cases.append({QStringLiteral("large.heic"), heicDeclaring(bytes, 12000)});
    }
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(bytes.isEmpty());
        const auto loaded = ImageFile::load(write(name, bytes), 300);
        if (loaded) {
            EXPECT_LE(std::max(loaded->width(), loaded->height()), 300);
        } else {
            EXPECT_FALSE(loaded.error().reason().isEmpty());
        }
    }
    // The comments hold a real photo, which is taken.
    const auto commented = ImageFile::load(path(QStringLiteral("comments.jpg")), 300);
    ASSERT_TRUE(commented) << commented.error().description().toStdString();
    EXPECT_EQ(commented->size(), QSize(64, 48));
}

// With the still reader named away no still is decoded at all, rather than in the program.
TEST_F(StillReadTest, namedAwayTheReaderNoStillIsDecodedInTheProgram)
{
    const QString jpeg = MediaFixtures::writeJpeg(path(QStringLiteral("away.jpg")), QSize(40, 30));
    const QString png = MediaFixtures::writePng(path(QStringLiteral("away.png")), QSize(40, 30));
    const QByteArray bytes = MediaFixtures::jpegBytes(QSize(20, 10));
    const OtherStillReader away;
    for (const QString& file : {jpeg, png}) {
        SCOPED_TRACE(file.toStdString());
        const auto header = ImageFile::readHeader(file);
        ASSERT_FALSE(header.has_value());
        EXPECT_TRUE(header.error().reason().contains(QStringLiteral("could not be started")));
        EXPECT_FALSE(ImageFile::load(file, 100).has_value());
    }
    EXPECT_FALSE(StillReadProcess::decodeBytes(bytes, 100, StillReadProcess::Formats::any).has_value());
}

// A still decoded once is kept by what the file is and the size asked: asked again it starts no
// reader, and the same name written again is another still.
TEST_F(StillReadTest, aStillDecodedOnceIsKeptByItsIdentityAndSize)
{
    const QString file = MediaFixtures::writeJpeg(path(QStringLiteral("kept.jpg")), QSize(80, 60));
    ASSERT_TRUE(ImageFile::load(file, 40));
    const qint64 started = StillReadProcess::readsStarted();
    const auto again = ImageFile::load(file, 40);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), QSize(40, 30));
    EXPECT_EQ(StillReadProcess::readsStarted(), started);

    ASSERT_TRUE(ImageFile::load(file, 20));
    EXPECT_EQ(StillReadProcess::readsStarted(), started + 1);

    MediaFixtures::writeJpeg(file, QSize(60, 80));
    const auto rewritten = ImageFile::load(file, 40);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->size(), QSize(30, 40));
    EXPECT_EQ(StillReadProcess::readsStarted(), started + 2);
}

// A still the reader's memory limit stopped on is refused again without a reading; one its
// reader failed on otherwise is read again when asked.
TEST_F(StillReadTest, aStopByTheLimitsIsRememberedAndAFailureIsNot)
{
    const QString limited = MediaFixtures::writeJpeg(path(QStringLiteral("limited.jpg")), QSize(30, 20));
    const QString crashed = MediaFixtures::writeJpeg(path(QStringLiteral("crashed.jpg")), QSize(30, 20));
    {
        const OtherStillReader outOfMemory("cat >/dev/null; exit 86");
        const auto first = ImageFile::load(limited, 100);
        ASSERT_FALSE(first.has_value());
        EXPECT_TRUE(first.error().reason().contains(QStringLiteral("more memory"))) << first.error().reason().toStdString();
    }
    {
        const OtherStillReader failing("kill -SEGV $$");
        EXPECT_FALSE(ImageFile::load(crashed, 100).has_value());
    }
    const qint64 started = StillReadProcess::readsStarted();
    const auto again = ImageFile::load(limited, 100);
    ASSERT_FALSE(again.has_value());
    EXPECT_TRUE(again.error().reason().contains(QStringLiteral("more memory")));
    EXPECT_EQ(StillReadProcess::readsStarted(), started);
    EXPECT_TRUE(ImageFile::load(crashed, 100).has_value());
}

// A still replaced between the program's open and the reader's is not taken for the one opened.
TEST_F(StillReadTest, aStillReplacedWhileItIsReadIsRefused)
{
    const QString file = MediaFixtures::writeJpeg(path(QStringLiteral("swap.jpg")), QSize(30, 20));
    auto opened = OpenedFile::open(file);
    ASSERT_TRUE(opened);
    QFile::remove(file);
    MediaFixtures::writeJpeg(file, QSize(30, 20));
    const auto decoded = StillReadProcess::decode(*opened, 100, StillReadProcess::Formats::photos);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_TRUE(decoded.error().reason().contains(QStringLiteral("changed")));
}
