#include "Platform/StillDecodedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage picture(QSize size, QImage::Format format, QColor color)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

}  // namespace

// Pictures come back as they were kept, the least recently used go first past the bound, and a
// file cut short is no picture.
TEST(StillDecodedFiles, keepsPicturesWithinItsBoundAndReadsBackOnlyWholeOnes)
{
    QTemporaryDir dir;
    const QImage opaque = picture(QSize(33, 17), QImage::Format_RGB32, Qt::darkGreen);
    const QImage clear = picture(QSize(9, 40), QImage::Format_ARGB32_Premultiplied, QColor(10, 20, 30, 40));
    // Room for about two of the opaque pictures.
    StillDecodedFiles files(dir.filePath(QStringLiteral("stills")), 2 * opaque.sizeInBytes() + 100);
    files.keep("a", opaque);
    files.keep("b", opaque);
    EXPECT_EQ(files.recall("a"), opaque);
    files.keep("c", opaque);  // past the bound: b was used least recently
    EXPECT_FALSE(files.recall("b").has_value());
    EXPECT_EQ(files.recall("a"), opaque);
    EXPECT_EQ(files.recall("c"), opaque);

    StillDecodedFiles roomy(dir.filePath(QStringLiteral("roomy")), qint64(1) << 20);
    roomy.keep("clear", clear);
    EXPECT_EQ(roomy.recall("clear"), clear);
    EXPECT_FALSE(roomy.recall("never").has_value());
    for (const QString& name : QDir(dir.filePath(QStringLiteral("roomy"))).entryList(QDir::Files)) {
        QFile file(dir.filePath(QStringLiteral("roomy/") + name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - 1));
    }
    EXPECT_FALSE(roomy.recall("clear").has_value());
}
