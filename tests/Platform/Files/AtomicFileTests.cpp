/*
 * Checks that a file is replaced whole or not at all. Writing and copying go through a temporary
 * that takes the destination's place at the end, and commit does that last step for a temporary
 * made elsewhere. Each test therefore looks at two things: the content or error it got, and the
 * full folder listing, where a leftover temporary would show. The fixture gives every test its own
 * folder. Errors are compared by operation, path, code and reason, because callers receive all
 * four.
 */
#include "Platform/Files/AtomicFile.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Gives empty bytes for a file that cannot be opened too, so a test that expects an empty file
    // has to check that it exists.
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A failed ASSERT here returns from put, not from the test that called it.
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Everything in the folder, hidden temporaries included.
    QStringList entries() const
    {
        // The System flag adds entries such as pipes and broken links, which a plain listing
        // leaves out. Sorting by name lets tests compare whole lists.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    }

    QTemporaryDir m_dir;
};

// Bytes that differ from chunk to chunk, so a chunk copied twice or skipped shows.
QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // i * 7 alone repeats every 256 bytes, so all chunks of 1 MiB would be equal. The slow term i
    // / 4099 shifts them: byte 0 is 0, while byte 1048576 is (7340032 + 255) & 0xff = 255.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4099) & 0xff);
    return bytes;
}

// Gives the permission bits with setuid, setgid and sticky; the mask drops the file type that
// st_mode also holds.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

}  // namespace

TEST_F(AtomicFileTest, writeReplacesTheFileKeepingItsPermissionsAndLeavesNoTemporary)
{
    ASSERT_TRUE(AtomicFile::write(path("a.json"), "first").has_value());
    EXPECT_EQ(read("a.json"), QByteArray("first"));

    ::chmod(QFile::encodeName(path("a.json")).constData(), 0640);
    // The replacement is a new file, so the old mode 0640 has to be carried over to it.
    ASSERT_TRUE(AtomicFile::write(path("a.json"), "second").has_value());
    EXPECT_EQ(read("a.json"), QByteArray("second"));
    EXPECT_EQ(modeOf(path("a.json")), mode_t(0640));
    EXPECT_EQ(entries(), QStringList{"a.json"}) << "no backup unless asked, and no temporary";

    ASSERT_TRUE(QFile::link(path("a.json"), path("link.json")));
    ASSERT_TRUE(AtomicFile::write(path("link.json"), "through the link").has_value());
    EXPECT_TRUE(QFileInfo(path("link.json")).isSymLink()) << "a link is written through, not replaced";
    EXPECT_EQ(read("a.json"), QByteArray("through the link"));

    AtomicFile::Options readOnly;
    // A mode without write permission must not hinder the write itself: replacing a name needs
    // rights on the folder, not on the file.
    readOnly.permissions = QFileDevice::ReadOwner;
    ASSERT_TRUE(AtomicFile::write(path("b"), "x", readOnly).has_value());
    EXPECT_EQ(modeOf(path("b")), mode_t(0400));
}

TEST_F(AtomicFileTest, writeWithBackupCopiesThePreviousFileFirst)
{
    AtomicFile::Options backup;
    backup.backup = true;
    ASSERT_TRUE(AtomicFile::write(path("a.json"), "one", backup).has_value());
    EXPECT_EQ(entries(), QStringList{"a.json"}) << "nothing to back up the first time";

    ASSERT_TRUE(AtomicFile::write(path("a.json"), "two", backup).has_value());
    ASSERT_TRUE(AtomicFile::write(path("a.json"), "three", backup).has_value());
    EXPECT_EQ(read("a.json"), QByteArray("three"));
    // One backup is kept, of the version just before: after one, two, three it holds two, and one
    // is gone.
    EXPECT_EQ(read("a.json.bak"), QByteArray("two"));
    EXPECT_EQ(entries(), (QStringList{"a.json", "a.json.bak"}));
}

TEST_F(AtomicFileTest, copyGoesChunkByChunkAndReplacesTheDestination)
{
    // (5 << 20) / 2 is 2621440 bytes, so the last chunk is a half one.
    const QByteArray bytes = patterned((5 << 20) / 2);  // two and a half chunks
    put("source.mp4", bytes);
    put("copy.mp4", "older and shorter");
    QList<qint64> progress;
    AtomicFile::Options options;
    options.backup = true;
    options.progress = [&](qint64 copied) { progress.append(copied); };

    ASSERT_TRUE(AtomicFile::copy(path("source.mp4"), path("copy.mp4"), options).has_value());
    EXPECT_EQ(read("copy.mp4"), bytes);
    EXPECT_EQ(read("copy.mp4.bak"), QByteArray("older and shorter"));
    // Progress reports the running total, not the size of each chunk: 1048576, 2097152, then
    // 2621440, the full size.
    EXPECT_EQ(progress, (QList<qint64>{1 << 20, 2 << 20, bytes.size()}));
    EXPECT_EQ(entries(), (QStringList{"copy.mp4", "copy.mp4.bak", "source.mp4"}));

    // An empty source has no chunk to copy, yet the destination must still appear.
    put("empty", {});
    ASSERT_TRUE(AtomicFile::copy(path("empty"), path("empty copy")).has_value());
    EXPECT_TRUE(QFile::exists(path("empty copy")));
}

