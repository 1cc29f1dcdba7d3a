/*
 * Writes small pictures into a temporary folder and checks what ImageFile makes of them: header
 * facts, upright pictures scaled down, JPEG bytes, drawn SVGs and typed errors. Ordinary pictures
 * come from the shared fixtures, while the helpers here build the PNG headers and plain files that
 * those would not. The JPEG fixtures are half red and half blue, so where each colour lands shows
 * whether the stored orientation was applied.
 */
#include "Platform/Stills/ImageFile.h"
#include "support/MediaFixtures.h"
#include "support/SvgFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Ranges and not an exact colour, since JPEG coding and scaling shift the values a little.
bool isRedPixel(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

bool isBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

// The CRC-32 that PNG puts after each chunk, worked out bit by bit. It covers the chunk's type and
// data but not its length field, so callers pass just those.
quint32 pngChunkCrc(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (char ch : bytes) {
        // Without the cast a byte above 0x7f would be sign-extended where char is signed, and flip
        // the upper bits too.
        crc ^= quint8(ch);
        // The term in brackets is all ones when the low bit is set and zero when it is not, so the
        // polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(QByteArray& out, quint32 v)
{
    // The highest byte goes first, as PNG wants it: 70000 is written as 00 01 11 70.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xff));
}

// A PNG that claims the given size and holds no pixel data at all.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray ihdr("IHDR");
    putBigEndian(ihdr, width);
    putBigEndian(ihdr, height);
    ihdr.append("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length counts the data alone: two sizes of 4 bytes and the 5 bytes after them, without
    // the 4 of the type.
    putBigEndian(png, 13);
    png += ihdr;
    putBigEndian(png, pngChunkCrc(ihdr));
    // A chunk without data still has its length of 0, its type and a checksum, here taken over the
    // type alone.
    for (const char* empty : {"IDAT", "IEND"}) {
        putBigEndian(png, 0);
        png.append(empty);
        putBigEndian(png, pngChunkCrc(empty));
    }
    return png;
}

class ImageFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        // An ASSERT cannot stand here, as it returns without a value and this function gives back
        // a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Each test runs on a fixture of its own, so names can repeat between tests; the folder goes
    // when the fixture does.
    QTemporaryDir m_dir;
};

TEST_F(ImageFileTest, headerGivesStoredSizeAndOrientation)
{
    for (int orientation = 0; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString file = MediaFixtures::writeJpeg(path(QStringLiteral("o%1.jpg").arg(orientation)), QSize(40, 30), orientation);
        const auto header = ImageFile::readHeader(file);
        ASSERT_TRUE(header) << header.error().description().toStdString();
        EXPECT_EQ(header->pixelSize, QSize(40, 30));
        // EXIF orientations run from 1 to 8, so the fixture made with 0 has to read as 1, upright.
        EXPECT_EQ(header->orientation, std::max(1, orientation));
        // Orientations 5 to 8 swap the sides, so 40 by 30 is shown as 30 by 40.
        EXPECT_EQ(header->orientedSize(), orientation > 4 ? QSize(30, 40) : QSize(40, 30));
    }
}

TEST_F(ImageFileTest, loadsDownsampledAndUpright)
{
    const QString turned = MediaFixtures::writeJpeg(path(QStringLiteral("turned.jpg")), QSize(400, 300), 6);
    const auto small = ImageFile::load(turned, 100);
    ASSERT_TRUE(small);
    // The bound holds for the longer side after turning: 400 by 300 becomes 300 by 400, and a
    // quarter of that is 75 by 100.
    ASSERT_EQ(small->size(), QSize(75, 100));
    // Stored left half red; turned a quarter clockwise for display, red is on top.
    EXPECT_TRUE(isRedPixel(small->pixel(37, 10)));
    EXPECT_TRUE(isBlue(small->pixel(37, 90)));

    // A bound larger than the picture does not enlarge it.
    EXPECT_EQ(ImageFile::load(turned, 8000)->size(), QSize(300, 400));

    const QString upsideDown = MediaFixtures::writeJpeg(path(QStringLiteral("flipped.jpg")), QSize(400, 300), 3);
    const auto flipped = ImageFile::load(upsideDown, 200);
    ASSERT_EQ(flipped->size(), QSize(200, 150));
    // Orientation 3 is a half turn, so the red left half ends up on the right.
    EXPECT_TRUE(isBlue(flipped->pixel(10, 75)));
    EXPECT_TRUE(isRedPixel(flipped->pixel(190, 75)));

    const QString png = MediaFixtures::writePng(path(QStringLiteral("p.png")), QSize(64, 48));
    EXPECT_EQ(ImageFile::load(png, 32)->size(), QSize(32, 24));
    EXPECT_EQ(ImageFile::readHeader(png)->pixelSize, QSize(64, 48));
}

TEST_F(ImageFileTest, heicLoadsThroughLibheif)
{
    const QString heic = MediaFixtures::writeHeic(path(QStringLiteral("h.heic")), QSize(64, 48));
    if (heic.isEmpty())
        GTEST_SKIP() << "no HEVC encoder to make the fixture";
    EXPECT_EQ(ImageFile::readHeader(heic)->orientedSize(), QSize(64, 48));
    const auto image = ImageFile::load(heic, 32);
    ASSERT_TRUE(image) << image.error().description().toStdString();
    EXPECT_EQ(image->size(), QSize(32, 24));
    // The middle is yellow: high in red and green, low in blue.
    const QColor middle = image->pixelColor(16, 12);
    EXPECT_GT(middle.red(), 200);
    EXPECT_GT(middle.green(), 200);
    EXPECT_LT(middle.blue(), 60);
}

TEST_F(ImageFileTest, failuresAreTyped)
{
    const QString text = write(QStringLiteral("notes.jpg"), "not a picture");
    EXPECT_EQ(ImageFile::load(text, 100).error().code, ImageError::Code::notAnImage);
    EXPECT_EQ(ImageFile::readHeader(text).error().code, ImageError::Code::notAnImage);
    EXPECT_EQ(ImageFile::load(path(QStringLiteral("missing.png")), 100).error().code, ImageError::Code::openFailed);
    // The same file gave notAnImage above, so a bound of 0 has to be refused before the content is
    // judged.
    EXPECT_EQ(ImageFile::load(text, 0).error().code, ImageError::Code::invalidRequest);
}

// Absurd sizes are refused from the header, before any pixel buffer exists.
TEST_F(ImageFileTest, absurdDimensionsAreRefused)
{
    // The first has a side too long but only 700,000 pixels; the second has shorter sides and 3.6
    // billion pixels.
    const struct {
        quint32 width, height;
    } cases[] = {{70000, 10}, {60000, 60000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QString file = write(QStringLiteral("huge%1.png").arg(c.width), pngClaiming(c.width, c.height));
        const auto loaded = ImageFile::load(file, 100);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().code, ImageError::Code::tooLarge);
    }
}

TEST_F(ImageFileTest, encodesJpegAtTheGivenQuality)
{
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    // A varied picture is needed, since a flat one would take nearly the same space at either
    // quality. The factors keep red and green within a byte, at most 252 and 235.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    const auto low = ImageFile::encodeJpeg(image, 10);
    const auto high = ImageFile::encodeJpeg(image, 95);
    ASSERT_TRUE(low && high);
    EXPECT_TRUE(high->startsWith("\xff\xd8"));
    EXPECT_LT(low->size(), high->size());

    // JPEG has no alpha, and a transparent premultiplied pixel is all zeros, so merely dropping
    // the alpha would leave black.
    QImage clear(16, 16, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    const QImage decoded = QImage::fromData(*ImageFile::encodeJpeg(clear, 90), "jpeg");
    EXPECT_GT(qGray(decoded.pixel(8, 8)), 245) << "transparent pixels are flattened onto white";
    EXPECT_FALSE(ImageFile::encodeJpeg(QImage(), 90));
}

TEST_F(ImageFileTest, rasterisesSvgWithinBounds)
{
    QFile svg(MediaFixtures::writeSvg(path(QStringLiteral("logo.svg")), QSize(200, 100)));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray bytes = svg.readAll();

    // The last argument allows growing past the drawing's own size: with a bound of 400 the 200 by
    // 100 drawing stays as it is without it, and becomes 400 by 200 with it.
    EXPECT_EQ(ImageFile::rasterizeSvg(bytes, 50, false)->size(), QSize(50, 25));
    EXPECT_EQ(ImageFile::rasterizeSvg(bytes, 400, false)->size(), QSize(200, 100));
    EXPECT_EQ(ImageFile::rasterizeSvg(bytes, 400, true)->size(), QSize(400, 200));
    EXPECT_EQ(ImageFile::rasterizeSvg("<not svg", 50, false).error().code, ImageError::Code::notAnImage);
    EXPECT_EQ(ImageFile::rasterizeSvg(bytes, 0, false).error().code, ImageError::Code::invalidRequest);
    EXPECT_EQ(ImageFile::rasterizeSvg(bytes, 1 << 20, true).error().code, ImageError::Code::invalidRequest);
}

// Qt's readers take any file that starts like XML for an SVG, whatever its name, and would draw
// the pictures it names.
TEST_F(ImageFileTest, anSvgFoundByContentIsDrawnOnlyWhenSelfContained)
{
    const QString secret = MediaFixtures::writePng(path(QStringLiteral("secret.png")), QSize(20, 20), Qt::red);
    for (const SvgFixtures::Shape& shape : SvgFixtures::outsidePictureShapes(secret)) {
        const QString photo = write(QStringLiteral("photo.jpg"), shape.bytes);
        const auto loaded = ImageFile::load(photo, 100);
        ASSERT_FALSE(loaded.has_value()) << shape.name;
        EXPECT_EQ(loaded.error().code, ImageError::Code::notSelfContained) << shape.name;
        // The error names the file that was asked for, not the picture it points at.
        EXPECT_EQ(loaded.error().path, photo) << shape.name;
        EXPECT_FALSE(ImageFile::readHeader(photo).has_value()) << shape.name;
    }

    QFile picture(secret);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // Here the picture's bytes sit inside the SVG, which is also gzipped and named as a PNG; none
    // of this may keep it from being drawn.
    const QString inlined = write(QStringLiteral("inline.png"), SvgFixtures::gzipped(SvgFixtures::inlinePictureSvg(picture.readAll())));
    EXPECT_EQ(ImageFile::readHeader(inlined).value_or(ImageHeader{}).pixelSize, QSize(20, 20));
    const auto drawn = ImageFile::load(inlined, 10);
    ASSERT_TRUE(drawn.has_value()) << drawn.error().description().toStdString();
    EXPECT_EQ(drawn->size(), QSize(10, 10));
    // Red in the middle shows that the inlined picture itself was drawn, which the size alone
    // would not.
    EXPECT_TRUE(isRedPixel(drawn->pixel(5, 5)));
}

}  // namespace
