#include "Platform/StillSniff.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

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