TEST_F(AtomicFileTest, aCopyStoppedMidwayLeavesNeitherTemporaryNorDestination)
{
    put("source.mp4", patterned(3 << 20));
    put("kept.mp4", "the old copy");
    std::stop_source stop;
    AtomicFile::Options options;
    // The stop is asked for from the first progress report, after 1 of 3 MiB, so it arrives while
    // a temporary is partly written.
    options.progress = [&](qint64) { stop.request_stop(); };

    for (const char* destination : {"new.mp4", "kept.mp4"}) {
        const auto copied = AtomicFile::copy(path("source.mp4"), path(destination), options, stop.get_token());
        ASSERT_FALSE(copied.has_value()) << destination;
        EXPECT_TRUE(copied.error().isCancelled());
        EXPECT_EQ(copied.error().operation, QStringLiteral("copy"));
        EXPECT_EQ(copied.error().path, path(destination));
        // A stop cannot be taken back, so the second round needs a new source. The callback refers
        // to the variable and therefore stops the new one.
        stop = std::stop_source();
    }
    EXPECT_EQ(read("kept.mp4"), QByteArray("the old copy"));
    EXPECT_EQ(entries(), (QStringList{"kept.mp4", "source.mp4"}));
}

TEST_F(AtomicFileTest, sourcesThatAreNotRegularFilesAreRefusedBeforeTheyAreOpened)
{
    const NamedPipe pipe(path("x.mp4"));
    ASSERT_TRUE(pipe.made());
    // Starts out as success, so the failure checked below can only have come from the copy.
    std::expected<void, FileError> fromPipe;
    // Opening a named pipe for reading normally blocks until a writer comes; the time limit turns
    // such a hang into a failed test.
    EXPECT_TRUE(pipe.returnsWithin(5s, [&] { fromPipe = AtomicFile::copy(pipe.path(), path("copy.mp4")); }));
    ASSERT_FALSE(fromPipe.has_value());
    EXPECT_EQ(fromPipe.error().operation, QStringLiteral("read"));
    EXPECT_EQ(fromPipe.error().path, pipe.path());
    EXPECT_EQ(fromPipe.error().reason, QStringLiteral("it is a named pipe, not a regular file"));

    QDir().mkpath(path("folder"));
    const auto fromFolder = AtomicFile::copy(path("folder"), path("copy.mp4"));
    ASSERT_FALSE(fromFolder.has_value());
    EXPECT_EQ(fromFolder.error().code, EISDIR);
    // This device never ends, so a copy that began to read it would not finish by itself.
    const auto fromDevice = AtomicFile::copy(QStringLiteral("/dev/zero"), path("copy.mp4"));
    ASSERT_FALSE(fromDevice.has_value());
    EXPECT_EQ(fromDevice.error().reason, QStringLiteral("it is a device, not a regular file"));
    const auto fromNothing = AtomicFile::copy(path("missing.mp4"), path("copy.mp4"));
    ASSERT_FALSE(fromNothing.has_value());
    EXPECT_EQ(fromNothing.error().code, ENOENT);
    EXPECT_EQ(fromNothing.error().reason, qt_error_string(ENOENT));
    // None of the four refusals may have created copy.mp4, not even empty.
    EXPECT_EQ(entries(), (QStringList{"folder", "x.mp4"}));
}

TEST_F(AtomicFileTest, failuresNameTheDestinationAndTheSystemsReasonAndLeaveNoTemporary)
{
    // The temporary is written, and then cannot replace a folder.
    QDir().mkpath(path("taken"));
    const auto overFolder = AtomicFile::write(path("taken"), "x");
    ASSERT_FALSE(overFolder.has_value());
    EXPECT_EQ(overFolder.error().operation, QStringLiteral("write"));
    EXPECT_EQ(overFolder.error().path, path("taken"));
    EXPECT_EQ(overFolder.error().code, EISDIR);
    EXPECT_EQ(overFolder.error().reason, qt_error_string(EISDIR));
    EXPECT_EQ(entries(), QStringList{"taken"});

    // Missing parent folders are not created: the write fails with ENOENT.
    const auto nowhere = AtomicFile::write(path("gone/a.json"), "x");
    ASSERT_FALSE(nowhere.has_value());
    EXPECT_EQ(nowhere.error().code, ENOENT);
}

TEST_F(AtomicFileTest, aReadOnlyFolderRefusesTheTemporary)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    QDir().mkpath(path("locked"));
    // The folder can still be entered and listed, but no name can be created in it, so the failure
    // comes at the temporary.
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto locked = AtomicFile::write(path("locked/a.json"), "x");
    // Permissions are restored before the first ASSERT, which could leave the test early with the
    // folder still locked.
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_FALSE(locked.has_value());
    // The caller never learns of the temporary's name: the error gives the destination, though the
    // temporary is what was refused.
    EXPECT_EQ(locked.error().operation, QStringLiteral("write"));
    EXPECT_EQ(locked.error().path, path("locked/a.json"));
    EXPECT_EQ(locked.error().code, EACCES);
    EXPECT_EQ(locked.error().reason, qt_error_string(EACCES));
    EXPECT_TRUE(QDir(path("locked")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(AtomicFileTest, commitMovesAFinishedTemporaryIntoPlaceAndRemovesItOnFailure)
{
    put(".clip.mp4.partial", "encoded");
    ASSERT_TRUE(AtomicFile::commit(path(".clip.mp4.partial"), path("clip.mp4")).has_value());
    EXPECT_EQ(read("clip.mp4"), QByteArray("encoded"));

    put(".other.partial", "encoded");
    QDir().mkpath(path("folder"));
    // A failed commit also removes the temporary it was handed, so the caller cannot try again
    // with the same one.
    EXPECT_FALSE(AtomicFile::commit(path(".other.partial"), path("folder")).has_value());
    EXPECT_EQ(entries(), (QStringList{"clip.mp4", "folder"}));
}
