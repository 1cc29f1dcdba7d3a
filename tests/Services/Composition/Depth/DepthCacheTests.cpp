/*
 * Pins down how depth maps are named, stored and evicted on disk, using real files under a
 * temporary application root. A source file's attributes give its base key, a model file gives an
 * ID, and both go into the name of an entry that DepthCache writes and reads back. File times
 * matter twice, in the key and in the order of eviction, so the tests set them by hand. Each test
 * creates its TempAppRoot before it touches the cache.
 */
#include "Services/Composition/Depth/DepthCache.h"

#include "Support/AppPaths.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Sets a file's modification time to whole seconds plus nanoseconds (the system's own form).
bool setDepthCacheTestTime(const QString& path, time_t seconds, long nanoseconds)
{
    // The first element is the access time, the second the modification time; both get the same
    // value.
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Reads an entry without DepthCache::read, so the stored form is checked on its own. A file that
// cannot be opened gives the same empty array as an empty one.
QByteArray depthCacheFileBytes(const QString& key)
{
    QFile file(DepthCache::filePath(key));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(DepthCacheTest, theKeyIsTheFilesNameSizeAndModificationSecond)
{
    TempAppRoot root;
    const QString kitchen = root.writeFile(QStringLiteral("a/kitchen.jpg"), QByteArray(2345678, 'x'));
    // The fraction is dropped towards zero: 1700000000.75 gives 1700000000, and -2 s plus 0.5 s is
    // -1.5, which gives -1 where rounding down would give -2.
    const struct {
        time_t seconds;
        long nanoseconds;
        QString key;
    } cases[] = {
        {1700000000, 750000000, QStringLiteral("kitchen.jpg-2345678-1700000000")},
        {1700000000, 0, QStringLiteral("kitchen.jpg-2345678-1700000000")},
        // 1.5 s before 1970: the system says -2 s and a half, the key says -1.
        {-2, 500000000, QStringLiteral("kitchen.jpg-2345678--1")},
        {-3, 0, QStringLiteral("kitchen.jpg-2345678--3")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(setDepthCacheTestTime(kitchen, c.seconds, c.nanoseconds));
        EXPECT_EQ(DepthCache::baseKey(kitchen).value_or(QString()), c.key) << c.seconds;
    }

    // The folder is not part of the base key, but an entry's key tells the folders apart, and
    // the models.
    const QString twin = root.writeFile(QStringLiteral("b/kitchen.jpg"), QByteArray(2345678, 'y'));
    ASSERT_TRUE(setDepthCacheTestTime(kitchen, 1700000000, 100));
    ASSERT_TRUE(setDepthCacheTestTime(twin, 1700000000, 900000000));
    // The fallbacks differ so that two failed keys would not compare equal. The files hold
    // different bytes of the same length, and their times differ only below the second.
    EXPECT_EQ(DepthCache::baseKey(twin).value_or(QString()), DepthCache::baseKey(kitchen).value_or(QStringLiteral("?")));
    const QString model = DepthCache::modelID(root.writeFile(QStringLiteral("m/near.onnx"), "near"));
    const QString other = DepthCache::modelID(root.writeFile(QStringLiteral("m/far.onnx"), "far"));
    EXPECT_EQ(model.size(), 12);
    EXPECT_NE(model, other);
    const QString entry = DepthCache::key(kitchen, model).value_or(QString());
    // What follows the model's ID has to tell the two folders apart, since everything before it is
    // the same for both photos.
    EXPECT_TRUE(entry.startsWith(QStringLiteral("kitchen.jpg-2345678-1700000000-") + model + QLatin1Char('-')))
        << entry.toStdString();
    EXPECT_EQ(entry, DepthCache::key(kitchen, model).value_or(QString()));
    EXPECT_NE(entry, DepthCache::key(twin, model).value_or(QString()));
    EXPECT_NE(entry, DepthCache::key(kitchen, other).value_or(QString()));
    EXPECT_FALSE(DepthCache::key(root.filePath(QStringLiteral("gone.jpg")), model));
}

TEST(DepthCacheTest, theFolderIsHeldToItsCapUsedLongestAgoFirst)
{
    TempAppRoot root;
    // Two 4-byte sizes and six 4-byte floats: 8 + 24 = 32.
    const DepthMap map{QList<float>(6, 0.5f), 3, 2};  // 32 bytes an entry
    for (const char* key : {"a", "b", "c"}) {
        DepthCache::write(QString::fromLatin1(key), map, 1000);
        // "a", "b" and "c" get times 10 s apart, all in the past, so a use stamped with the
        // present time sorts after them.
        ASSERT_TRUE(setDepthCacheTestTime(DepthCache::filePath(QString::fromLatin1(key)),
                                          1700000000 + (key[0] - 'a') * 10, 0));
    }
    // Reading "a" makes it the latest used; "b" is then the oldest.
    ASSERT_TRUE(DepthCache::read(QStringLiteral("a")));
    // Four entries would take 128 bytes against a cap of 96, so removing "b" alone is enough.
    DepthCache::write(QStringLiteral("d"), map, 3 * 32);
    EXPECT_EQ(QDir(DepthCache::folder()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("a.depth"), QStringLiteral("c.depth"), QStringLiteral("d.depth")}));
    // The entry just written stays even when it alone is over the cap.
    DepthCache::write(QStringLiteral("e"), map, 10);
    EXPECT_EQ(QDir(DepthCache::folder()).entryList(QDir::Files, QDir::Name), QStringList{QStringLiteral("e.depth")});
}

TEST(DepthCacheTest, aFileWhoseAttributesCannotBeReadHasNoKey)
{
    TempAppRoot root;
    for (const QString& path : {root.filePath(QStringLiteral("missing.jpg")), QString()}) {
        // The empty path fails just as a missing file does, and the error keeps the path as it was
        // given.
        const auto key = DepthCache::baseKey(path);
        ASSERT_FALSE(key) << path.toStdString();
        EXPECT_EQ(key.error().code, ENOENT);
        EXPECT_EQ(key.error().path, path);
    }
}

TEST(DepthCacheTest, entriesLiveBesideTheRenderCacheAndRoundTrip)
{
    TempAppRoot root;
    EXPECT_EQ(DepthCache::folder(), QFileInfo(AppPaths::renderCache()).dir().filePath(QStringLiteral("DepthCache")));
    EXPECT_EQ(DepthCache::filePath(QStringLiteral("k-1-2")), DepthCache::folder() + QStringLiteral("/k-1-2.depth"));

    const DepthMap map{{0.0f, 0.25f, 1.0f, 0.5f, 0.125f, 0.75f}, 3, 2};
    EXPECT_FALSE(DepthCache::read(QStringLiteral("k-1-2")));
    DepthCache::write(QStringLiteral("k-1-2"), map);
    EXPECT_EQ(DepthCache::read(QStringLiteral("k-1-2")), map);

    // Little-endian width, height, then the floats, and nothing else.
    QByteArray expected = QByteArray::fromHex("03000000" "02000000");
    // The floats are appended in the host's byte order, so this expectation is little-endian only
    // on a little-endian machine.
    for (const float v : map.values)
        expected.append(reinterpret_cast<const char*>(&v), 4);
    EXPECT_EQ(depthCacheFileBytes(QStringLiteral("k-1-2")), expected);
    // Hidden files are listed too, so a leftover dot file from writing would show up.
    EXPECT_EQ(QDir(DepthCache::folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("k-1-2.depth")});
}

TEST(DepthCacheTest, aMalformedEntryIsAMiss)
{
    TempAppRoot root;
    const QString key = QStringLiteral("bad-1-1");
    DepthCache::write(key, DepthMap{{0.1f, 0.2f, 0.3f, 0.4f}, 2, 2});
    const QByteArray good = depthCacheFileBytes(key);
    // 8 bytes of header and four floats; the cases below cut and replace at offsets 4 and 8 of
    // this layout.
    ASSERT_EQ(good.size(), 24);

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"one byte short", good.chopped(1)},
        {"one byte long", good + 'x'},
        {"zero width", QByteArray::fromHex("00000000") + good.mid(4)},
        {"negative width", QByteArray::fromHex("feffffff") + good.mid(4)},
        {"zero height", good.left(4) + QByteArray::fromHex("00000000") + good.mid(8)},
        {"header of another size", QByteArray::fromHex("03000000") + good.mid(4)},
        {"under a header", good.left(7)},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        // The bytes go straight to the entry's file, and close() flushes them before the read.
        QFile file(DepthCache::filePath(key));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_FALSE(DepthCache::read(key)) << c.what;
    }

    // A map that does not hold its grid is not written.
    DepthCache::write(QStringLiteral("short-1-1"), DepthMap{{0.5f}, 2, 2});
    // A 2 × 2 grid needs four values and this map has one.
    EXPECT_FALSE(QFile::exists(DepthCache::filePath(QStringLiteral("short-1-1"))));
}
