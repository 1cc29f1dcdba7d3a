/*
 * Checks LibraryCopy against real files under a temporary root, from the single-file calls up to a
 * whole run. The tests write sources through the fixture, call place, copyFile, run or verify, and
 * then read the disk back, because the return value alone does not show what was left behind.
 * Folder listings include hidden entries, so that a leftover partial file counts as a failure.
 * Contents differ by length or start letter where a test has to tell a kept file from a rewritten
 * one.
 */
#include "Services/Library/LibraryCopy.h"
#include "Platform/Files/AtomicFile.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"
#include "support/FakeClock.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using namespace StoreFixtures;

namespace {

// Repeats a run of 23 letters from seed, so 'a' gives a to w and then a again. Because 23 does not
// divide a power of two, data shifted by a whole 1 MiB block does not match: 1048576 % 23 is 6.
QByteArray pattern(qsizetype size, char seed = 'a')
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 23);
    return bytes;
}

class LibraryCopyFilesTest : public ::testing::Test {
protected:
    QString write(const QString& relative, const QByteArray& bytes) { return root.writeFile(relative, bytes); }
    QByteArray read(const QString& path) { return readFile(path); }

    TempAppRoot root;
};

}  // namespace

TEST_F(LibraryCopyFilesTest, aCopyLandsWholeUnderItsNameAndLeavesNoOtherFileBehind)
{
    // Seven bytes over 3 MiB, so a copy made in power-of-two blocks has to end with a partial one.
    const QString source = write(QStringLiteral("card/DCIM/a.MOV"), pattern(3 * 1024 * 1024 + 7));
    const QString target = root.filePath(QStringLiteral("lib/item/a.MOV"));
    QDir().mkpath(QFileInfo(target).path());

    ASSERT_TRUE(LibraryCopy::place(source, target));
    EXPECT_EQ(read(target), read(source));
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.MOV")});
}

TEST_F(LibraryCopyFilesTest, aStoppedCopyLeavesNothingUnderTheDestinationName)
{
    const QString source = write(QStringLiteral("src/a.jpg"), pattern(4096));
    const QString target = root.filePath(QStringLiteral("lib/a.jpg"));
    QDir().mkpath(QFileInfo(target).path());
    // The stop is requested before the call, so this covers a token that is already stopped, not a
    // stop in mid-copy.
    std::stop_source stop;
    stop.request_stop();

    EXPECT_FALSE(LibraryCopy::place(source, target, stop.get_token()));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(LibraryCopyFilesTest, anExistingDestinationIsAdoptedOnlyWhenItsSizeMatchesTheSource)
{
    const QString source = write(QStringLiteral("src/a.jpg"), pattern(5000));

    // Same size: taken as the earlier run's copy, not written again.
    const QString sameSize = write(QStringLiteral("lib/1/a.jpg"), pattern(5000, 'K'));
    // Both files hold 5000 bytes but start at a and K. Reading the K bytes back shows that place
    // returned true without writing, and that size, not content, decided it.
    ASSERT_TRUE(LibraryCopy::place(source, sameSize));
    EXPECT_EQ(read(sameSize), pattern(5000, 'K'));

    // A truncated one is replaced by a whole copy.
    const QString truncated = write(QStringLiteral("lib/2/a.jpg"), pattern(1200));
    ASSERT_TRUE(LibraryCopy::place(source, truncated));
    EXPECT_EQ(read(truncated), read(source));

    // With the source gone there is nothing to compare; a destination is only ever complete.
    const QString kept = write(QStringLiteral("lib/3/gone.jpg"), pattern(10));
    EXPECT_TRUE(LibraryCopy::place(root.filePath(QStringLiteral("src/gone.jpg")), kept));

    // A source that already is its destination stays where it is.
    EXPECT_TRUE(LibraryCopy::place(source, source));
    // Source and target are the same path again, but with no file there, so equal paths alone do
    // not count as success.
    EXPECT_FALSE(LibraryCopy::place(root.filePath(QStringLiteral("src/none.jpg")), root.filePath(QStringLiteral("src/none.jpg"))));
}

TEST_F(LibraryCopyFilesTest, onlyRegularMediaFilesAreEverRead)
{
    const QString secret = write(QStringLiteral("home/notes.txt"), "private");
    const QString folderNamedLikeMedia = root.filePath(QStringLiteral("src/folder.jpg"));
    QDir().mkpath(folderNamedLikeMedia);
    const QString pipe = root.filePath(QStringLiteral("src/pipe.mov"));
    // Opening a pipe for reading blocks until a writer comes, so a copy that opened it would hang
    // here; the refusal has to come from the file's type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString linkToSecret = root.filePath(QStringLiteral("src/link.jpg"));
    ASSERT_TRUE(QFile::link(secret, linkToSecret));
    const QString photo = write(QStringLiteral("src/real.jpg"), pattern(100));
    const QString linkToPhoto = root.filePath(QStringLiteral("src/alias.jpg"));
    ASSERT_TRUE(QFile::link(photo, linkToPhoto));

    struct Case {
        QString source;
        bool copyable;
    };
    const Case cases[] = {
        {secret, false}, {folderNamedLikeMedia, false}, {pipe, false},       {linkToSecret, false},
        {QStringLiteral("/dev/zero.jpg"), false},      {photo, true},        {linkToPhoto, true},
    };
    for (const Case& c : cases) {
        // Links are judged by what they lead to: link.jpg is refused because it ends at notes.txt,
        // although its own name looks like a photo, while alias.jpg ends at real.jpg and passes.
        EXPECT_EQ(LibraryCopy::isCopyableSource(c.source), c.copyable) << c.source.toStdString();
        // The seven file names differ, so a target found here cannot come from an earlier case.
        const QString target = root.filePath(QStringLiteral("lib/") + QFileInfo(c.source).fileName());
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_EQ(LibraryCopy::copyFile(c.source, target), c.copyable) << c.source.toStdString();
        EXPECT_EQ(QFile::exists(target), c.copyable) << c.source.toStdString();
    }
}

TEST_F(LibraryCopyFilesTest, aStoppedRunRemovesTheListingsLibraryFolder)
{
    const QString source = write(QStringLiteral("src/a.jpg"), pattern(100));
    const QString dir = root.filePath(QStringLiteral("lib/listing"));
    std::stop_source stop;
    stop.request_stop();

    const auto mapping = LibraryCopy::run({{QUuid::createUuid(), source}}, {}, dir, stop.get_token());
    EXPECT_TRUE(mapping.isEmpty());
    EXPECT_FALSE(QFile::exists(dir));
    EXPECT_TRUE(QFile::exists(source));
}

TEST_F(LibraryCopyFilesTest, aRunTellsEachCopyItCouldNotMakeWithItsReasonAndLeavesNoFolderForIt)
{
    const QString dir = root.filePath(QStringLiteral("lib/listing"));
    const LibraryCopy::Item copied{QUuid::createUuid(), write(QStringLiteral("src/a.jpg"), pattern(100))};
    const LibraryCopy::Item full{QUuid::createUuid(), write(QStringLiteral("src/b.jpg"), pattern(100))};
    const LibraryCopy::Item notMedia{QUuid::createUuid(), write(QStringLiteral("src/notes.txt"), "notes")};
    const LibraryCopy::Item gone{QUuid::createUuid(), root.filePath(QStringLiteral("src/gone.jpg"))};
    // Each item is expected in a subfolder named after its id, which is how the write refusal
    // below can hit b.jpg alone.
    const auto folderOf = [&](const LibraryCopy::Item& item) { return dir + u'/' + TextForms::uuidText(item.id); };
    const AtomicFile::WriteRefusal refusal(folderOf(full), ENOSPC);

    QList<LibraryCopy::Failure> failures;
    const auto mapping = LibraryCopy::run({copied, full, notMedia, gone}, {}, dir, {}, &failures);

    EXPECT_EQ(mapping.keys(), QList<QUuid>{copied.id});
    // Failures keep the order of the items and carry the file name, not the path. The reason for
    // b.jpg is the system's text for ENOSPC.
    EXPECT_EQ(failures, (QList<LibraryCopy::Failure>{
                            {full.id, QStringLiteral("b.jpg"), QString::fromLocal8Bit(std::strerror(ENOSPC))},
                            {notMedia.id, QStringLiteral("notes.txt"), QStringLiteral("it is not a photo or clip file that can be read")},
                        }))
        << "a source that is gone is a missing item, not a failed copy";
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{TextForms::uuidText(copied.id)});
}

