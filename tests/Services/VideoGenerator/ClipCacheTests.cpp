/*
 * Checks a folder of clips in which each file is named by its key. The key is a digest of the
 * image bytes and the settings of the request, so an equal request finds the same file again and a
 * changed one looks for another. ClipCache::open comes first and gives either a cache or an error;
 * lookup and removal then go by the files on disk.
 */
#include "Services/VideoGenerator/ClipCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE can only be used in a function returning void, and on failure it leaves touch, not
// the test that called it. The file is closed, and its bytes written out, when the function ends.
void touch(const QString& path, const QByteArray& bytes = "clip")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(ClipCache, KeyIsTheDigestOfImageBytesAndDescriptor)
{
    // The image bytes run straight into the first setting; bars stand only between the five
    // settings.
    const QString key = ClipCache::key("IMG", QStringLiteral("push in"), QStringLiteral("kling"),
                                       QStringLiteral("v3"), 5, QStringLiteral("1280:720"));
    // sha256 of "IMGpush in|kling|v3|5|1280:720"
    EXPECT_EQ(key, QString::fromLatin1(QCryptographicHash::hash("IMGpush in|kling|v3|5|1280:720",
                                                                QCryptographicHash::Sha256).toHex()));
    // A SHA-256 digest has 32 bytes, written as two hex digits each.
    EXPECT_EQ(key.size(), 64);
    EXPECT_NE(key, ClipCache::key("IMG", QStringLiteral("push in"), QStringLiteral("stub"), QStringLiteral("v3"), 5,
                                  QStringLiteral("1280:720")));
}

TEST(ClipCache, FindsAndRemovesClipsByKey)
{
    QTemporaryDir root;
    // Neither a nor b exists yet, so the parent folders have to be made too.
    const auto cache = ClipCache::open(root.filePath(QStringLiteral("a/b/RenderCache")));
    ASSERT_TRUE(cache);
    EXPECT_TRUE(QDir(cache->directory()).exists());
    const QString key = ClipCache::key("IMG", QStringLiteral("push in"), QStringLiteral("kling"), QStringLiteral("v3"),
                                       5, QStringLiteral("1280:720"));
    const QString other = ClipCache::key("IMG", QStringLiteral("pull back"), QStringLiteral("kling"),
                                         QStringLiteral("v3"), 5, QStringLiteral("1280:720"));
    EXPECT_EQ(cache->cachedClipPath(key), std::nullopt);

    // The name alone makes this a cached clip: its content is just the four bytes of "clip".
    touch(cache->directory() + u'/' + key + QStringLiteral(".mp4"));
    EXPECT_EQ(cache->cachedClipPath(key), cache->directory() + u'/' + key + QStringLiteral(".mp4"));
    EXPECT_EQ(cache->cachedClipPath(other), std::nullopt);

    ASSERT_TRUE(cache->removeClip(key));
    EXPECT_EQ(cache->cachedClipPath(key), std::nullopt);
    EXPECT_FALSE(cache->removeClip(key));
}

TEST(ClipCache, OnlyItsOwnKeysNameFiles)
{
    QTemporaryDir root;
    const auto cache = ClipCache::open(root.filePath(QStringLiteral("RenderCache")));
    ASSERT_TRUE(cache);
    touch(root.filePath(QStringLiteral("outside.mp4")));
    // Each is refused for its own reason: a path leading out of the folder to the file just made,
    // a wrong length, and 64 characters that aren't hex digits.
    for (const QString& foreign : {QStringLiteral("../outside"), QStringLiteral("abc"), QString(64, u'G')}) {
        EXPECT_TRUE(cache->clipPath(foreign).isEmpty()) << foreign.toStdString();
        EXPECT_EQ(cache->cachedClipPath(foreign), std::nullopt);
        EXPECT_FALSE(cache->removeClip(foreign));
    }
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("outside.mp4"))));
}

TEST(ClipCache, OpeningAnExistingFolderKeepsItsContents)
{
    QTemporaryDir root;
    const QString key = ClipCache::key("IMG", QStringLiteral("push in"), QStringLiteral("kling"), QStringLiteral("v3"),
                                       5, QStringLiteral("1280:720"));
    touch(root.filePath(QStringLiteral("other-cache.bin")));
    touch(root.filePath(key + QStringLiteral(".mp4")));
    const auto cache = ClipCache::open(root.path());
    ASSERT_TRUE(cache);
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("other-cache.bin"))));
    EXPECT_TRUE(cache->cachedClipPath(key));
}

TEST(ClipCache, AFolderThatCannotBeMadeIsAnError)
{
    QTemporaryDir root;
    // A plain file stands where the parent folder would have to be, so sub can't be made.
    touch(root.filePath(QStringLiteral("file")));
    const auto cache = ClipCache::open(root.filePath(QStringLiteral("file/sub")));
    ASSERT_FALSE(cache);
    EXPECT_EQ(cache.error().path, root.filePath(QStringLiteral("file/sub")));
}