TEST_F(LibraryCopyFilesTest, verificationNamesEverySourceWhoseCopyDiffersInSizeOrAnyByte)
{
    const qsizetype big = 3 * 1024 * 1024 / 2;
    QByteArray early = pattern(big);
    // Byte 10 was 'k'. The last MiB of this 1.5 MiB file starts at offset 524288, so comparing
    // only the sizes and the tail would miss the change.
    early[10] = 'Z';  // far before the last MiB
    const LibraryCopy::Pair pairs[] = {
        {write(QStringLiteral("s/same.jpg"), pattern(big)), write(QStringLiteral("c/same.jpg"), pattern(big))},
        {write(QStringLiteral("s/empty.jpg"), {}), write(QStringLiteral("c/empty.jpg"), {})},
        {write(QStringLiteral("s/short.mov"), pattern(2000)), write(QStringLiteral("c/short.mov"), pattern(1999))},
        {write(QStringLiteral("s/early.mov"), pattern(big)), write(QStringLiteral("c/early.mov"), early)},
        {write(QStringLiteral("s/missing.mp4"), pattern(10)), root.filePath(QStringLiteral("c/missing.mp4"))},
        {root.filePath(QStringLiteral("s/gone.jpg")), write(QStringLiteral("c/gone.jpg"), pattern(10))},
        {write(QStringLiteral("s/small.png"), pattern(10)), write(QStringLiteral("c/small.png"), pattern(10))},
    };

    // Names come back in the order of the pairs, and the two left out are same.jpg and small.png.
    // The two empty files are equal and still reported, so an empty copy does not count as
    // verified.
    EXPECT_EQ(LibraryCopy::verify(QList<LibraryCopy::Pair>(std::begin(pairs), std::end(pairs))),
              (QStringList{QStringLiteral("empty.jpg"), QStringLiteral("short.mov"), QStringLiteral("early.mov"),
                           QStringLiteral("missing.mp4"), QStringLiteral("gone.jpg")}));
    EXPECT_TRUE(LibraryCopy::verify({}).isEmpty());
}
